#pragma once
// The rename screen: one text field with the current name, a warning under it, Cancel and Done bar items.
// A too-long name is flagged while typing; a bad character only after Done was pressed once with such a
// name, and from then on while typing until the text is valid, empty or unchanged again.
//
//   auto screen = std::dynamic_pointer_cast<KSRenameViewController>(KSCommonViewControllersFactory::renameViewController());
//   screen->viewModel = model;
//   screen->setAnalyticsState("DeviceList/DeviceDetails/ChangeName");
//
// Trap: set `viewModel` before the view loads.
#include <memory>
#include <optional>
#include <string>

#include "flows/rename/KSRenameViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSRenameViewController : public platform::ViewController,
                               public platform::TextFieldDelegate,
                               public KSAnalyticsProvider {
public:
    static constexpr const char* kNameFieldId = "renameNameField";
    static const platform::Color kNormalTextColor;
    static const platform::Color kErrorTextColor;

    KSRenameViewController() { setDebugName("KSRenameViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }

    // --- actions ---
    void onCancelDidPress();
    void onDoneDidPress();
    void editingChanged();
    bool textFieldShouldClear(platform::TextField&) override;
    bool textFieldShouldReturn(platform::TextField&) override;

    std::shared_ptr<KSRenameViewModel> viewModel;

    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> doneBarButtonItem() const { return doneItem_.lock(); }
    std::shared_ptr<platform::TextField> nameTextField() const { return nameTextField_; }
    std::shared_ptr<platform::View> warningContainerView() const { return warningContainerView_; }
    std::shared_ptr<platform::Label> warningLabel() const { return warningLabel_; }
    bool shouldShowWrongCharacterWarning() const { return shouldShowWrongCharacterWarning_; }

private:
    void showWarningForResult(KSRenameCheckResult result);
    void hideWarning();
    void reportAction(const char* action) const;

    std::optional<std::string> analyticsState_;
    std::weak_ptr<KSBarButtonItem> cancelItem_;
    std::weak_ptr<KSBarButtonItem> doneItem_;
    std::shared_ptr<platform::TextField> nameTextField_;
    std::shared_ptr<platform::View> warningContainerView_;
    std::shared_ptr<platform::Label> warningLabel_;
    bool shouldShowWrongCharacterWarning_ = false;
};

}  // namespace kestrune
