#include <algorithm>
#include <memory>

#include "gateway/KSFlowScope.h"
#include "platform/ui/Application.h"
#include "platform/ui/UIReport.h"
#include "ui/KSDetailsViewPresenter.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSPresentationWait.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {

/// The end of one transition: ends ignoring touches, then calls the caller's completion, entered in the scope of
/// the launch it works for (`scope`, else the one current at the call); runs once only. Dropped without ending (the
/// change's end never ran: the main queue was dropped with it), it gives the touches back and calls nothing.
class TransitionEnd {
public:
    TransitionEnd() = default;
    TransitionEnd(const TransitionEnd&) = delete;
    TransitionEnd& operator=(const TransitionEnd&) = delete;
    ~TransitionEnd() {
        if (!done_) platform::Application::shared().endIgnoringInteractionEvents();
    }
    static std::shared_ptr<TransitionEnd> begin(KSViewPresenterProtocol::Completion completion,
                                                std::shared_ptr<KSFlowScope> scope = nullptr) {
        platform::Application::shared().beginIgnoringInteractionEvents();
        auto end = std::make_shared<TransitionEnd>();
        end->completion_ = std::move(completion);
        end->scope_ = scope ? std::move(scope) : KSFlowScope::current();
        return end;
    }
    bool isDone() const { return done_; }
    /// The change ended: touches come back, then the completion runs.
    void finish() {
        if (done_) return;
        done_ = true;
        platform::Application::shared().endIgnoringInteractionEvents();
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (!completion) return;
        if (!scope_) return completion();
        KSFlowScope::Entered entered(scope_);
        completion();
    }
    /// The change never started: touches come back, the completion is dropped.
    void abandon() {
        if (done_) return;
        done_ = true;
        completion_ = nullptr;
        platform::Application::shared().endIgnoringInteractionEvents();
    }

private:
    bool done_ = false;
    KSViewPresenterProtocol::Completion completion_;
    std::shared_ptr<KSFlowScope> scope_;
};

}  // namespace

// --- modal ---

KSModalViewPresenter::~KSModalViewPresenter() { stopWaiting(); }

void KSModalViewPresenter::stopWaiting() {
    if (showWait_) showWait_->cancel();
    if (goneWatch_) goneWatch_->cancel();
    showWait_ = nullptr;
    goneWatch_ = nullptr;
}

void KSModalViewPresenter::showViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                              bool animated, Completion completion) {
    present(viewController, animated, std::move(completion));
}

std::shared_ptr<KSFlowScope> KSModalViewPresenter::flowScope() const {
    return flowScope_ ? flowScope_ : KSFlowScope::ofScreen(presentingViewController_.get());
}

void KSModalViewPresenter::present(const std::shared_ptr<platform::ViewController>& viewController, bool animated,
                                   Completion completion) {
    auto scope = flowScope();
    auto end = TransitionEnd::begin(std::move(completion), scope);
    if (!presentingViewController_ || !viewController) return end->abandon();
    const auto refusedBefore = platform::UIReport::count("presentation");
    presentingViewController_->present(viewController, animated, [end] { end->finish(); }, scope);
    if (!end->isDone() && platform::UIReport::count("presentation") > refusedBefore) return end->abandon();
    shown_ = viewController;
    hasShown_ = true;
}

void KSModalViewPresenter::showViewControllerWhenTheWayIsFree(const std::shared_ptr<platform::ViewController>& viewController,
                                                              bool animated, Completion completion, Completion gone) {
    auto keepAlive = shared_from_this();  // `gone` may run at once and let the owner go
    stopWaiting();                         // a newer show replaces one still waiting
    gone_ = std::move(gone);
    if (!viewController) return present(viewController, animated, std::move(completion));
    std::weak_ptr<KSModalViewPresenter> weakSelf = keepAlive;
    auto goneHandler = [weakSelf] {
        if (auto self = weakSelf.lock()) self->presentingScreenDidGo();
    };
    showWait_ = KSPresentationWait::whenFree(
        presentingViewController_, flowScope(),
        [weakSelf, viewController, animated, completion, goneHandler] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->showWait_ = nullptr;
            self->present(viewController, animated, completion);
            // What is up now leaves with the screen it was shown on.
            if (self->shown_.lock() == viewController)
                self->goneWatch_ = KSPresentationWait::whenGone(self->presentingViewController_, goneHandler);
        },
        goneHandler);
}

bool KSModalViewPresenter::isWaitingToShow() const { return showWait_ && showWait_->isWaiting(); }

