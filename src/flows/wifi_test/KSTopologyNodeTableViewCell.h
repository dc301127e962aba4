#pragma once
// The cell of one topology node in a chain (the Wi-Fi test's chain and the extender details' chain): the link
// line towards the row above, the device icon, name and type text, the Wi-Fi signal bars, an exclamation mark
// for a weak signal, and the link line towards the row below. Its properties keep no value of their own: each
// reads and writes its view.
//
//   table->registerCell("topologyNode", [] { return std::make_shared<KSTopologyNodeTableViewCell>(); });
//   cell->setName("Meshel living room");
//   cell->setHideSignalStrengthPlaceholder(false);
//   cell->setSignalStrengthImage(KSImage::imageNamed("wlanStrengthLevel1"));
//   cell->setHasWeakSignal(true);                 // the zero-width constraint goes off: the mark shows
//
// Trap: nothing lays views out here, so the exclamation mark's view is also hidden while its zero-width
// constraint is active (that is what a zero width shows); hasWeakSignal() reads the constraint.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSTopologyNodeTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kDefaultReuseIdentifier = "topologyNode";

    explicit KSTopologyNodeTableViewCell(std::string reuseIdentifier = kDefaultReuseIdentifier);

    std::optional<std::string> name() const;
    void setName(std::optional<std::string> name);
    std::optional<std::string> type() const;
    void setType(std::optional<std::string> type);
    std::shared_ptr<platform::Image> nodeTypeImage() const;
    void setNodeTypeImage(std::shared_ptr<platform::Image> image);
    std::shared_ptr<platform::Image> parentLinkTypeImage() const;
    void setParentLinkTypeImage(std::shared_ptr<platform::Image> image);
    std::shared_ptr<platform::Image> childLinkTypeImage() const;
    void setChildLinkTypeImage(std::shared_ptr<platform::Image> image);
    std::shared_ptr<platform::Image> signalStrengthImage() const;
    void setSignalStrengthImage(std::shared_ptr<platform::Image> image);
    bool hideSignalStrengthPlaceholder() const;
    void setHideSignalStrengthPlaceholder(bool hide);
    bool hasWeakSignal() const;
    void setHasWeakSignal(bool weak);

    // --- outlets ---
    std::shared_ptr<platform::View> wirelessSignalStrengthContainer() const { return signalContainer_.lock(); }
    std::shared_ptr<platform::ImageView> wirelessSignalStrengthImageView() const { return signalImageView_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> subtitleLabel() const { return subtitleLabel_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> zeroWidthForExclamationConstraint() const { return zeroWidth_; }
    std::shared_ptr<platform::ImageView> exclamationImageView() const { return exclamationImageView_.lock(); }
    std::shared_ptr<platform::ImageView> parentNodeLinkTypeImageView() const { return parentLinkImageView_.lock(); }
    std::shared_ptr<platform::ImageView> childNodeLinkTypeImageView() const { return childLinkImageView_.lock(); }
    std::shared_ptr<platform::ImageView> nodeTypeImageView() const { return nodeTypeImageView_.lock(); }

private:
    std::weak_ptr<platform::View> signalContainer_;
    std::weak_ptr<platform::ImageView> signalImageView_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> subtitleLabel_;
    std::weak_ptr<platform::ImageView> exclamationImageView_;
    std::weak_ptr<platform::ImageView> parentLinkImageView_;
    std::weak_ptr<platform::ImageView> childLinkImageView_;
    std::weak_ptr<platform::ImageView> nodeTypeImageView_;
    // The layout holds the constraint the outlet points at.
    std::shared_ptr<platform::LayoutConstraint> zeroWidth_;
};

}  // namespace kestrune
