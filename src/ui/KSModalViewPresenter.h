#pragma once
// The presenter that presents modally on one screen and dismisses whatever that screen presents.
//
//   auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(screen);
//   presenter->showViewController(KSNavigationController::make(step), true, nullptr);
//   presenter->hideViewControllerAnimated(true, [] { /* the modal screen is gone */ });
//
// Touches are ignored from each call until its change has ended, then the completion runs.
//
// Traps:
// - hide takes no screen: it dismisses the presenting screen's presented screen, whichever it is.
// - A presentation the platform refuses (the screen already presents one, or is not on screen) still ends
//   ignoring touches at once; its completion is not called, since nothing was shown.
// - A hide with nothing to dismiss ends ignoring touches and calls the completion at once: what the caller
//   waits for (no screen shown) already holds.
#include <functional>
#include <memory>

#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSModalViewPresenter : public KSViewPresenter {
public:
    using KSViewPresenter::showViewController;

    explicit KSModalViewPresenter(std::shared_ptr<platform::ViewController> presentingViewController)
        : presentingViewController_(std::move(presentingViewController)) {}

    const std::shared_ptr<platform::ViewController>& presentingViewController() const {
        return presentingViewController_;
    }

    void showViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                            Completion completion) override;
    void hideViewControllerAnimated(bool animated, Completion completion) override;
    KSViewPresenterType type() const override { return KSViewPresenterTypeModal; }

    /// Whether a presentation could go now: the presenting screen is on screen, and nothing is presented over
    /// its window nor being presented or dismissed there.
    bool canPresentNow() const;
    /// Whether a presentation that cannot go now could go later: another screen is presented over the
    /// presenting screen's window (until it is dismissed), or the presenting screen is coming or going (until
    /// its change ends). False when the presenting screen is off screen.
    bool canPresentLater() const;
    /// Calls `present` once a presentation could go now (at once when it can), looking again every
    /// kPresentationRecheckInterval while one could go later (a question up, the screen still sliding) and
    /// `owner` lives; calls `gone` instead (when set) once the presenting screen has left the screen for good.
    /// The phone refuses a presentation over a screen that presents one: ask when the way is free.
    void performWhenPresentationCanGo(std::weak_ptr<const void> owner, std::function<void()> present,
                                      std::function<void()> gone = nullptr) const;

    static constexpr double kPresentationRecheckInterval = 0.1;

private:
    const std::shared_ptr<platform::ViewController> presentingViewController_;
};

}  // namespace kestrune