void KSModalViewPresenter::presentingScreenDidGo() {
    stopWaiting();
    if (auto shown = shown_.lock(); shown && shown->presentingViewController()) {
        // Nothing is left to answer it: what was shown on the screen goes with it.
        KSPresentationWait::whenChangesEnd(shown, [shown] {
            if (auto presenting = shown->presentingViewController()) presenting->dismiss(true);
        });
    }
    auto gone = std::move(gone_);
    gone_ = nullptr;
    if (gone) gone();
}

void KSModalViewPresenter::hideViewControllerAnimated(bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion), flowScope());
    const bool wasWaiting = isWaitingToShow();
    stopWaiting();
    gone_ = nullptr;
    if (wasWaiting || !presentingViewController_) return end->finish();  // nothing was shown
    auto shown = shown_.lock();
    if (hasShown_ && (!shown || !shown->presentingViewController())) return end->finish();  // already gone
    if (!hasShown_) {
        // What the presenting screen's root presents, unless another launch put it up: that one is not ours.
        auto presented = presentingViewController_->presentedViewController();
        auto ours = flowScope();
        if (!presented || (ours && KSFlowScope::ofScreen(presented.get()) != ours)) return end->finish();
    }
    // What this presenter showed, with whatever is over it; or, when it showed nothing, whatever the presenting
    // screen's root presents. The phone refuses a dismissal during another change: ask once they have ended.
    auto host = shown ? shown->presentingViewController() : presentingViewController_;
    KSPresentationWait::whenChangesEnd(host, [host, shown, animated, end] {
        if (shown && shown->presentingViewController() != host) return end->finish();  // dismissed meanwhile
        const auto refusedBefore = platform::UIReport::count("dismissal");
        host->dismiss(animated, [end] { end->finish(); });
        if (!end->isDone() && platform::UIReport::count("dismissal") > refusedBefore) end->finish();
    });
}

// --- details ---

namespace {
/// Whether `screen` stands for a launch other than `scope` that has not ended, and was launched after it.
bool ofANewerLaunch(const std::shared_ptr<platform::ViewController>& screen, const KSFlowScope& scope) {
    auto owner = KSFlowScope::ofScreen(screen.get());
    return owner && owner.get() != &scope && !owner->isClosed() && owner->number() > scope.number();
}
}  // namespace

std::shared_ptr<platform::ViewController> KSDetailsViewPresenter::topScreenOfTheLaunch() const {
    const auto& stack = navigationController_->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (KSFlowScope::ofScreen(it->get()) == flowScope_) return *it;
    return nullptr;
}

std::size_t KSDetailsViewPresenter::placeUnderNewerLaunches() const {
    const auto& stack = navigationController_->viewControllers();
    std::size_t place = stack.size();
    while (place > 0 && ofANewerLaunch(stack[place - 1], *flowScope_)) --place;
    return place;
}

void KSDetailsViewPresenter::showViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion), flowScope_);
    if (!navigationController_ || !viewController) return end->abandon();
    if (flowScope_) {
        viewController->setScreenOwner(flowScope_);  // it works for whoever shows it now
        auto stack = navigationController_->viewControllers();
        const auto place = placeUnderNewerLaunches();
        if (place < stack.size() && std::find(stack.begin(), stack.end(), viewController) == stack.end()) {
            // A newer launch is on screen: this launch's screen waits under its screens.
            stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(place), viewController);
            navigationController_->setViewControllers(std::move(stack), false);
            return end->finish();
        }
    }
    navigationController_->pushViewController(viewController, animated);
    finalizeTransitionAnimated(animated, [end] { end->finish(); });
}

void KSDetailsViewPresenter::hideViewControllerAnimated(bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion), flowScope_);
    if (!navigationController_) return end->finish();
    if (flowScope_) {
        auto own = topScreenOfTheLaunch();
        if (!own) return end->finish();  // gone already: nothing of this launch to hide
        if (own != navigationController_->topViewController()) {
            // Screens of a newer launch stand above it: it leaves from under them, theirs stay as they are.
            auto stack = navigationController_->viewControllers();
            std::erase(stack, own);
            navigationController_->setViewControllers(std::move(stack), false);
            return end->finish();
        }
    }
    navigationController_->popViewController(animated);
    finalizeTransitionAnimated(animated, [end] { end->finish(); });
}

