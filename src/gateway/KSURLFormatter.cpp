#include "gateway/KSURLFormatter.h"

#include "gateway/KSGatewayConnector.h"
#include "gateway/KSGatewaySettings.h"
#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {
namespace {
constexpr const char* kPlaceholder = "%@";

std::string fill(const std::string& urlTemplate, const std::string& value) {
    std::string filled = urlTemplate;
    const auto at = filled.find(kPlaceholder);
    if (at != std::string::npos) filled.replace(at, 2, value);
    return filled;
}
}  // namespace

KSURLFormatter::KSURLFormatter(std::weak_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {}

std::optional<platform::URL> KSURLFormatter::urlForTemplate(const std::string& urlTemplate) const {
    if (countOccurencesOfSubstring(urlTemplate, kPlaceholder) != 1) {
        KSLogDebug("Template string must have only one placeholder for hostname");
        return std::nullopt;
    }
    auto connector = connector_.lock();
    const std::string hostname = connector ? connector->hostname() : KSGatewaySettings::gatewayHost();
    auto url = platform::URL::fromString(fill(urlTemplate, hostname));
    const std::int64_t port = connector ? connector->remoteTunnelPort() : -1;
    KSLogDebug("Remote tunnel port: %ld", port);
    if (port >= 1) {
        url = platform::URL::fromString(
            fill(urlTemplate, KSFormat("%@:%ld", KSGatewaySettings::tunnelLoopbackHost(), port)));
        if (url) url = addQueryItemToURL(*url, "service", "webif");
    }
    if (!url) return std::nullopt;
    KSLogDebug("URL: %@", url->absoluteString());
    return url;
}

platform::URL KSURLFormatter::addQueryItemToURL(const platform::URL& url, const std::string& itemName,
                                                const std::string& itemValue) {
    platform::URLComponents components(url);
    std::vector<platform::URLQueryItem> items;
    if (auto existing = components.queryItems()) {
        for (auto& item : *existing)
            if (item.name != itemName) items.push_back(item);
    }
    items.push_back({itemName, itemValue});
    components.setQueryItems(items);
    auto modified = components.url();
    if (!modified) return url;
    KSLogDebug("Modified URL: %@", modified->absoluteString());
    return *modified;
}

std::string KSURLFormatter::templateWithPathSegment(const std::string& urlTemplate, const std::string& segment) {
    std::string result = urlTemplate;
    const auto at = result.find("%K");
    if (at == std::string::npos) return result;
    result.replace(at, 2, platform::percentEncodePathSegment(segment));
    return result;
}

}  // namespace kestrune
