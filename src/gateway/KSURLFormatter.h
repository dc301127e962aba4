#pragma once
// Turns a gateway URL template with one host placeholder ("http://%@/ws") into the URL of the moment: the
// gateway's host, or, while the host app reports a remote tunnel port of 1 or more, the phone's loopback host
// on that port with the query item "service=webif". Keeps no state: it reads the connector on every call.
//
//   formatter->urlForTemplate("http://%@/sysbus/NMC/Wifi:get");
//   KSURLFormatter::templateWithPathSegment("http://%@/sysbus/Devices/Device/%K:get", key);  // key encoded
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"

namespace kestrune {

class KSGatewayConnector;

class KSURLFormatter {
public:
    explicit KSURLFormatter(std::weak_ptr<KSGatewayConnector> connector);

    /// Null when the template has no or several "%@", or when the filled text is no valid URL.
    std::optional<platform::URL> urlForTemplate(const std::string& urlTemplate) const;
    /// The URL with every item named `itemName` removed and (itemName, itemValue) appended last.
    static platform::URL addQueryItemToURL(const platform::URL& url, const std::string& itemName,
                                           const std::string& itemValue);
    /// Puts `segment` (a device key, say) literally and percent-encoded as one path segment where the template
    /// has "%K"; the host placeholder "%@" is left for urlForTemplate. Text in the segment never becomes a
    /// placeholder or a path separator.
    static std::string templateWithPathSegment(const std::string& urlTemplate, const std::string& segment);

private:
    std::weak_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
