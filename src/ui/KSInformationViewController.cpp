/*
 * Builds the information screen in code, fills it from its weak datasource when it loads, and
 * sends Done to its weak delegate. The coordinator plays both roles, shows the screen in a
 * swipable container, and hides it before calling finishFlow. KSSafariCoordinator opens only http
 * and https addresses and calls finishFlow when the page closes.
 */
#include "ui/KSInformationViewController.h"

#include <algorithm>
#include <cctype>

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSNavigationController.h"

namespace kestrune {

void KSInformationViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto label = std::make_shared<platform::Label>();
    label->setAccessibilityIdentifier("informationText");
    label->setNumberOfLines(0);
    root->addSubview(label);
    textLabel_ = label;
    doneItem_ = KSBarButtonItem::make();
    doneItem_->setAccessibilityIdentifier("done");
    // The action captures the screen weakly because the screen holds the item; a strong capture
    // would keep the screen alive.
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    doneItem_->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = std::dynamic_pointer_cast<KSInformationViewController>(weakSelf.lock())) self->onDoneDidPress();
    });
    navigationItem()->setRightBarButtonItem(doneItem_);
    setView(root);
}

void KSInformationViewController::viewDidLoad() {
    auto source = datasource.lock();
    setTitle(source ? source->informationViewControllerTitle() : std::nullopt);
    doneItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtDone"));
    auto label = textLabel();
    if (!label || !source) return;
    // The styled text wins, and the plain text is used only when the styled one tests false.
    if (auto styled = source->informationViewControllerAttributedText()) {
        label->setAttributedText(styled);
    } else {
        label->setText(source->informationViewControllerText());
    }
}

void KSInformationViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState_); }

void KSInformationViewController::onDoneDidPress() {
    KSAnalytics::sharedInstance()->reportAction("Done", analyticsState_);
    auto d = delegate.lock();
    // The delegate is asked first, so a delegate that does not claim Done is never called.
    if (d && d->respondsToWizardNavigation(KSWizardNavigationCall::Done)) d->wizardNavigationDoneDidPress();
}

void KSInformationViewCoordinator::start() {
    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    auto screen = KSCommonViewControllersFactory::informationViewController();
    if (!screen || !viewPresenter) return;
    auto self = std::static_pointer_cast<KSInformationViewCoordinator>(shared_from_this());
    // Both links are weak, so the coordinator's owner must keep it alive while the screen is up.
    screen->delegate = self;
    screen->datasource = self;
    screen->setAnalyticsState(analyticsState);
    screen->loadViewIfNeeded();  // the title and Done item are set when it loads, before the container copies them
    container->embedContentViewController(screen);
    // A modal presenter gets the container wrapped in its own navigation controller; a pushing
    // presenter already has one.
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(container));
    } else {
        viewPresenter->showViewController(container);
    }
}

void KSInformationViewCoordinator::wizardNavigationDoneDidPress() {
    auto weakSelf = weakFromThisAs<KSInformationViewCoordinator>();
    // The completion holds the coordinator weakly. finishFlow is copied before it runs, so the
    // function stays alive even if the call clears it or releases the coordinator.
    viewPresenter->hideViewControllerAnimated(true, [weakSelf] {
        auto self = weakSelf.lock();
        if (self && self->finishFlow) {
            auto finish = self->finishFlow;
            finish();
        }
    });
}

bool KSSafariCoordinator::isWebAddress(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const std::string scheme : {"http://", "https://"}) {
        if (lower.rfind(scheme, 0) == 0 && lower.size() > scheme.size()) return true;
    }
    return false;
}

void KSSafariCoordinator::start() {
    if (!viewPresenter || !isWebAddress(url)) return;
    // The scheme is written in lower case for the page; the rest of the address is kept as given.
    std::string address = url;
    for (std::size_t i = 0; i < address.size() && address[i] != ':'; ++i) {
        address[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
    }
    auto page = platform::SafariViewController::make(address);
    // Nothing is shown when the platform makes no page for the address.
    if (!page) return;
    page->setDelegate(std::static_pointer_cast<KSSafariCoordinator>(shared_from_this()));
    viewPresenter->showViewController(page);
}

void KSSafariCoordinator::safariViewControllerDidFinish(platform::SafariViewController&) {
    // finishFlow is optional here, and it is copied before the call for the same reason as in the
    // information coordinator.
    if (!finishFlow) return;
    auto finish = finishFlow;
    finish();
}

}  // namespace kestrune