namespace {

/// Runs `finishing` once the navigation controller's running change has ended (at once when not animated or when
/// it has none).
void whenTheChangeEnds(const std::shared_ptr<platform::NavigationController>& navigation, bool animated,
                       KSViewPresenterProtocol::Completion finishing) {
    if (!finishing) return;
    auto once = std::make_shared<KSViewPresenterProtocol::Completion>(std::move(finishing));
    auto run = [once](const platform::TransitionContext&) {
        if (!*once) return;
        auto step = std::move(*once);
        *once = nullptr;
        step();
    };
    if (!animated) return run({});
    auto coordinator = navigation ? navigation->transitionCoordinator() : nullptr;
    if (!coordinator || !coordinator->animateAlongsideTransition(nullptr, run)) run({});
}

/// Takes `screen` and the screens of `launch` above it off the stack (every screen above it without a launch).
void leaveTheStack(const std::shared_ptr<platform::NavigationController>& navigation,
                   const std::shared_ptr<KSFlowScope>& launch, const std::shared_ptr<platform::ViewController>& screen,
                   bool animated, KSViewPresenterProtocol::Completion finishing) {
    auto stack = navigation->viewControllers();
    const auto at = std::find(stack.begin(), stack.end(), screen);
    if (at == stack.end()) return finishing();  // gone already
    const auto below = static_cast<std::size_t>(at - stack.begin());
    platform::NavigationController::Stack keep(stack.begin(), at);
    for (auto it = at + 1; it != stack.end(); ++it)
        if (launch && KSFlowScope::ofScreen(it->get()) != launch) keep.push_back(*it);  // another launch's, the host's
    if (!keep.empty() && keep.back() == stack.back()) {
        // The top screen stays: the launch's screens leave from under it, unseen.
        navigation->setViewControllers(std::move(keep), false);
        return finishing();
    }
    if (keep.size() == below && below + 1 == stack.size()) {
        navigation->popViewController(animated);
    } else if (keep.size() == below && below > 0) {
        navigation->popToViewController(keep.back(), animated);
    } else {
        navigation->setViewControllers(std::move(keep), animated);
    }
    whenTheChangeEnds(navigation, animated, std::move(finishing));
}

}  // namespace

void KSDetailsViewPresenter::hideViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                bool animated, Completion completion) {
    auto end = TransitionEnd::begin(std::move(completion), flowScope_);
    auto navigation = navigationController_;
    if (!navigation || !viewController) return end->finish();
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), viewController) == stack.end()) return end->finish();  // gone already
    auto launch = flowScope_ ? flowScope_ : KSFlowScope::ofScreen(viewController.get());
    std::weak_ptr<platform::ViewController> weakScreen = viewController;
    auto leave = [navigation, launch, weakScreen, animated, end] {
        auto screen = weakScreen.lock();
        if (!screen) return end->finish();
        leaveTheStack(navigation, launch, screen, animated, [end] { end->finish(); });
    };
    auto presented = navigation->presentedViewController();
    if (!presented || !launch || KSFlowScope::ofScreen(presented.get()) != launch) return leave();
    // What the launch presents over the navigation controller (a loader or a question of a step above) goes first,
    // once no other change runs (the phone refuses a dismissal during another).
    KSPresentationWait::whenChangesEnd(navigation, [navigation, presented, leave] {
        if (navigation->presentedViewController() != presented || presented->isBeingDismissed()) return leave();
        auto done = std::make_shared<bool>(false);
        navigation->dismiss(false, [done, leave] {
            *done = true;
            leave();
        });
        if (!*done) leave();  // refused after all
    });
}

void KSDetailsViewPresenter::finalizeTransitionAnimated(bool animated, Completion finishing) {
    whenTheChangeEnds(navigationController_, animated, std::move(finishing));
}

// --- factory ---

std::shared_ptr<KSDetailsViewPresenter> KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(
    std::shared_ptr<platform::NavigationController> navigationController) {
    return std::make_shared<KSDetailsViewPresenter>(std::move(navigationController));
}

std::shared_ptr<KSModalViewPresenter> KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(
    std::shared_ptr<platform::ViewController> presentingViewController) {
    return std::make_shared<KSModalViewPresenter>(std::move(presentingViewController));
}

std::shared_ptr<KSViewPresenterProtocol> KSViewPresenterFactory::makeViewPresenterWithViewController(
    const std::shared_ptr<platform::ViewController>& viewController, std::int64_t type) {
    if (!viewController) return nullptr;
    switch (type) {
        case KSViewPresenterTypeDetails: {
            auto navigation = viewController->navigationController();
            if (!navigation) return nullptr;
            return makeDetailsPresenterWithNavigationController(std::move(navigation));
        }
        case KSViewPresenterTypeModal:
            return makeModalPresenterWithPresentingViewController(viewController);
        default:
            return nullptr;
    }
}

}  // namespace kestrune
