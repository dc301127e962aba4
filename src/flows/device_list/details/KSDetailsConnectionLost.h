#pragma once
// The connection-lost overlay of the details steps: shown above whatever is pushed on top of the details (a child
// step), once nothing is presented there (a child step's loader goes when its change has answered, a question
// when it is answered), with one OK that closes those first, then pops the details screen and runs `then` once
// the pop has ended.
//
//   KSDetailsConnectionLost::show(*this, container, presenter, [weakSelf] { ... finishFlow ... });
#include <functional>
#include <memory>

#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSDetailsConnectionLost {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails/ConnectionLost";

    /// `owner` adds the overlay coordinator as its child; every other child of `owner` is dropped on OK.
    static void show(KSBaseCoordinator& owner, const std::shared_ptr<platform::ViewController>& detailsScreen,
                     const std::shared_ptr<KSViewPresenterProtocol>& presenter, std::function<void()> then);
};

}  // namespace kestrune
