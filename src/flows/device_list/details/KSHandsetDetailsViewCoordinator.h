#pragma once
// The details step of one telephone: the details container with the handset's table, kept current by a
// handset observer of its own (first request 5 s after start), and renaming of a DECT handset.
//
//   auto details = std::make_shared<KSHandsetDetailsViewCoordinator>(pushPresenter, handset, services);
//   details->finishFlow = [weakSelf, weakDetails](std::uint64_t) { ... silent refresh ... };
//   addChildCoordinator(details);
//   details->start();
//
// The handset is matched by its line (the last match of a list wins). A missing handset, an empty list or an
// observer error shows the connection-lost overlay once; OK closes any child step, pops and ends with 0.
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"
#include "flows/device_list/details/KSHandsetDetailsViewModel.h"
#include "services/KSHandsetObserver.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

class KSHandsetDetailsViewCoordinator : public KSBaseCoordinator,
                                        public KSHandsetObserverProtocol,
                                        public KSHandsetDetailsViewModelDelegate {
public:
    KSHandsetDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    KSHandsetInformation handsetInformation,
                                    std::shared_ptr<KSServicesProvider> services);
    ~KSHandsetDetailsViewCoordinator() override;

    void start() override;
    void handsetObserverDidUpdateWithHandsetOverview(const std::vector<KSHandsetInformation>& handsets) override;
    void handsetObserverDidReceiveError(KSUILayerError error) override;
    void showRenameWithCurrentName(const std::string& currentName, const std::string& handsetLine,
                                   std::function<void(std::optional<std::string>)> completion) override;

    std::function<void(std::uint64_t)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    KSHandsetInformation handset;
    std::shared_ptr<KSDeviceDetailsContainerViewController> containerViewController;
    std::shared_ptr<KSHandsetObserver> handsetObserver;
    std::weak_ptr<platform::ViewController> currentContentViewController;
    std::weak_ptr<KSHandsetDetailsViewModel> activeNodeViewModel;

private:
    void showConnectionLost();
    void finish();
    bool connectionLostShown_ = false;
    bool finished_ = false;
    bool leaving_ = false;  // Back pressed: the hide runs
};

}  // namespace kestrune
