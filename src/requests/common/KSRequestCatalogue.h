#pragma once
// Small helpers that every request class of the gateway call catalogue shares: the URL and body shapes, the
// "status" tests, the "true"/"false" flag texts and the masking of secrets read from or sent to the gateway.
//
//   return makePOSTRequest(f, KSRequestCatalogue::objectURL("NMC/Wifi:get"), KSRequest::emptyParametersDict());
//   return makePOSTRequest(f, KSRequestCatalogue::kServiceURL,
//                          KSRequestCatalogue::serviceBody(KSRequestCatalogue::deviceService(key), "set", params));
//   const platform::JSON* status = KSRequestCatalogue::statusMember(answer);   // logs "status node not found"
//
// Traps:
// - A device key is put into a service name or path by plain concatenation (or KSURLFormatter::
//   templateWithPathSegment for "/sysbus/" paths), never by formatting: a key may hold "%@", "/" or "?".
// - maskSecret() must run before the secret reaches any log line: before the body is built for a value that
//   is sent, before the answer is logged for a value that is read.
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"

namespace kestrune {

class KSRequestCatalogue {
public:
    /// Every service call goes here.
    static constexpr const char* kServiceURL = "http://%@/ws";

    /// The operator platform's services.
    static constexpr const char* kStorageService = "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices";
    static constexpr const char* kVPNService = "com.veltrona.orbisk/ws/vpn.com.veltrona.orbisk.vpn";

    /// "http://%@/sysbus/" + objectPathAndMethod ("NMC/Wifi:get").
    static std::string objectURL(const std::string& objectPathAndMethod);
    /// {"service": service, "method": method, "parameters": parameters}; without parameters, an empty object.
    static platform::JSON serviceBody(const std::string& service, const std::string& method);
    static platform::JSON serviceBody(const std::string& service, const std::string& method,
                                      platform::JSON parameters);
    /// {"parameters": parameters}.
    static platform::JSON objectBody(platform::JSON parameters);
    /// "Devices.Device." + key, the key taken literally.
    static std::string deviceService(const std::string& deviceKey, const std::string& suffix = "");
    /// The wire text of a flag in a body: "true" or "false".
    static std::string flagText(bool flag) { return flag ? "true" : "false"; }
    /// Compact text of a value for log lines; never throws.
    static std::string dump(const platform::JSON& value);
    /// "YES" / "NO" for log lines.
    static std::string yesNo(bool flag) { return flag ? "YES" : "NO"; }

    /// The top-level "status" member, or null with INFO "status node not found".
    static const platform::JSON* statusMember(const platform::JSON& answer);
    /// The answer test of a set call that otherwise only needs a "status": fails (INFO "Status is false, can't
    /// process response") when "status" is missing or is exactly JSON false.
    static bool setCallSucceeded(const platform::JSON& answer);
    /// The operator platform's answer: its "status" is itself a JSON text, parsed here (object or list). Null
    /// with INFO "status node not found", "null status found, probably got permission denied error" or
    /// "Can't parse statusString JSON, aborting". Quiet: logs nothing else.
    static std::optional<platform::JSON> operatorInnerAnswer(const platform::JSON& answer, bool quiet = false);
    /// The value when it has the wanted kind, else null (a member of the wrong type counts as absent).
    static const platform::JSON* stringMember(const platform::JSON* value);
    static const platform::JSON* flagMember(const platform::JSON* value);  // bool, number or string
    /// Whether a flag-ish value reads as true (JSON true, non-zero number, "true", ...).
    static bool flagValue(const platform::JSON* value) { return platform::boolValue(value); }

    /// Masks `secret` in every later log line, also in its JSON-escaped forms (as it appears inside a dump,
    /// and inside a JSON text that is itself a JSON string).
    static void maskSecret(const std::optional<std::string>& secret);
    static void maskSecret(const platform::JSON* value);
};

}  // namespace kestrune
