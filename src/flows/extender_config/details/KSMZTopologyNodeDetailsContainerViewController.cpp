#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewController.h"

#include "platform/ui/NavigationController.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

void KSMZTopologyNodeDetailsContainerViewController::viewDidLoad() {
    setTitle(KSCommonViewControllersFactory::localizedString("topologyNodeDetailsVCTitle"));
    std::weak_ptr<KSMZTopologyNodeDetailsContainerViewController> weak =
        std::static_pointer_cast<KSMZTopologyNodeDetailsContainerViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    back->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    if (!viewModel) return;
    viewModel->onViewModeDidChange = [weak](std::uint64_t mode) {
        if (auto self = weak.lock()) self->showContentForMode(mode);
    };
    showContentForMode(viewModel->mode());
}

void KSMZTopologyNodeDetailsContainerViewController::viewWillAppear(bool) {
    if (viewModel) viewModel->scheduleTopologyUpdate();
}

void KSMZTopologyNodeDetailsContainerViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->stopTopologyUpdate();
}

void KSMZTopologyNodeDetailsContainerViewController::showContentForMode(std::uint64_t mode) {
    auto owner = delegate.lock();
    auto content = owner ? owner->topologyNodeDetailsContainerGetContentForMode(mode) : nullptr;
    if (!content) return;
    ks_removeFromParent(childViewController());
    ks_addChildViewController(shared_from_this(), content);
    childViewController_ = content;
    if (auto navigation = navigationController()) navigation->view()->setNeedsLayout();
}

void KSMZTopologyNodeDetailsContainerViewController::onBackDidPress() {
    auto owner = delegate.lock();
    if (owner && owner->respondsToWizardNavigation(KSWizardNavigationCall::Back)) owner->wizardNavigationBackDidPress();
}

}  // namespace kestrune
