/*
 * Long-polls the gateway's event manager and turns SAHPairing events into typed records.
 * KSRequestEventChannel sends get_events for its channel id. While that id is 0 it also sends the
 * listener's subscriptions, and each answer's channelid replaces the stored id, so the first
 * answer opens the channel and later polls reuse it. Each answer clears the listener and then
 * feeds it every event through parseEvent, so the listener holds only the latest poll's events.
 * KSEventListenerSAHPairing keeps them under its mutex, together with the position of a
 * pairingDone it could not read.
 */
#include "gateway/KSRequestEventChannel.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/KSLogger.h"

namespace kestrune {

KSEventSAHPairing::KSEventSAHPairing(std::uint64_t pairingEventType, std::optional<std::string> macAddress)
    : pairingEventType_(pairingEventType), macAddress_(std::move(macAddress)) {}

std::string KSEventSAHPairing::description() const {
    char address[32];
    // The object's address tells instances apart in the log.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> eventType = %@, macAddress = %@", "KSEventSAHPairing", address,
                    stringFromKSEventSAHPairingType(pairingEventType_), macAddress_);
}

// Any code other than the three known ones prints as Unknown.
std::string KSEventSAHPairing::stringFromKSEventSAHPairingType(std::uint64_t type) {
    switch (type) {
        case KSEventSAHPairingTypeStarted: return "KSEventSAHPairingTypeStarted";
        case KSEventSAHPairingTypeFinishedTimeout: return "KSEventSAHPairingTypeFinishedTimeout";
        case KSEventSAHPairingTypeFinishedPaired: return "KSEventSAHPairingTypeFinishedPaired";
        default: return "KSEventSAHPairingTypeUnknown";
    }
}

platform::JSON KSEventListenerSAHPairing::configureListenEvents() {
    // Two subscriptions to the SAHPairing service: pairingReady and pairingDone.
    return platform::JSON::array({{{"service", "SAHPairing"}, {"event", "pairingReady"}},
                                  {{"service", "SAHPairing"}, {"event", "pairingDone"}}});
}

void KSEventListenerSAHPairing::clearEvents() {
    std::lock_guard lock(mutex_);
    events_.clear();
    // The unreadable-finish mark is cleared with the events, because its position only means
    // something against this list.
    unreadableFinishPosition_.reset();
}

std::optional<std::size_t> KSEventListenerSAHPairing::unreadableFinishPosition() const {
    std::lock_guard lock(mutex_);
    return unreadableFinishPosition_;
}

void KSEventListenerSAHPairing::noteUnreadableFinish() {
    std::lock_guard lock(mutex_);
    // The mark is the number of events read so far, which is the index the next event would take.
    // For example, Started and then an unreadable pairingDone gives 1.
    unreadableFinishPosition_ = events_.size();
}

