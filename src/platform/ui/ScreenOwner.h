#pragma once
// Whom a screen works for, as the app sees it: an object of the app's own that the toolkit asks to run every call
// it delivers to a screen of that owner (a touch on one of its controls, a bar item, a row, the back button or a
// back swipe, and the screen's life-cycle calls: load, will/did appear and disappear, layout, moves between
// parents). An app that runs several independent tasks on one window tells them apart this way: what a screen
// starts in answer to a call belongs to the screen's owner, whatever else runs.
//
//   class Task : public platform::ScreenOwner {
//       void deliver(const std::function<void()>& call) override { Current current(this); call(); }
//   };
//   firstScreen->setScreenOwner(task);        // set on a task's first screens; the rest inherit it
//
// Which owner a screen has (ViewController::screenOwner()): its own, when one was set on it; else its parent's
// (a child of a container, a screen on the stack of a navigation controller that has an owner). A screen presented
// without an owner of its own works for the owner the presentation names (ViewController::present's `owner`: an app
// that presents over a container of no owner, the window's navigation controller, says whom it presents for), else
// for the owner of the screen that asked for the presentation, so a question, an overlay or a wizard works for
// whoever raised it. That owner is taken when the presentation happens (a refused one changes nothing) and again
// each time the screen is presented later. A screen without any owner (the app's own) is delivered to plainly.
//
// Traps:
// - deliver() must run `call` exactly once, at once, on the calling (main) thread; calls nest (a touch that pushes
//   a screen delivers that screen's appearance calls inside its own).
// - The toolkit holds owners strongly, as long as the screens that carry them.
#include <functional>

namespace platform {

class ScreenOwner {
public:
    virtual ~ScreenOwner() = default;
    /// Runs `call`, a call the toolkit delivers to one of this owner's screens, as this owner's.
    virtual void deliver(const std::function<void()>& call) = 0;
};

}  // namespace platform
