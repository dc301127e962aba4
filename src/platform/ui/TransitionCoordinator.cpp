#include "platform/ui/TransitionCoordinator.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform {

TransitionCoordinator::TransitionCoordinator(bool interactive, TimeInterval duration) {
    context_.animated = true;
    context_.interactive = interactive;
    context_.duration = duration;
}

bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion) {
    if (animation) animation(context_);
    if (completion) {
        if (completed_) {
            completion(context_);
        } else {
            completions_.push_back(std::move(completion));
        }
    }
    return true;
}

void TransitionCoordinator::notifyWhenInteractionChanges(Block handler) {
    if (!handler || !context_.interactive) return;
    if (interactionOver_) {
        handler(context_);
        return;
    }
    interactionHandlers_.push_back(std::move(handler));
}

void TransitionCoordinator::interactionEnded(bool cancelled) {
    if (interactionOver_) return;
    interactionOver_ = true;
    context_.cancelled = cancelled;
    auto handlers = std::move(interactionHandlers_);
    for (auto& h : handlers) h(context_);
}

void TransitionCoordinator::complete() {
    if (completed_) return;
    completed_ = true;
    auto completions = std::move(completions_);
    for (auto& c : completions) c(context_);
}

std::shared_ptr<PendingTransition> PendingTransition::make(bool animated, bool interactive, TimeInterval duration,
                                                           Finish finish) {
    auto t = std::make_shared<PendingTransition>();
    t->finish_ = std::move(finish);
    t->duration_ = duration;
    t->animated_ = animated || interactive;
    t->interactive_ = interactive;
    if (t->animated_) t->coordinator_ = std::make_shared<TransitionCoordinator>(interactive, duration);
    return t;
}

void PendingTransition::begin() {
    if (done_) return;
    if (!animated_) {
        finishNow();
    } else if (!interactive_) {
        scheduleFinish();
    }
}

std::shared_ptr<PendingTransition> PendingTransition::start(bool animated, bool interactive, TimeInterval duration,
                                                            Finish finish) {
    auto t = make(animated, interactive, duration, std::move(finish));
    t->begin();
    return t;
}

void PendingTransition::scheduleFinish() {
    // The scheduled end owns the transition: a change runs to its end even when the screens that started it
    // have moved on to another one.
    auto self = shared_from_this();
    DispatchQueue::main()->after(duration_, [self] { self->finishNow(); });
}

void PendingTransition::endInteraction(bool cancelled) {
    if (done_ || interactionEnded_ || !coordinator_ || !coordinator_->isInteractive()) return;
    auto self = shared_from_this();  // the interaction handlers may start another change that drops us
    interactionEnded_ = true;
    cancelled_ = cancelled;
    coordinator_->interactionEnded(cancelled);
    // A handler that asked for another change has finished this one already.
    if (!done_) scheduleFinish();
}

void PendingTransition::finishNow() {
    if (done_) return;
    done_ = true;
    auto self = shared_from_this();  // keep alive while finishing
    if (finish_) {
        auto finish = std::move(finish_);
        finish(*this);
    }
    if (coordinator_) coordinator_->complete();
}

}  // namespace platform
