#pragma once
// The hosts of a flow step's screen: bottom buttons built from the step's actions, a separator line above
// them that shows only while the content is taller than the visible area, and the swipe-back gesture
// reported to the coordinator instead of leaving navigation to the platform.
//
//   auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
//   container->embedContentViewController(stepScreen);       // takes its title, bar items and actions
//   container->onSwipeToBackDidOccur = [weakSelf] { ... end the step ... };
//   presenter->showViewController(container);
//
// Buttons: one KSRoundCornersButton per action in order, tag = index, primary style for type 0 and secondary
// for any other type, 48 pt high, enabled as the action says. The button area collapses (its zero-height
// constraint is active) at each layout pass exactly when there are no actions.
//
// Swipe back: the swipe-to-back screen that appeared last takes the navigation controller's delegate and
// its back-swipe gesture; the gesture begins only with `onSwipeToBackDidOccur` set and two or more screens on
// the stack; a completed (not abandoned) swipe calls the callback once. When the screen disappears and still
// holds them, the delegate and the gesture's delegate and enabled state that the host had before the first
// swipe-to-back screen took them come back.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSContainerViewController : public platform::ViewController,
                                  public KSContainerViewControllerProtocol,
                                  public KSContentActionsConsumer {
public:
    KSContainerViewController();
    ~KSContainerViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewSafeAreaInsetsDidChange() override;

    void embedContentViewController(const std::shared_ptr<platform::ViewController>& viewController) override;
    void refreshContentActions() override;

    const std::vector<std::shared_ptr<KSContentAction>>& actions() const { return actions_; }
    void setActions(std::vector<std::shared_ptr<KSContentAction>> actions);
    void actionButtonDidPress(platform::Button& button);

    // --- outlets ---
    std::shared_ptr<platform::View> separator() const { return separator_.lock(); }
    std::shared_ptr<platform::ScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<platform::View> contentView() const { return contentView_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> buttonsZeroHeightConstraint() const { return buttonsZeroHeight_.lock(); }
    std::shared_ptr<platform::StackView> stackView() const { return stackView_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> bottomIndentConstraint() const { return bottomIndent_.lock(); }

    /// Shows the separator exactly when the content is taller than the visible part of the scroll view.
    void updateSeparator();

private:
    std::vector<std::shared_ptr<KSContentAction>> actions_;
    std::weak_ptr<platform::View> separator_;
    std::weak_ptr<platform::ScrollView> scrollView_;
    std::weak_ptr<platform::View> contentView_;
    std::weak_ptr<platform::LayoutConstraint> buttonsZeroHeight_;
    std::weak_ptr<platform::StackView> stackView_;
    std::weak_ptr<platform::LayoutConstraint> bottomIndent_;
    // The layout holds the constraints the outlets point at.
    std::vector<std::shared_ptr<platform::LayoutConstraint>> layoutConstraints_;
    platform::ScrollView::ObserverToken contentSizeObservation_ = 0;
};

class KSSwipeToBackViewController : public platform::ViewController,
                                    public platform::NavigationControllerDelegate,
                                    public platform::GestureRecognizerDelegate {
public:
    std::function<void()> onSwipeToBackDidOccur;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    bool gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) override;
    void navigationControllerWillShow(platform::NavigationController& nav,
                                      const std::shared_ptr<platform::ViewController>& vc, bool animated) override;
    void interactionChangedWithContext(const platform::TransitionContext& context);

private:
    // What the host had before the first swipe-to-back screen took over; passed on from one to the next.
    struct HostState {
        bool saved = false;
        std::weak_ptr<platform::NavigationControllerDelegate> delegate;
    };
    struct HostGestureState {
        bool saved = false;
        std::weak_ptr<platform::GestureRecognizerDelegate> delegate;
        bool enabled = true;
    };
    HostState hostDelegate_;
    HostGestureState hostGesture_;
    std::weak_ptr<platform::NavigationController> navigation_;
};

class KSSwipableContainerViewController : public KSSwipeToBackViewController,
                                          public KSContainerViewControllerProtocol,
                                          public KSContentActionsConsumer {
public:
    /// A new instance whose view is already loaded.
    static std::shared_ptr<KSSwipableContainerViewController> makeSwipableContainerViewController();

    void viewDidLoad() override;
    void embedContentViewController(const std::shared_ptr<platform::ViewController>& viewController) override;
    void refreshContentActions() override;

    std::shared_ptr<KSContainerViewController> containerViewController;
};

}  // namespace kestrune
