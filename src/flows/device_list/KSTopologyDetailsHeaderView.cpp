#include "flows/device_list/KSTopologyDetailsHeaderView.h"

#include "ui/KSAppearance.h"

namespace kestrune {

std::shared_ptr<KSTopologyDetailsHeaderView> KSTopologyDetailsHeaderView::make() {
    auto header = std::make_shared<KSTopologyDetailsHeaderView>();
    header->setFrame(platform::Rect{0, 0, 375, kTopologyDetailsHeaderViewHeight});
    auto label = std::make_shared<platform::Label>();
    label->setFrame(platform::Rect{16, 24, 343, 24});
    label->setFont(KSAppearance::brandFont(15));
    label->setAccessibilityIdentifier("titleLabel");
    header->addSubview(label);
    header->titleLabel_ = label;
    return header;
}

std::optional<std::string> KSTopologyDetailsHeaderView::title() const {
    auto label = titleLabel_.lock();
    return label ? label->text() : std::nullopt;
}

void KSTopologyDetailsHeaderView::setTitle(std::optional<std::string> title) {
    if (auto label = titleLabel_.lock()) label->setText(std::move(title));
}

}  // namespace kestrune
