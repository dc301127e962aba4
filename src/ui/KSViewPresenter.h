#pragma once
// How a coordinator shows and hides its screens. A presenter either pushes on a navigation controller
// (KSDetailsViewPresenter, type 2) or presents modally on a screen (KSModalViewPresenter, type 1); this base
// (type 0) shows nothing. Make presenters with KSViewPresenterFactory.
//
//   auto presenter = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
//   presenter->showViewController(screen);                        // animated, no completion
//   presenter->hideViewControllerAnimated(true, [weakSelf] { ... finishFlow ... });
//   if (presenter->isModal()) { /* wrap the screen in a KSNavigationController first */ }
//
// Every show and hide of the working presenters makes the whole application ignore touches from the call
// until the change has ended: it begins ignoring once and ends once, always before the completion runs.
//
// Traps:
// - The base presenter never calls its completion: a flow that ends in a hide's completion never ends on it.
// - A subclass that overrides the three-argument show or the named hide must bring the short forms back into
//   scope (`using KSViewPresenter::showViewController;`, `using KSViewPresenter::hideViewController;`).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace kestrune {

enum KSViewPresenterType : std::int64_t {
    KSViewPresenterTypeNone = 0,
    KSViewPresenterTypeModal = 1,
    KSViewPresenterTypeDetails = 2,
};

/// What coordinators hold their presenter as.
class KSViewPresenterProtocol {
public:
    using Completion = std::function<void()>;
    virtual ~KSViewPresenterProtocol() = default;

    virtual void showViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                                    Completion completion) = 0;
    virtual void hideViewControllerAnimated(bool animated, Completion completion) = 0;
    /// Hides `viewController`, a screen this presenter showed, with what its launch put over it since (the push
    /// presenter's, see KSDetailsViewPresenter.h). Here: the plain hide.
    virtual void hideViewController(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                                    Completion completion) {
        hideViewControllerAnimated(animated, std::move(completion));
    }
    virtual KSViewPresenterType type() const = 0;
    virtual bool isModal() const = 0;
    /// Shows `viewController` once the way to present is free. Here: at once, as showViewController does;
    /// `gone` never runs. The modal presenter waits, and runs `gone` instead when its presenting screen leaves
    /// for good before the screen could be shown or while it is up (then dismissed).
    virtual void showViewControllerWhenTheWayIsFree(const std::shared_ptr<platform::ViewController>& viewController,
                                                    bool animated, Completion completion, Completion gone) {
        showViewController(viewController, animated, std::move(completion));
    }
    /// Whether a show is waiting for the way to be free.
    virtual bool isWaitingToShow() const { return false; }

    /// Animated, without completion.
    void showViewController(const std::shared_ptr<platform::ViewController>& viewController) {
        showViewController(viewController, true, nullptr);
    }
    /// Animated, without completion.
    void hideViewController() { hideViewControllerAnimated(true, nullptr); }
};

class KSViewPresenter : public KSViewPresenterProtocol {
public:
    using KSViewPresenterProtocol::hideViewController;
    using KSViewPresenterProtocol::showViewController;

    /// Shows nothing and never calls the completion.
    void showViewController(const std::shared_ptr<platform::ViewController>&, bool, Completion) override {}
    /// Hides nothing and never calls the completion.
    void hideViewControllerAnimated(bool, Completion) override {}
    KSViewPresenterType type() const override { return KSViewPresenterTypeNone; }
    bool isModal() const override { return type() == KSViewPresenterTypeModal; }
};

}  // namespace kestrune
