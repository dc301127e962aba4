#include "requests/common/KSRequestCatalogue.h"

#include <nlohmann/json.hpp>

#include "support/KSLogger.h"

namespace kestrune {

std::string KSRequestCatalogue::objectURL(const std::string& objectPathAndMethod) {
    return std::string("http://%@/sysbus/") + objectPathAndMethod;
}

platform::JSON KSRequestCatalogue::serviceBody(const std::string& service, const std::string& method,
                                               platform::JSON parameters) {
    platform::JSON body = platform::JSON::object();
    body["service"] = service;
    body["method"] = method;
    body["parameters"] = std::move(parameters);
    return body;
}

platform::JSON KSRequestCatalogue::serviceBody(const std::string& service, const std::string& method) {
    return serviceBody(service, method, platform::JSON::object());
}

platform::JSON KSRequestCatalogue::objectBody(platform::JSON parameters) {
    platform::JSON body = platform::JSON::object();
    body["parameters"] = std::move(parameters);
    return body;
}

std::string KSRequestCatalogue::deviceService(const std::string& deviceKey, const std::string& suffix) {
    return "Devices.Device." + deviceKey + suffix;
}

std::string KSRequestCatalogue::dump(const platform::JSON& value) {
    return value.dump(-1, ' ', false, platform::JSON::error_handler_t::replace);
}

const platform::JSON* KSRequestCatalogue::statusMember(const platform::JSON& answer) {
    const platform::JSON* status = platform::member(answer, "status");
    if (!status) KSLogInfo("status node not found");
    return status;
}

bool KSRequestCatalogue::setCallSucceeded(const platform::JSON& answer) {
    const platform::JSON* status = statusMember(answer);
    if (!status) return false;
    if (status->is_boolean() && !status->get<bool>()) {
        KSLogInfo("Status is false, can't process response");
        return false;
    }
    return true;
}

std::optional<platform::JSON> KSRequestCatalogue::operatorInnerAnswer(const platform::JSON& answer, bool quiet) {
    const platform::JSON* status = platform::member(answer, "status");
    if (!status) {
        if (!quiet) KSLogInfo("status node not found");
        return std::nullopt;
    }
    if (status->is_null()) {
        if (!quiet) KSLogInfo("null status found, probably got permission denied error");
        return std::nullopt;
    }
    std::optional<platform::JSON> inner;
    if (const auto text = platform::stringValue(status)) inner = platform::JSONSerialization::JSONObjectWithData(*text);
    if (!inner && !quiet) KSLogInfo("Can't parse statusString JSON, aborting");
    return inner;
}

const platform::JSON* KSRequestCatalogue::stringMember(const platform::JSON* value) {
    return value && value->is_string() ? value : nullptr;
}

const platform::JSON* KSRequestCatalogue::flagMember(const platform::JSON* value) {
    return value && (value->is_boolean() || value->is_number() || value->is_string()) ? value : nullptr;
}

namespace {
std::string escaped(const std::string& text) {
    // The dump of a string is the text in quotes with JSON escapes; keep what lies between the quotes.
    const std::string dumped = platform::JSON(text).dump(-1, ' ', false, platform::JSON::error_handler_t::replace);
    return dumped.size() >= 2 ? dumped.substr(1, dumped.size() - 2) : text;
}
}  // namespace

void KSRequestCatalogue::maskSecret(const std::optional<std::string>& secret) {
    if (!secret || secret->empty()) return;
    auto logger = KSLogger::sharedInstance();
    const std::string once = escaped(*secret);
    const std::string twice = escaped(once);
    logger->addSecret(*secret);
    if (once != *secret) logger->addSecret(once);
    if (twice != once) logger->addSecret(twice);
}

void KSRequestCatalogue::maskSecret(const platform::JSON* value) { maskSecret(platform::stringValue(value)); }

}  // namespace kestrune
