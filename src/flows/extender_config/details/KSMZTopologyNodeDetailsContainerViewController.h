#pragma once
// The one screen of the extender details flow (storyboard "Meshel", identifier "nodeDetailsContainer"): holds
// the content of the current mode (the details table online, the offline screen offline), which its delegate
// makes, and polls the extender while it is shown.
//
//   auto container = KSMZViewControllersFactory::nodeDetailsContainerViewController();
//   container->delegate = coordinator;  container->viewModel = containerModel;
#include <cstdint>
#include <memory>

#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewModel.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZTopologyNodeDetailsContainerViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    /// The content screen of a mode, or null.
    virtual std::shared_ptr<platform::ViewController> topologyNodeDetailsContainerGetContentForMode(std::uint64_t mode) = 0;
};

class KSMZTopologyNodeDetailsContainerViewController : public platform::ViewController {
public:
    KSMZTopologyNodeDetailsContainerViewController() { setDebugName("KSMZTopologyNodeDetailsContainerViewController"); }

    std::shared_ptr<KSMZTopologyNodeDetailsContainerViewModel> viewModel;
    std::weak_ptr<KSMZTopologyNodeDetailsContainerViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// Swaps in the delegate's content for `mode`; nothing changes when the delegate has none.
    void showContentForMode(std::uint64_t mode);
    void onBackDidPress();

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    std::shared_ptr<platform::ViewController> childViewController() const { return childViewController_.lock(); }

private:
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::weak_ptr<platform::ViewController> childViewController_;
};

}  // namespace kestrune
