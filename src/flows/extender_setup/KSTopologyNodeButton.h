#pragma once
// One row of the paired-extender list: icon, title and subtitle over a control that takes the touches. The
// content comes from the view's own nib ("KSTopologyNodeButton"); the row shows its highlighted background
// while a finger is on it.
//
//   auto row = KSNibView::make<KSTopologyNodeButton>();
//   row->setTitle("Meshel office");
//   row->setSubtitle("Connected to Harbex");
//   row->setIcon(KSImage::imageNamed("ethernetBackhaul"));
//   row->onButtonDidPress = [weak] { ... };
//
// The touch control carries the row's title as its accessibility identifier, so the row can be found (and
// tapped) by its title.
//
// Trap: make it with KSNibView::make<KSTopologyNodeButton>(); a row made otherwise has no content.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/KSNibView.h"

namespace kestrune {

/// The touch area of the row controls: tells its owner when its highlighted state changes.
class KSRowTouchControl : public platform::Button {
public:
    using platform::Button::Button;
    void setHighlighted(bool highlighted) override;
    std::function<void()> onHighlightedDidChange;
};

class KSTopologyNodeButton : public KSNibView {
public:
    static constexpr double kSeparatorHeight = 1.0;
    static constexpr double kLeftSeparatorInset = 15.0;

    explicit KSTopologyNodeButton(platform::Rect frame = {});
    ~KSTopologyNodeButton() override;

    std::shared_ptr<KSRowTouchControl> controlContainer;
    std::function<void()> onButtonDidPress;
    std::optional<platform::Color> highlightedBackgroundColor;

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    std::optional<std::string> subtitle() const;
    void setSubtitle(std::optional<std::string> subtitle);
    std::shared_ptr<platform::Image> icon() const;
    void setIcon(std::shared_ptr<platform::Image> icon);
    bool applyLeftSeparatorInset() const { return applyLeftSeparatorInset_; }
    void setApplyLeftSeparatorInset(bool apply);

    void updateAppearance();
    void onButtonDidPressAction();

    std::shared_ptr<platform::ImageView> iconImageView() const { return iconImageView_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> subtitleLabel() const { return subtitleLabel_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> separatorHeightConstraint() const { return separatorHeight_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> leftSeparatorInsetConstraint() const { return leftInset_.lock(); }

    /// Registers the row's nib (done once; the constructor calls it).
    static void registerNib();

protected:
    void connectOutlets(platform::View& content) override;

private:
    void commonInit();

    bool applyLeftSeparatorInset_ = false;
    std::weak_ptr<platform::ImageView> iconImageView_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> subtitleLabel_;
    std::weak_ptr<platform::LayoutConstraint> separatorHeight_;
    std::weak_ptr<platform::LayoutConstraint> leftInset_;
};

}  // namespace kestrune
