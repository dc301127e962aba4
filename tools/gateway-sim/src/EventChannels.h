#pragma once
// The event channel: service "eventmanager", method "get_events", parameters {"channelid": "<n>"} and, when
// opening (channel id "0"), "events": the subscriptions ([{"service":"SAHPairing","event":"pairingReady"}, ...]).
//
// - Opening answers at once {"status":{"channelid":<new id>,"events":[]}}.
// - Reading a known channel answers the events queued since the last read at once, or holds the request as a
//   long poll until an event arrives or `longPollSeconds` pass (then an empty list).
// - An unknown channel id gets the gateway's error answer.
//
// Events come from the scenario's pairing timeline ("events"."pairingTimeline": [{"after": s, "reason": ..,
// "attributes": {..}}]) started when a channel subscribes to "SAHPairing" (or by startPairingTimeline), or from
// post(). Each is delivered as {"data":{"handler":"SAHPairing","object":{"reason":..,"attributes":{..}}}} to every
// channel subscribed to that service and event.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "CallRouter.h"
#include "HomeState.h"
#include "platform/foundation/Clock.h"

namespace gatewaysim {

class EventChannels : public std::enable_shared_from_this<EventChannels> {
public:
    explicit EventChannels(HomeState& home);
    ~EventChannels();

    void install(CallRouter& services);
    /// Queues `event` (a whole event object with "data") on every channel subscribed to its handler and reason.
    void post(const nlohmann::json& event);
    /// Plays the scenario's pairing timeline from now.
    void startPairingTimeline();
    /// Cancels the timeline's pending events and releases every waiting long poll.
    void shutdown();
    std::size_t openChannelCount() const;

private:
    struct Channel {
        nlohmann::json subscriptions = nlohmann::json::array();
        std::vector<nlohmann::json> pending;
        std::vector<std::function<void()>> waiters;  // releases the long polls waiting on this channel
    };

    GatewayAnswer getEvents(const GatewayCall& call);
    bool subscribed(const Channel& channel, const std::string& service, const std::string& event) const;
    double longPollSeconds() const;

    HomeState& home_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, Channel> channels_;
    std::int64_t lastChannel_ = 1000;
    std::vector<platform::Clock::ScheduleId> timeline_;
    bool timelineStarted_ = false;
};

}  // namespace gatewaysim
