#include "requests/telephony/KSRequestListTrunks.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestListTrunks::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("VoiceService/VoiceApplication:listTrunks"),
                           emptyParametersDict());
}

std::optional<platform::JSON> KSRequestListTrunks::trunks() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(trunks_);
}

bool KSRequestListTrunks::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!status->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("status node not found");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        trunks_ = platform::share(*status);
    }
    KSLogDebug("Found %lu trunks", status->size());
    return true;
}

namespace {
std::string describe(const platform::JSON* value) {
    if (!value) return "(null)";
    if (value->is_string()) return value->get<std::string>();
    return KSRequestCatalogue::dump(*value);
}
}  // namespace

std::string KSRequestListTrunks::directoryNumberForLine(const std::string& line) const {
    const auto list = trunks();
    if (!list || list->empty()) {
        KSLogInfo("No trunks stored, aborting");
        return "";
    }
    for (const auto& trunk : *list) {
        KSLogDebug("Considering trunk: name=%@ enable=%@ signalingProtocol=%@", describe(platform::member(trunk, "name")),
                   describe(platform::member(trunk, "enable")), describe(platform::member(trunk, "signalingProtocol")));
        const platform::JSON* lines = platform::arrayValue(platform::member(trunk, "trunk_lines"));
        if (!lines || lines->empty()) {
            KSLogDebug("Skipping trunk, it has no lines");
            continue;
        }
        for (const auto& trunkLine : *lines) {
            const platform::JSON* name = platform::member(trunkLine, "name");
            const platform::JSON* number = platform::member(trunkLine, "directoryNumber");
            KSLogDebug("Considering trunk line: name=%@ enable=%@ status=%@ directoryNumber=%@", describe(name),
                       describe(platform::member(trunkLine, "enable")), describe(platform::member(trunkLine, "status")),
                       describe(number));
            const auto nameText = platform::stringValue(name);
            auto numberText = platform::stringValue(number);
            if (!nameText || !numberText) {
                KSLogDebug("Trunk line doesn't have name or directoryNumber, skipping");
                continue;
            }
            if (*numberText == "null") numberText = "";
            if (*nameText == line) {
                KSLogDebug("Line found! Line %@ has directoryNumber %@", line, *numberText);
                return *numberText;
            }
        }
    }
    KSLogDebug("Line not found");
    return "";
}

}  // namespace kestrune
