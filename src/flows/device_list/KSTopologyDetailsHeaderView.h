#pragma once
// The section header of the framework's tables of devices (the device list and the device details): a view
// loaded from its own nib ("KSTopologyDetailsHeaderView", registered the first time such a view is made) with
// one title label, and one height for every table that shows it.
//
//   auto header = KSTopologyDetailsHeaderView::make();
//   header->setTitle("Connected via Wi-Fi");
//   double height = kTopologyDetailsHeaderViewHeight;   // 56
//
// Traps:
// - Make it with make() (or KSNibView::make<KSTopologyDetailsHeaderView>()): a header made otherwise has no
//   label, so its title stays empty whatever is set.
// - title() reads the label back, so a text set on the label directly shows in title() too.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "ui/KSNibView.h"

namespace kestrune {

/// The height of a KSTopologyDetailsHeaderView in every table that uses it.
inline constexpr double kTopologyDetailsHeaderViewHeight = 56.0;

class KSTopologyDetailsHeaderView : public KSNibView {
public:
    static constexpr const char* kTitleLabelIdentifier = "titleLabel";

    /// A header of the full width and the header height, loaded from its nib.
    static std::shared_ptr<KSTopologyDetailsHeaderView> make();

    explicit KSTopologyDetailsHeaderView(platform::Rect frame = {});

    std::optional<std::string> title() const;
    /// Sets the label's text (nullopt leaves it empty).
    void setTitle(std::optional<std::string> title);

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }

    /// Registers the header's nib (done once; the constructor calls it).
    static void registerNib();

protected:
    void connectOutlets(platform::View& content) override;

private:
    std::weak_ptr<platform::Label> titleLabel_;
};

}  // namespace kestrune
