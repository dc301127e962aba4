#pragma once
// The one way to wait for a free way to present, without looking again on a timer. The phone refuses a
// presentation over a screen whose root already presents one (a question up, or one coming or going) and one
// asked of a screen that is not on screen (still sliding in, covered by a push), and a dismissal asked for during
// another; a refused change never completes. A wait asks again each time what stood in the way has moved: the
// running screen change has ended (its transition coordinator's completion), or the screen the user sees has
// appeared or disappeared.
//
//   auto wait = KSPresentationWait::whenFree(screen,
//       [] { /* present now */ },
//       [] { /* the screen has left for good: nothing will ever be shown on it */ });
//   wait->cancel();                                          // neither block runs any more
//
//   KSPresentationWait::whenChangesEnd(screen, [] { nav->dismiss(false, ...); });   // nothing to keep
//   auto watch = KSPresentationWait::whenGone(screen, [] { /* popped, or its flow ended */ });
//
// Ways:
// - Free: `screen` is on screen, its root presents nothing, and no presentation, dismissal, push or pop runs
//   over it; and, for a presentation of a launch, no screen of another launch still running stands on top of its
//   root (a launch covered by a newer one waits until its screen is on top again, whatever it presents on: the
//   host's navigation controller included).
// - Gone: `screen` is no longer in the key window's hierarchy (popped, its presented root dismissed), or the launch
//   the presentation is for has closed. A screen only covered by a push, or by a screen presented over it, has not
//   gone: its wait goes on until it is back.
// - Changes end: no presentation or dismissal runs in the chain of screens presented over `screen`'s root (a push
//   or pop may be asked for during another: the navigation controller finishes the running one).
//
// Its blocks run entered in the scope current when the wait was made (KSFlowScope), like the presenters'
// completions: what they start belongs to the flow that waited, whatever flow's screen change set them off.
//
// Traps:
// - A wait that can finish at once does so inside the call; later, its blocks run on the main queue, never from
//   within the change that ended.
// - To hear a screen appear or disappear, the wait adds a child screen with an empty, hidden view
//   (KSAppearanceWatch) to the screen the user sees, and takes it away once heard or when the wait ends.
// - The wait holds the screens weakly, and a wait nobody keeps lives only until its current hook fires: keep
//   the wait (or nothing, for whenChangesEnd) as long as its blocks are wanted, and cancel it when they are not.
#include <functional>
#include <memory>

#include "gateway/KSFlowScope.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

enum class KSPresentationWay { Free, Busy, Gone };

/// The child screen through which a wait hears the screen it is added to appear or disappear. It has no part in
/// what the screen shows; code that names screens by their children skips it.
class KSAppearanceWatch : public platform::ViewController {
public:
    KSAppearanceWatch() { setDebugName("KSAppearanceWatch"); }
    void loadView() override;
    void viewDidAppear(bool animated) override { heard(); }
    void viewDidDisappear(bool animated) override { heard(); }

    /// Adds the watch to `screen`: `onChange` runs once, at the screen's next appearance or disappearance (the
    /// calls that adding it brings are not heard).
    void attach(const std::shared_ptr<platform::ViewController>& screen, std::function<void()> onChange);
    /// Takes the watch away without running anything.
    void detach();

private:
    void heard();
    std::function<void()> onChange_;
    bool listening_ = false;
};

class KSPresentationWait : public std::enable_shared_from_this<KSPresentationWait> {
public:
    using Block = std::function<void()>;

    /// Where a presentation over `screen` stands now; for `launch` (null: of no launch), see Free above.
    static KSPresentationWay wayFor(const std::shared_ptr<platform::ViewController>& screen,
                                    const std::shared_ptr<KSFlowScope>& launch = nullptr);
    /// Whether a screen of a launch other than `launch`, still running, is what the user sees over `screen`'s root.
    static bool isCoveredByAnotherLaunch(const std::shared_ptr<platform::ViewController>& screen,
                                         const std::shared_ptr<KSFlowScope>& launch);
    /// Whether `screen` is in the key window's hierarchy (on screen, or only covered).
    static bool isInWindow(const std::shared_ptr<platform::ViewController>& screen);

    /// Runs `free` once a presentation over `screen` can go, or `gone` once `screen` has left for good.
    static std::shared_ptr<KSPresentationWait> whenFree(const std::shared_ptr<platform::ViewController>& screen,
                                                       Block free, Block gone);
    /// The same for a presentation of `launch` (null: of no launch).
    static std::shared_ptr<KSPresentationWait> whenFree(const std::shared_ptr<platform::ViewController>& screen,
                                                       const std::shared_ptr<KSFlowScope>& launch, Block free,
                                                       Block gone);
    /// Runs `block` once no presentation or dismissal runs over `screen`'s root (at once without a screen).
    static std::shared_ptr<KSPresentationWait> whenChangesEnd(const std::shared_ptr<platform::ViewController>& screen,
                                                             Block block);
    /// Runs `gone` once `screen` has left the key window's hierarchy.
    static std::shared_ptr<KSPresentationWait> whenGone(const std::shared_ptr<platform::ViewController>& screen,
                                                       Block gone);

    /// Neither block runs any more; the watch, if any, is taken away.
    void cancel();
    bool isWaiting() const { return !done_; }

    enum class Goal { Free, ChangesEnd, Gone };
    KSPresentationWait(Goal goal, const std::shared_ptr<platform::ViewController>& screen, Block reached, Block gone)
        : goal_(goal),
          screen_(screen),
          reached_(std::move(reached)),
          gone_(std::move(gone)),
          scope_(KSFlowScope::current()) {}

private:
    void check();
    void checkLater();
    void finish(bool reached);
    void hook(const std::shared_ptr<platform::TransitionCoordinator>& change);
    void watch(const std::shared_ptr<platform::ViewController>& screen);

    const Goal goal_;
    const std::weak_ptr<platform::ViewController> screen_;
    Block reached_;
    Block gone_;
    bool done_ = false;
    std::weak_ptr<KSAppearanceWatch> watch_;
    std::shared_ptr<KSFlowScope> scope_;  // where the wait was made: its blocks run entered in it
    std::weak_ptr<KSFlowScope> launch_;   // the launch a presentation waits for (Free), if any
    bool forALaunch_ = false;
};

}  // namespace kestrune
