#pragma once
// A row with a title and the current name over a control that takes the touches, for offering a rename (the
// installation-complete screen places it). The content comes from the view's own nib ("KSMZRenameButton").
//
//   auto row = KSNibView::make<KSMZRenameButton>();
//   row->setTitle("Name");
//   row->setName("Meshel office");
//   row->onButtonDidPress = [weak] { ... };
//
// The touch control carries the row's title as its accessibility identifier.
//
// Trap: make it with KSNibView::make<KSMZRenameButton>(); a row made otherwise has no content.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_setup/KSTopologyNodeButton.h"

namespace kestrune {

class KSMZRenameButton : public KSNibView {
public:
    static constexpr double kSeparatorHeight = 0.5;

    explicit KSMZRenameButton(platform::Rect frame = {});
    ~KSMZRenameButton() override;

    std::shared_ptr<KSRowTouchControl> controlContainer;
    std::function<void()> onButtonDidPress;
    std::optional<platform::Color> highlightedBackgroundColor;

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    std::optional<std::string> name() const;
    void setName(std::optional<std::string> name);

    void updateAppearance();
    void onButtonDidPressAction();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> separatorHeightConstraint() const { return separatorHeight_.lock(); }

    /// Registers the row's nib (done once; the constructor calls it).
    static void registerNib();

protected:
    void connectOutlets(platform::View& content) override;

private:
    void commonInit();

    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> nameLabel_;
    std::weak_ptr<platform::LayoutConstraint> separatorHeight_;
};

}  // namespace kestrune
