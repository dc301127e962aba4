#pragma once
// The screens of the booster installation wizard: a title, an optional header image, labels with plain texts or
// numbered or bulleted lists, optional text buttons, the Back and Cancel items (or, on a side screen, a Done
// item) and the bottom buttons. Each screen class of the wizard describes itself with a Layout; this base
// builds, fills and reports it.
//
//   class KSHXReceptionCheckViewController : public KSHXWizardStepViewController {
//   public:
//       KSHXReceptionCheckViewController() : KSHXWizardStepViewController("KSHXReceptionCheckViewController", {
//           .analyticsState = "SkyrelInstallation/ReceptionCheck", .titleKey = "boosterReceptionCheckVCTitle",
//           .labels = {{"titleLabel", Text::Plain, {"boosterReceptionCheckTitle"}}, ...},
//           .actions = {nextAction()}}) {}
//   };
//   screen->delegate = stepCoordinator;            // held weakly
//   container->embedContentViewController(screen);  // takes its title, bar items and bottom buttons
//
// Behaviour: the screen reports its analytics state each time it has appeared. Back calls the delegate's Back
// (no analytics action); Cancel reports "Cancel" and calls the delegate's Cancel; Done reports "Done" and calls
// the delegate's Done; every bottom button and text button reports its analytics action in the screen's state
// before it calls what it stands for. Optional wizard calls go only to a delegate that implements them.
//
// Trap: a screen's further delegate calls (an LED button, the connection type choice) go to the delegate's own
// protocol, found on the same delegate object (delegateAs<Protocol>()).
#include <cstdint>
#include <functional>
#include <map>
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

class KSHXWizardStepViewController : public platform::ViewController,
                                     public KSContentActionsProvider,
                                     public KSAnalyticsProvider {
public:
    enum class Text { Plain, Numbered, Bulleted };
    using Press = std::function<void(KSHXWizardStepViewController&)>;

    struct LabelLayout {
        std::string outlet;
        Text kind = Text::Plain;
        std::vector<std::string> keys;  // one key for a plain text; the items of a list in order
    };
    struct ButtonLayout {
        std::string outlet;
        std::string titleKey;
        std::string analyticsAction;
        Press press;
    };
    struct ActionLayout {
        std::string titleKey;
        std::uint64_t type = KSContentActionTypePrimary;
        std::string analyticsAction;
        Press press;
    };
    struct Layout {
        std::string analyticsState = {};
        std::string titleKey = {};
        bool hasBack = true;
        bool hasCancel = true;
        bool hasDone = false;
        std::vector<LabelLayout> labels = {};
        std::vector<ButtonLayout> buttons = {};
        std::vector<ActionLayout> actions = {};
    };

    KSHXWizardStepViewController(const std::string& debugName, Layout layout);

    std::weak_ptr<KSWizardNavigationDelegate> delegate;
    /// The delegate seen as one of the wizard's further protocols, or null.
    template <typename Protocol>
    std::shared_ptr<Protocol> delegateAs() const {
        return std::dynamic_pointer_cast<Protocol>(delegate.lock());
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    std::optional<std::string> analyticsState() const override { return layout_.analyticsState; }

    void onBackDidPress();
    void onCancelDidPress();
    void onDoneDidPress();
    /// The bottom button "txtNext": reports "Next", then the delegate's Next.
    static ActionLayout nextAction();

    std::shared_ptr<platform::Label> label(const std::string& outlet) const;
    std::shared_ptr<platform::Button> button(const std::string& outlet) const;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backItem_; }
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelItem_; }
    std::shared_ptr<KSBarButtonItem> doneBarButtonItem() const { return doneItem_; }
    const Layout& layout() const { return layout_; }

protected:
    /// Adds a view of a subclass (a header image, a segmented control) below the ones already there.
    void addSubviewBelow(const std::shared_ptr<platform::View>& subview, double height);
    /// Calls an optional wizard method when the delegate implements it.
    void callDelegate(KSWizardNavigationCall call);

private:
    Layout layout_;
    std::map<std::string, std::weak_ptr<platform::Label>> labels_;
    std::map<std::string, std::weak_ptr<platform::Button>> buttons_;
    std::shared_ptr<KSBarButtonItem> backItem_;
    std::shared_ptr<KSBarButtonItem> cancelItem_;
    std::shared_ptr<KSBarButtonItem> doneItem_;
    double nextViewTop_ = 16;  // where the next subview goes
};

/// The brand font's semi-light face at 18 pt: the wizard's running text.
platform::Font KSHXWizardTextFont();

}  // namespace kestrune
