#include "services/pairing/KSMZPairingListenerOperation.h"

#include <algorithm>

#include "gateway/KSGatewayConnector.h"
#include "support/KSLogger.h"

namespace kestrune {

KSMZPairingListenerOperation::KSMZPairingListenerOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                           EventsHandler eventsHandler, FailureHandler failureHandler)
    : connector_(std::move(connector)),
      scope_(KSFlowScope::current()),
      onEventHandler_(std::move(eventsHandler)),
      onFailureHandler_(std::move(failureHandler)) {
    setName("KSMZPairingListenerOperation");
    setReady(true);
}

void KSMZPairingListenerOperation::start() {
    auto keepAlive = weak_from_this().lock();
    if (isCancelled()) {
        KSLogDebug("%@: operation was cancelled", name());
        if (isExecuting()) setExecuting(false);
        setFinished(true);
        KSLogDebug("%@: operation finished", name());
        return;
    }
    KSLogDebug("%@: starting operation", name());
    if (!isExecuting()) {
        setReady(false);
        setExecuting(true);
        setFinished(false);
    }
    performTask();
}

void KSMZPairingListenerOperation::finish() {
    auto keepAlive = weak_from_this().lock();  // the queue lets go of us once we are finished
    if (isExecuting()) {
        setExecuting(false);
        setFinished(true);
    }
    KSLogDebug("%@: operation finished", name());
}

void KSMZPairingListenerOperation::cancel() {
    platform::Operation::cancel();
    std::shared_ptr<KSRequestEventChannel> poll;
    {
        std::lock_guard lock(pollMutex_);
        poll = poll_.lock();
    }
    // The gateway holds a poll for up to its time-out, and requests go one at a time: end the exchange rather
    // than let it keep the next call waiting.
    if (poll) poll->cancelRequest();
    finish();
}

void KSMZPairingListenerOperation::performTask() {
    auto listener = std::make_shared<KSEventListenerSAHPairing>();
    auto request = std::make_shared<KSRequestEventChannel>(connector_, channelID_.load(), listener);
    request->setFlowScope(scope_);  // sent from the queue's thread, where nothing is entered
    std::weak_ptr<KSMZPairingListenerOperation> weakSelf =
        std::static_pointer_cast<KSMZPairingListenerOperation>(shared_from_this());
    {
        std::lock_guard lock(pollMutex_);
        poll_ = request;
    }
    if (isCancelled()) request->cancelRequest();  // cancelled while the poll was being made
    request->performRequestWithCompletion([weakSelf, request, listener](std::int64_t result) {
        if (auto self = weakSelf.lock()) self->handleAnswer(result, request, listener);
    });
}

void KSMZPairingListenerOperation::handleAnswer(std::int64_t result, const std::shared_ptr<KSRequestEventChannel>& request,
                                                const std::shared_ptr<KSEventListenerSAHPairing>& listener) {
    auto keepAlive = shared_from_this();  // a handler may cancel us and let the queue release us
    if (isCancelled()) {
        KSLogDebug("%@: operation was cancelled", name());
        finish();
        return;
    }
    if (result == KSRequestResultSucceeded && channelID_.load() == 0 && request->channelID() == 0) {
        // An opening answer without a channel id: every later poll would open a new channel and be answered
        // at once, polling without pause. It counts as an answer that could not be read.
        KSLogInfo("%@: channel was not opened", name());
        result = KSRequestResultFailedParseResponse;
    }
    if (result != KSRequestResultSucceeded) return fail(result);
    if (channelID_.load() == 0) {
        KSLogDebug("%@: update channel to %ld", name(), request->channelID());
        channelID_ = request->channelID();
    }
    const auto events = listener->events();
    const bool endedUnread = unreadableFinishStands(events, listener->unreadableFinishPosition());
    // An answer that holds nothing but an unreadable end is not an answer without events (Idle).
    const bool pollAgain = endedUnread && events.empty() ? true : processChannelEvents(events);
    if (endedUnread && pollAgain && !isCancelled()) {
        // The gateway ended the attempt, and neither the last readable event nor one after the unreadable end
        // finished it: waiting for another end would poll for ever. The answer counts as one that could not
        // be read.
        KSLogInfo("%@: pairing finished with an event that could not be read", name());
        return fail(KSRequestResultFailedParseResponse);
    }
    if (pollAgain && !isCancelled()) {
        performTask();  // at once: the gateway holds the next poll until it has news
    } else {
        finish();  // finished pairing, or a handler stopped the listening
    }
}

bool KSMZPairingListenerOperation::unreadableFinishStands(
    const std::vector<std::shared_ptr<KSEventSAHPairing>>& events, std::optional<std::size_t> unreadableFinishPosition) {
    if (!unreadableFinishPosition) return false;
    const auto from = std::min(*unreadableFinishPosition, events.size());
    return std::none_of(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), [](const auto& event) {
        return event->pairingEventType() == KSEventSAHPairingTypeFinishedTimeout ||
               event->pairingEventType() == KSEventSAHPairingTypeFinishedPaired;
    });
}

void KSMZPairingListenerOperation::fail(std::int64_t result) {
    const auto error = uiLayerErrorFromRequestResult(result);
    KSLogError("%@: error occurred: %@", name(), stringFromKSUILayerError(error));
    if (onFailureHandler_) onFailureHandler_(error);
    finish();
}

bool KSMZPairingListenerOperation::processChannelEvents(const std::vector<std::shared_ptr<KSEventSAHPairing>>& events) {
    KSLogDebug("%@: number of channel events: %ld", name(), static_cast<std::int64_t>(events.size()));
    if (events.empty()) {
        if (onEventHandler_) onEventHandler_(nullptr);
        return true;
    }
    bool pollAgain = true;
    for (const auto& event : events) {
        if (isCancelled()) break;  // a handler stopped or replaced this run: the rest is no longer wanted
        switch (event->pairingEventType()) {
            case KSEventSAHPairingTypeStarted:
                pollAgain = true;
                break;
            case KSEventSAHPairingTypeFinishedTimeout:
            case KSEventSAHPairingTypeFinishedPaired:
                pollAgain = false;
                break;
            default:
                break;
        }
        KSLogDebug("%@: process event: %@", name(), event->description());
        if (onEventHandler_) onEventHandler_(event);
    }
    return pollAgain;
}

}  // namespace kestrune
