#pragma once
// One listening run on the gateway's event channel: polls "eventmanager" "get_events" again and again (each poll
// sent as soon as the previous answer is handled, the channel id of the first answer carried in every later
// one) and hands every pairing event to its events handler, until a pairing-finished event (time-out or paired)
// has been handed over, a poll fails, or the operation is cancelled. When one answer holds several events, every
// readable one is handed over in order and the last start or finish decides. A pairing-finished event that
// cannot be read (no MAC address, attributes of the wrong type) ends the run as a failed poll would, unless a
// readable finish follows it in the same answer or the last readable event already finished the run: the
// gateway will send no other end.
//
//   auto operation = std::make_shared<KSMZPairingListenerOperation>(connector,
//       [](std::shared_ptr<KSEventSAHPairing> event) { ... null: an answer without events ... },
//       [](KSUILayerError error) { ... called once, then the operation finishes ... });
//   queue.addOperation(operation);
//   operation->cancel();   // finishes at once and ends the poll in flight (the gateway is free at once)
//
// The run belongs to the flow scope current when it is made (as a job does): every poll carries it, whichever
// thread sends it, and the polls' completions run entered in it.
//
// Handlers run on the main thread, and only while the operation is not cancelled: the run is its own cancel
// token. The operation keeps its own ready, executing and finished flags (it is not a KSAsyncOperation); the
// poll's completion holds it weakly, so a released operation reports nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSFlaggedOperation.h"
#include "gateway/KSFlowScope.h"
#include "gateway/KSRequestEventChannel.h"
#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

class KSMZPairingListenerOperation : public KSFlaggedOperation, public KSCancelableOperationProtocol {
public:
    using EventsHandler = std::function<void(const std::shared_ptr<KSEventSAHPairing>& event)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;

    KSMZPairingListenerOperation(std::shared_ptr<KSGatewayConnector> connector, EventsHandler eventsHandler,
                                 FailureHandler failureHandler);

    void start() override;
    void cancel() override;
    bool isCancelled() const override { return platform::Operation::isCancelled(); }
    void finish();
    /// One poll of the channel.
    void performTask();
    /// Hands the answer's events over; answers whether to poll again (the last start or finish event decides;
    /// an empty answer polls again).
    bool processChannelEvents(const std::vector<std::shared_ptr<KSEventSAHPairing>>& events);

    std::int64_t channelID() const { return channelID_.load(); }
    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    void handleAnswer(std::int64_t result, const std::shared_ptr<KSRequestEventChannel>& request,
                      const std::shared_ptr<KSEventListenerSAHPairing>& listener);
    /// The run ends as a failed poll: the failure handler hears the error of `result`, then the run finishes.
    void fail(std::int64_t result);
    /// Whether the answer's last unreadable finish (at `unreadableFinishPosition` among the readable `events`)
    /// is followed by no readable finish.
    static bool unreadableFinishStands(const std::vector<std::shared_ptr<KSEventSAHPairing>>& events,
                                       std::optional<std::size_t> unreadableFinishPosition);

    const std::shared_ptr<KSGatewayConnector> connector_;
    const std::shared_ptr<KSFlowScope> scope_;  // the flow the run belongs to (null: none)
    const EventsHandler onEventHandler_;
    const FailureHandler onFailureHandler_;
    std::atomic<std::int64_t> channelID_{0};
    std::mutex pollMutex_;
    std::weak_ptr<KSRequestEventChannel> poll_;  // the poll in flight, cancelled with the operation
};

}  // namespace kestrune
