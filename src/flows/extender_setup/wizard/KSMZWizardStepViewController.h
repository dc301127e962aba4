#pragma once
// The screen pattern of the extender wizard's steps: texts from the strings table set when the view loads, Back
// and Cancel (or Done) bar items, the analytics state reported each time the screen has appeared, and bottom
// actions that report their analytics action in the screen's state before they tell the delegate.
//
//   class KSMZConnectionTipsViewController : public KSMZWizardStepViewController {
//   public:
//       KSMZConnectionTipsViewController() : KSMZWizardStepViewController("MeshelInstallation/ConnectEthernet") {}
//       std::weak_ptr<KSWizardNavigationDelegate> delegate;
//   protected:
//       void buildContent() override { titleLabel_ = addLabel("titleLabel"); ... }
//       std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const override { return delegate.lock(); }
//   };
//
// The Back item reports nothing and calls wizardNavigationBackDidPress; Cancel reports "Cancel" and calls
// wizardNavigationCancelDidPress; Done reports "Done" and calls wizardNavigationDoneDidPress; each only when the
// delegate implements it. Screens never navigate.
//
// Trap: actions() is read when the container embeds the screen, before its view loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZWizardStepViewController : public platform::ViewController,
                                     public KSContentActionsProvider,
                                     public KSAnalyticsProvider {
public:
    explicit KSMZWizardStepViewController(std::string analyticsState) : analyticsState_(std::move(analyticsState)) {}

    void loadView() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    std::vector<std::shared_ptr<KSContentAction>> actions() override { return {}; }

    void onBackDidPress();
    void onCancelDidPress();
    void onDoneDidPress();

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelBarButtonItem_.lock(); }
    std::shared_ptr<KSBarButtonItem> doneBarButtonItem() const { return doneBarButtonItem_.lock(); }

    /// The text of `key` in the framework's strings table.
    static std::string text(const std::string& key);

protected:
    /// Adds the screen's views, top to bottom (loadView calls it).
    virtual void buildContent() = 0;
    /// The delegate the bar items and the wizard actions talk to.
    virtual std::shared_ptr<KSWizardNavigationDelegate> wizardDelegate() const = 0;

    std::shared_ptr<platform::Label> addLabel(const std::string& identifier, double height = 48);
    std::shared_ptr<platform::ImageView> addImageView(const std::string& identifier, double height = 120);
    std::shared_ptr<platform::Button> addButton(const std::string& identifier, std::function<void()> action);
    /// Appends a view made elsewhere (a row control) below the others.
    void addContentView(const std::shared_ptr<platform::View>& view, double height);
    /// Bar items, placed left (Back) and right (Cancel, or Done when there is no Cancel).
    void addBackItem();
    void addCancelItem();
    void addDoneItem();

    /// A bottom action titled `title`: reports `analyticsAction` in this screen's state, then runs `then` on the
    /// screen (while it exists).
    template <typename Screen>
    std::shared_ptr<KSContentAction> makeAction(const std::string& title, std::uint64_t type,
                                                std::string analyticsAction, std::function<void(Screen&)> then) {
        std::weak_ptr<platform::ViewController> weak = weak_from_this();
        return KSContentAction::actionWithTitle(title, type, [weak, analyticsAction, then] {
            auto self = std::dynamic_pointer_cast<Screen>(weak.lock());
            if (!self) return;
            self->reportAction(analyticsAction);
            if (then) then(*self);
        });
    }
    void reportAction(const std::string& action) const;
    /// Calls the delegate's wizard method when it implements it.
    void callWizardDelegate(KSWizardNavigationCall call) const;

private:
    std::shared_ptr<KSBarButtonItem> makeItem(const char* key, const char* identifier, void (KSMZWizardStepViewController::*action)());

    const std::string analyticsState_;
    std::shared_ptr<platform::View> root_;
    double nextY_ = 24;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::weak_ptr<KSBarButtonItem> cancelBarButtonItem_;
    std::weak_ptr<KSBarButtonItem> doneBarButtonItem_;
};

}  // namespace kestrune
