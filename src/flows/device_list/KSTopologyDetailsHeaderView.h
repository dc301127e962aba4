#pragma once
// The section header of the framework's tables of devices (the device list and the device details): one title
// label, and one height for every table that shows it.
//
//   auto header = KSTopologyDetailsHeaderView::make();
//   header->setTitle("Connected via Wi-Fi");
//   double height = kTopologyDetailsHeaderViewHeight;   // 56
//
// Trap: title() reads the label back, so a text set on the label directly shows in title() too.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace kestrune {

/// The height of a KSTopologyDetailsHeaderView in every table that uses it.
inline constexpr double kTopologyDetailsHeaderViewHeight = 56.0;

class KSTopologyDetailsHeaderView : public platform::View {
public:
    /// A header of the full width and the header height, with its title label laid out.
    static std::shared_ptr<KSTopologyDetailsHeaderView> make();

    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
};

}  // namespace kestrune
