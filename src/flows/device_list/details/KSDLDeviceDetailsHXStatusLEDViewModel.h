#pragma once
// Keeps the gateway's status-LED setting current while the gateway's details are shown, and changes it: one
// read at creation, then one 5.0 s after each answer. A failed read gives autoSwitchOff false; every answer
// makes the model ready (the switch is enabled from then on).
//
//   auto poller = KSDLDeviceDetailsHXStatusLEDViewModel::make(services);
//   poller->changeAutoSwitchOff(true, [](bool succeeded) { ... redraw: the switch is live again ... });
//
// A change stops the timer, takes the new value at once, sends it, and schedules the next read 5 s after
// the answer. While it is on its way isChanging() holds (the switch is drawn disabled); once it has answered
// `onChangeEnded` runs. When the gateway refuses the change the value goes back to what it was first, so the
// switch never shows a setting the gateway does not have.
//
// Like the external address poller, each read belongs to the flow of the answer that armed it, and the answers'
// handlers run while the model lives and that flow has not ended.
#include <functional>
#include <memory>

#include "gateway/KSCancelableOperationProtocol.h"
#include "platform/foundation/Timer.h"

namespace kestrune {

class KSServicesProvider;

class KSDLDeviceDetailsHXStatusLEDViewModel : public std::enable_shared_from_this<KSDLDeviceDetailsHXStatusLEDViewModel> {
public:
    static constexpr double kRefreshInterval = 5.0;
    static std::shared_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> make(std::shared_ptr<KSServicesProvider> services);
    explicit KSDLDeviceDetailsHXStatusLEDViewModel(std::shared_ptr<KSServicesProvider> services)
        : services_(std::move(services)) {}
    ~KSDLDeviceDetailsHXStatusLEDViewModel();

    void performRefresh();
    void cancelRefreshing();
    void changeAutoSwitchOff(bool autoSwitchOff, std::function<void(bool succeeded)> onChangeEnded);

    bool autoSwitchOff() const { return autoSwitchOff_; }
    bool modelReady() const { return modelReady_; }
    bool isChanging() const { return changing_; }
    std::function<void()> onModelDidChange;

private:
    void didAnswer(bool autoSwitchOff);
    void scheduleRefresh();

    std::shared_ptr<KSServicesProvider> services_;
    bool autoSwitchOff_ = false;
    bool modelReady_ = false;
    bool changing_ = false;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken_;
    std::weak_ptr<KSCancelableOperationProtocol> changeToken_;
};

}  // namespace kestrune
