#pragma once
// The gateway's event channel: the first call (channel id 0) opens a channel and subscribes to the listener's
// events; later calls with the returned id read the events queued since, as a long poll (15 s time-out, one
// attempt). The listener turns each event of the answer into a typed value.
//
//   auto listener = std::make_shared<KSEventListenerSAHPairing>();
//   auto request = std::make_shared<KSRequestEventChannel>(connector, channelID, listener);
//   request->performRequestWithCompletion([=](auto result) { request->channelID(); listener->events(); });
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gateway/KSRequest.h"

namespace kestrune {

/// Says which events to subscribe to and turns received events into typed values.
class KSEventListener {
public:
    virtual ~KSEventListener() = default;
    virtual platform::JSON configureListenEvents() = 0;  // an array of subscriptions
    virtual void clearEvents() = 0;
    virtual bool parseEvent(const platform::JSON& event) = 0;
};

enum KSEventSAHPairingType : std::uint64_t {
    KSEventSAHPairingTypeStarted = 0,
    KSEventSAHPairingTypeFinishedTimeout = 1,
    KSEventSAHPairingTypeFinishedPaired = 2,
};

class KSEventSAHPairing {
public:
    KSEventSAHPairing(std::uint64_t pairingEventType, std::optional<std::string> macAddress);
    std::uint64_t pairingEventType() const { return pairingEventType_; }
    const std::optional<std::string>& macAddress() const { return macAddress_; }
    std::string description() const;
    static std::string stringFromKSEventSAHPairingType(std::uint64_t type);

private:
    const std::uint64_t pairingEventType_;
    const std::optional<std::string> macAddress_;
};

/// Reads "SAHPairing" events. A "pairingDone" it cannot read (a paired device without its MAC address, attributes
/// of the wrong type) is skipped like any unreadable event, but remembered: the gateway said the attempt is over,
/// and the listener must not wait for an end that has already come (unless a readable end follows it).
class KSEventListenerSAHPairing : public KSEventListener {
public:
    platform::JSON configureListenEvents() override;
    void clearEvents() override;
    bool parseEvent(const platform::JSON& event) override;
    /// The last unreadable "pairingDone" since clearEvents, as the number of events kept before it; nullopt
    /// when there was none.
    std::optional<std::size_t> unreadableFinishPosition() const;
    /// The event's "data"."object" when "data"."handler" is `handler`, else null.
    const platform::JSON* getObjectForEvent(const platform::JSON& event, const std::string& handler) const;
    std::vector<std::shared_ptr<KSEventSAHPairing>> events() const;

private:
    void append(std::shared_ptr<KSEventSAHPairing> event);
    void noteUnreadableFinish();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<KSEventSAHPairing>> events_;
    std::optional<std::size_t> unreadableFinishPosition_;
};

class KSRequestEventChannel : public KSRequest {
public:
    static constexpr double kEventChannelTimeout = 15.0;

    KSRequestEventChannel(std::shared_ptr<KSGatewayConnector> connector, std::int64_t channelID,
                          std::shared_ptr<KSEventListener> eventListener);

    const char* className() const override { return "KSRequestEventChannel"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::int64_t channelID() const { return channelID_.load(); }
    void setChannelID(std::int64_t id) { channelID_ = id; }
    std::shared_ptr<KSEventListener> eventListener() const;
    /// The listener that the next body subscribes for and the next answer's events go to. The answer is read
    /// on the session's queue: a listener set while it is read takes the events of the next answer.
    void setEventListener(std::shared_ptr<KSEventListener> eventListener);

private:
    std::atomic<std::int64_t> channelID_;
    mutable std::mutex listenerMutex_;
    std::shared_ptr<KSEventListener> eventListener_;
};

}  // namespace kestrune
