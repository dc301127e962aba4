/*
 * Runs the details step of one handset. start shows the shared details container with a
 * KSHandsetDetailsViewModel table, then starts a handset observer whose updates find the handset
 * again by its line and refresh the model and title. A handset missing from an update, or an
 * observer error, shows the connection-lost overlay once and stops the observer. leaving_,
 * finished_ and connectionLostShown_ make the end one-way: Back stops polling before hiding, and
 * finish reports result 0 at most once, whichever of swipe back, the hide completion or the
 * overlay's action comes first.
 */
#include "flows/device_list/details/KSHandsetDetailsViewCoordinator.h"

#include "client/KSServicesProvider.h"
#include "flows/device_list/details/KSDetailsConnectionLost.h"
#include "flows/device_list/details/KSDeviceDetailsScreens.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "support/KSLogger.h"
#include "support/KSText.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSHandsetDetailsViewCoordinator::KSHandsetDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                                                 KSHandsetInformation handsetInformation,
                                                                 std::shared_ptr<KSServicesProvider> services)
    : viewPresenter(std::move(viewPresenter)), services(std::move(services)), handset(std::move(handsetInformation)) {
    // Without services there is no observer, so the screen keeps the handset given here and gets
    // no updates.
    if (this->services) {
        handsetObserver = std::make_shared<KSHandsetObserver>(this->services->gatewayConnector());
        handsetObserver->setName("KSHandsetDetailsViewCoordinator");
    }
}

KSHandsetDetailsViewCoordinator::~KSHandsetDetailsViewCoordinator() {
    if (handsetObserver) handsetObserver->stop();
}

void KSHandsetDetailsViewCoordinator::start() {
    containerViewController = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
    auto screen = KSDeviceDetailsScreens::deviceDetailsViewController();
    // Both the container and the table screen are needed; if either is missing, nothing is wired
    // or shown.
    if (!containerViewController || !screen || !viewPresenter) return;
    std::weak_ptr<KSHandsetDetailsViewCoordinator> weakSelf = weakFromThisAs<KSHandsetDetailsViewCoordinator>();
    containerViewController->onSwipeToBackDidOccur = [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish();
    };
    containerViewController->onBackDidPress = [weakSelf] {
        auto self = weakSelf.lock();
        // A Back while the hide is running, or after the step has ended, is ignored.
        if (!self || self->leaving_) return;
        // Leaving: the polling stops now, so that a poll answered during the hide shows nothing over the list.
        self->leaving_ = true;
        if (self->handsetObserver) self->handsetObserver->stop();
        self->viewPresenter->hideViewControllerAnimated(true, [weakSelf] {
            if (auto self = weakSelf.lock()) self->finish();
        });
    };
    containerViewController->setTitle(handset.name());
    auto model = std::make_shared<KSHandsetDetailsViewModel>(handset, services, "DeviceList/DeviceDetails");
    model->delegate = std::static_pointer_cast<KSHandsetDetailsViewCoordinator>(shared_from_this());
    screen->viewModel = model;
    activeNodeViewModel = model;
    ks_removeFromParent(currentContentViewController.lock());
    ks_addChildViewController(containerViewController, screen);
    currentContentViewController = screen;
    viewPresenter->showViewController(containerViewController);
    // The delegate is set before updates start, and updates start only after the container has
    // been shown.
    if (handsetObserver) {
        handsetObserver->setDelegate(std::static_pointer_cast<KSHandsetDetailsViewCoordinator>(shared_from_this()));
        handsetObserver->startReceivingUpdatesBySkippingInitialRequest(true);
    }
}

void KSHandsetDetailsViewCoordinator::finish() {
    if (finished_) return;
    finished_ = true;
    if (handsetObserver) handsetObserver->stop();
    if (finishFlow) {
        auto callback = finishFlow;
        // The handset step always reports 0; the callback runs on a copy so it may reset
        // finishFlow while it runs.
        callback(0);
    }
}

void KSHandsetDetailsViewCoordinator::handsetObserverDidUpdateWithHandsetOverview(
    const std::vector<KSHandsetInformation>& handsets) {
    // Updates are dropped once the overlay is up, after finish, or while leaving.
    if (connectionLostShown_ || finished_ || leaving_) return;
    KSLogDebug("Searching for handset with line %@", handset.line());
    const KSHandsetInformation* match = nullptr;
    // There is no break, so when several handsets share the line, the last one wins.
    for (const auto& candidate : handsets) {
        KSLogDebug("Considering handset: %@", candidate.name());
        if (candidate.line() == handset.line()) {
            KSLogDebug("Handset found: %@", candidate.name());
            match = &candidate;
        }
    }
    if (!match) return showConnectionLost();
    // Copied out, because match points into the caller's vector, which need not outlive this call.
    handset = *match;
    // The model may be gone with its screen; then only the title is refreshed.
    if (auto model = activeNodeViewModel.lock()) model->updateHandsetInformation(handset);
    if (containerViewController) containerViewController->setTitle(handset.name());
}

void KSHandsetDetailsViewCoordinator::handsetObserverDidReceiveError(KSUILayerError) { showConnectionLost(); }

void KSHandsetDetailsViewCoordinator::showConnectionLost() {
    // The overlay appears at most once, and never while leaving, after finish, or without a
    // container.
    if (connectionLostShown_ || finished_ || leaving_ || !containerViewController) return;
    connectionLostShown_ = true;
    if (handsetObserver) handsetObserver->stop();
    std::weak_ptr<KSHandsetDetailsViewCoordinator> weakSelf = weakFromThisAs<KSHandsetDetailsViewCoordinator>();
    KSDetailsConnectionLost::show(*this, containerViewController, viewPresenter, [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish();
    });
}

void KSHandsetDetailsViewCoordinator::showRenameWithCurrentName(const std::string& currentName,
                                                                const std::string& handsetLine,
                                                                std::function<void(std::optional<std::string>)> completion) {
    auto configurator = KSRenameViewConfigurator::configuratorForDeviceListFlowWithHandsetLine(handsetLine, currentName);
    auto rename = std::make_shared<KSRenameViewCoordinator>(viewPresenter, services, configurator);
    std::weak_ptr<KSHandsetDetailsViewCoordinator> weakSelf = weakFromThisAs<KSHandsetDetailsViewCoordinator>();
    std::weak_ptr<KSRenameViewCoordinator> weakChild = rename;
    rename->finishFlow = [weakSelf, weakChild, completion](std::optional<std::string> name) {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        // The title changes only for a name that ks_isNotEmpty accepts and only while a container
        // exists; completion gets the name either way.
        if (ks_isNotEmpty(name) && self->containerViewController) self->containerViewController->setTitle(name);
        if (completion) completion(name);
    };
    addChildCoordinator(rename);
    rename->start();
}

}  // namespace kestrune
