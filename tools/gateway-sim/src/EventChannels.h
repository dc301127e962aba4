#pragma once
// The event channel: service "eventmanager", method "get_events", parameters {"channelid": "<n>"} and, when
// opening (channel id "0"), "events": the subscriptions ([{"service":"SAHPairing","event":"pairingReady"}, ...]).
//
// - Opening answers at once {"status":{"channelid":<new id>,"events":[]}}.
// - Reading a known channel answers the events queued since the last read at once, or holds the request as a
//   long poll until an event arrives or `longPollSeconds` pass (then an empty list). A reader that gives up
//   (closes its connection) ends the poll at once and takes nothing: the events wait for the next read.
// - An unknown channel id gets the gateway's error answer.
//
// Events come from the scenario's pairing timeline or from post(). Each is delivered as
// {"data":{"handler":"SAHPairing","object":{"reason":..,"attributes":{..}}}} to every channel subscribed to that
// service and event.
//
// The timeline ("events"."pairingTimeline") is a list of steps, each `after` seconds from the subscription that
// started it:
//   {"after": 2, "reason": "pairingReady", "attributes": {"reason": "Started"}}          one event
//   {"after": 5, "events": [{"reason": ..., "attributes": ...}, ...]}                     several, in one answer
//   {"after": 25, "reason": "pairingDone", ..., "joins": {"parent": "wl1", "node": {...}}}
//                                         the event's device joins the topology (before the event is sent)
//   {"after": 9, "closeChannels": true}   the gateway forgets its channels: a waiting poll and every later read
//                                         of them get the gateway's error answer ("Channel not found")
// It starts when a channel subscribes to "SAHPairing" (or by startPairingTimeline): once per run, or, with
// "events"."pairingTimelineReplays": true, again from each new subscription (pending steps of the previous
// play are dropped), as when the user presses the pairing buttons again after each restart of listening.
// "events"."longPollSeconds" (default 10) is how long a read waits for news before it answers an empty list.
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
    /// Queues every event before any waiting poll wakes: they arrive in one answer.
    void postAll(const std::vector<nlohmann::json>& events);
    /// Forgets every channel; waiting polls answer the gateway's error.
    void closeChannels();
    /// Adds joins."node" to the topology under the node whose key is joins."parent" ("HGW" when absent).
    void join(const nlohmann::json& joins);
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
    bool timelineReplays() const;
    void queue(const nlohmann::json& event, std::vector<std::function<void()>>& wake);

    HomeState& home_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, Channel> channels_;
    std::int64_t lastChannel_ = 1000;
    std::vector<platform::Clock::ScheduleId> timeline_;
    bool timelineStarted_ = false;
};

}  // namespace gatewaysim