std::vector<std::shared_ptr<KSEventSAHPairing>> KSEventListenerSAHPairing::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void KSEventListenerSAHPairing::append(std::shared_ptr<KSEventSAHPairing> event) {
    // The log line is written before the lock is taken.
    KSLogDebug("Found event: %@", event->description());
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

const platform::JSON* KSEventListenerSAHPairing::getObjectForEvent(const platform::JSON& event,
                                                                   const std::string& handler) const {
    // The event must have the shape data/handler plus data/object. The first missing or
    // non-matching piece logs and yields null.
    const platform::JSON* data = platform::objectForKeyNotNull(event, "data");
    if (!data) {
        KSLogDebug("Event has no 'data' key");
        return nullptr;
    }
    auto eventHandler = platform::stringValue(platform::objectForKeyNotNull(data, "handler"));
    if (!eventHandler) {
        KSLogDebug("Event has no 'data/handler' key");
        return nullptr;
    }
    // The handler must match exactly; for example, "sahpairing" does not match "SAHPairing".
    if (*eventHandler != handler) {
        KSLogDebug("Event has unrecognised handler=%@, should be %@", *eventHandler, handler);
        return nullptr;
    }
    const platform::JSON* object = platform::objectForKeyNotNull(data, "object");
    if (!object) {
        KSLogDebug("Event has no 'data/object' key");
        return nullptr;
    }
    return object;
}

bool KSEventListenerSAHPairing::parseEvent(const platform::JSON& event) {
    const platform::JSON* object = getObjectForEvent(event, "SAHPairing");
    if (!object) {
        KSLogDebug("Can't get object from event");
        return false;
    }
    // Both values are optional strings, so a missing field compares unequal to every literal
    // below.
    const auto reason = platform::stringValue(platform::objectForKeyList(object, {"reason"}));
    const auto attributeReason = platform::stringValue(platform::objectForKeyList(object, {"attributes", "reason"}));
    if (reason == "pairingReady" && attributeReason == "Started") {
        append(std::make_shared<KSEventSAHPairing>(KSEventSAHPairingTypeStarted, std::nullopt));
        return true;
    }
    if (reason == "pairingDone" && attributeReason == "Timeout") {
        append(std::make_shared<KSEventSAHPairing>(KSEventSAHPairingTypeFinishedTimeout, std::nullopt));
        return true;
    }
    if (reason == "pairingDone" && attributeReason == "Paired") {
        // A Paired result without a MAC address is not recorded as an event, but it still marks
        // where the attempt ended.
        auto mac = platform::stringValue(platform::objectForKeyList(object, {"attributes", "macAddress"}));
        if (!mac) {
            KSLogInfo("pairingDone event has no macAddress key, skipping");
            noteUnreadableFinish();
            return false;
        }
        append(std::make_shared<KSEventSAHPairing>(KSEventSAHPairingTypeFinishedPaired, mac));
        return true;
    }
    KSLogInfo("Not sure how to handle SAHPairing event object, skipping: %@", object->dump());
    // Any other pairingDone, such as an unknown attribute reason, still marks where the attempt
    // ended. An unrecognised reason that is not pairingDone is only logged.
    if (reason == "pairingDone") noteUnreadableFinish();  // still the end of the attempt
    return false;
}

KSRequestEventChannel::KSRequestEventChannel(std::shared_ptr<KSGatewayConnector> connector, std::int64_t channelID,
                                             std::shared_ptr<KSEventListener> eventListener)
    : KSRequest(std::move(connector), KSRequestRetryPolicyNone, kEventChannelTimeout),
      channelID_(channelID),
      eventListener_(std::move(eventListener)) {}

std::shared_ptr<KSEventListener> KSRequestEventChannel::eventListener() const {
    std::lock_guard lock(listenerMutex_);
    return eventListener_;
}

void KSRequestEventChannel::setEventListener(std::shared_ptr<KSEventListener> eventListener) {
    std::lock_guard lock(listenerMutex_);
    eventListener_ = std::move(eventListener);
}

std::optional<platform::URLRequest> KSRequestEventChannel::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    // The id is sent as text; an unopened channel sends "0".
    platform::JSON parameters = {{"channelid", KSFormat("%ld", channelID_.load())}};
    const auto listener = eventListener();
    // Subscriptions go only on the opening call (id 0), and an empty or non-array list is left
    // out.
    if (channelID_.load() == 0 && listener) {
        platform::JSON subscriptions = listener->configureListenEvents();
        if (subscriptions.is_array() && !subscriptions.empty()) parameters["events"] = subscriptions;
    }
    const platform::JSON body = {{"service", "eventmanager"}, {"method", "get_events"}, {"parameters", parameters}};
    auto request = makePOSTRequest(formatter, "http://%@/ws", body);
    if (request) KSLogDebug("DICT: %@", request->httpBody());
    return request;
}

bool KSRequestEventChannel::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", response.dump());
    // The gateway's error answer carries "status": null; only an object is a channel answer.
    const platform::JSON* status = platform::member(response, "status");
    if (!status || !status->is_object()) {
        KSLogInfo("status node not found");
        return false;
    }
    // A numeric or string id replaces the stored one. A missing id or one of any other type keeps
    // the old id, so a later poll may send subscriptions again while it is still 0.
    if (const platform::JSON* id = platform::member(status, "channelid"); id && (id->is_number() || id->is_string())) {
        channelID_ = platform::integerValue(id);
        KSLogDebug("Received channelid=%ld, remembering", channelID_.load());
    }
    // One listener for the whole answer, whatever is set meanwhile.
    const auto listener = eventListener();
    // The listener is cleared even when the answer holds no events, so the previous poll's events
    // never carry over.
    if (listener) listener->clearEvents();
    if (const platform::JSON* events = platform::arrayValue(platform::member(status, "events"))) {
        KSLogDebug("Found %lu events", events->size());
        for (const auto& event : *events)
            if (listener) listener->parseEvent(event);
    }
    return true;
}

}  // namespace kestrune
