#pragma once
// The footer under the booster status table: one info button that opens the LED behaviour screen. Its content
// comes from its own nib ("KSHXLEDBehaviourFooterView", registered the first time such a view is made).
//
//   auto footer = KSNibView::make<KSHXLEDBehaviourFooterView>();
//   footer->setTitle(text("boosterStatusLEDBehaviourBtnTitle"));
//   footer->onButtonDidPress = [weakScreen] { ... };
//
// Trap: make it with KSNibView::make<KSHXLEDBehaviourFooterView>(); a view made otherwise has no button, so its
// title stays empty and nothing can be pressed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/KSButtons.h"
#include "ui/KSNibView.h"

namespace kestrune {

class KSHXLEDBehaviourFooterView : public KSNibView {
public:
    static constexpr double kEstimatedHeight = 69.0;

    explicit KSHXLEDBehaviourFooterView(platform::Rect frame = {0, 0, 375, kEstimatedHeight});

    /// The button's title for the normal state.
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    /// Called (when set) by the button.
    std::function<void()> onButtonDidPress;
    void onButtonDidPressAction();

    std::shared_ptr<KSInfoButton> infoButton() const { return infoButton_.lock(); }

    /// Registers the footer's nib (done once; the constructor calls it).
    static void registerNib();

protected:
    void connectOutlets(platform::View& content) override;

private:
    std::weak_ptr<KSInfoButton> infoButton_;
};

}  // namespace kestrune
