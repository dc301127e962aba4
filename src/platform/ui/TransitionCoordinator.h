#pragma once
// The transition coordinator of an animated screen change (push, pop, present, dismiss, interactive pop).
// Non-animated changes have none: screens ask `vc->transitionCoordinator()` and get nullptr.
//
//   if (auto coordinator = navigationController->transitionCoordinator()) {
//       coordinator->animateAlongsideTransition(nullptr, [](const TransitionContext& ctx) { finish(); });
//   } else {
//       finish();
//   }
//   coordinator->notifyWhenInteractionChanges([](const TransitionContext& ctx) { if (!ctx.cancelled) ... });
//
// Behaviour:
// - Alongside animations run at once; alongside completions run when the transition ends, after the
//   appearance calls, in registration order, with the final context (cancelled for an abandoned swipe).
// - Interaction handlers run only for an interactive transition, once, when the finger lifts (before the
//   rest of the animation), with `cancelled` saying whether the swipe was abandoned.
// - A completion registered after the transition ended runs at once.
//
// PendingTransition is the toolkit's own bookkeeping: one running change, finished on the clock after its
// duration (animated) or at once (not animated), or earlier with finishNow() when another change must start.
// A running change belongs to what ends it, as an animation belongs to the animator of the phone's render loop:
// the end scheduled on the clock (animated), or the finger of a swipe back until it lifts (the navigation
// controller's gesture). The screens it moves hold it weakly (ViewController::transition()): so it runs to its end
// even when the screen that started it takes part in another change meanwhile (a flow that ends when a swipe back
// lifts), and an end that never runs (the main queue dropped, the process ending) drops the change, its finish and
// the coordinator's completions, and with them whatever they hold: screens never keep one another through it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"

namespace platform {

/// How long screen changes take on the clock.
inline constexpr TimeInterval kNavigationTransitionDuration = 0.35;
inline constexpr TimeInterval kModalTransitionDuration = 0.4;

struct TransitionContext {
    bool animated = true;
    bool interactive = false;
    bool cancelled = false;
    TimeInterval duration = 0;
};

class TransitionCoordinator {
public:
    using Block = std::function<void(const TransitionContext&)>;

    TransitionCoordinator(bool interactive, TimeInterval duration);

    /// Answers true: the coordinator takes both blocks (either may be empty).
    bool animateAlongsideTransition(Block animation, Block completion);
    void notifyWhenInteractionChanges(Block handler);

    bool isAnimated() const { return true; }
    bool isInteractive() const { return context_.interactive; }
    bool isCancelled() const { return context_.cancelled; }
    bool isCompleted() const { return completed_; }
    TimeInterval transitionDuration() const { return context_.duration; }
    const TransitionContext& context() const { return context_; }

    // --- driven by the toolkit ---
    void interactionEnded(bool cancelled);
    void complete();

private:
    TransitionContext context_;
    bool completed_ = false;
    bool interactionOver_ = false;
    std::vector<Block> completions_;
    std::vector<Block> interactionHandlers_;
};

class PendingTransition : public std::enable_shared_from_this<PendingTransition> {
public:
    using Finish = std::function<void(PendingTransition&)>;

    /// Not animated: runs `finish` at once and answers a finished transition without coordinator.
    /// Animated: makes a coordinator and finishes after `duration` on the clock.
    /// Interactive: makes an interactive coordinator and waits for endInteraction().
    static std::shared_ptr<PendingTransition> start(bool animated, bool interactive, TimeInterval duration,
                                                    Finish finish);
    /// Like start(), in two steps: make() gives the coordinator (for calls made before the change runs),
    /// begin() then finishes at once (not animated), schedules the end (animated) or waits (interactive).
    static std::shared_ptr<PendingTransition> make(bool animated, bool interactive, TimeInterval duration,
                                                   Finish finish);
    void begin();

    std::shared_ptr<TransitionCoordinator> coordinator() const { return done_ ? nullptr : coordinator_; }
    bool isDone() const { return done_; }
    bool isCancelled() const { return cancelled_; }
    /// For an interactive transition: the finger lifted; the rest finishes after the duration. Only the
    /// first call counts: the outcome is decided when the finger lifts.
    void endInteraction(bool cancelled);
    /// Interactive: the finger has lifted (the outcome is known, the end may still be running).
    bool isInteractionEnded() const { return interactionEnded_; }
    /// Finishes at once (idempotent).
    void finishNow();

private:
    void scheduleFinish();

    std::shared_ptr<TransitionCoordinator> coordinator_;
    Finish finish_;
    TimeInterval duration_ = 0;
    bool animated_ = false;
    bool interactive_ = false;
    bool done_ = false;
    bool cancelled_ = false;
    bool interactionEnded_ = false;
};

}  // namespace platform
