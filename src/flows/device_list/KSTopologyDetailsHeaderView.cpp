/*
 * Builds the header's content in code and registers it under the nib name, then finds the title
 * label in the loaded content by its accessibility identifier. title() and setTitle() both go
 * through that label, so a header whose content has no such label reads nullopt and ignores
 * titles.
 */
#include "flows/device_list/KSTopologyDetailsHeaderView.h"

#include <mutex>

#include "platform/ui/Storyboard.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSTopologyDetailsHeaderView::registerNib() {
    // std::call_once registers the view once per process, even though every constructor calls
    // registerNib.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Nib::registerView("KSTopologyDetailsHeaderView", [] {
            // The content is 375 wide and the header height, matching make(); the label is inset
            // 16 on each side (16 + 343 + 16 = 375).
            auto content = platform::View::make(platform::Rect{0, 0, 375, kTopologyDetailsHeaderViewHeight});
            auto label = std::make_shared<platform::Label>(platform::Rect{16, 24, 343, 24});
            label->setAccessibilityIdentifier(kTitleLabelIdentifier);
            label->setFont(KSAppearance::brandFont(15));
            content->addSubview(label);
            return content;
        });
    });
}

std::shared_ptr<KSTopologyDetailsHeaderView> KSTopologyDetailsHeaderView::make() {
    return KSNibView::make<KSTopologyDetailsHeaderView>(platform::Rect{0, 0, 375, kTopologyDetailsHeaderViewHeight});
}

KSTopologyDetailsHeaderView::KSTopologyDetailsHeaderView(platform::Rect frame) : KSNibView(frame) { registerNib(); }

void KSTopologyDetailsHeaderView::connectOutlets(platform::View& content) {
    // The identifier must match the one set on the label at registration; the label is held
    // weakly.
    titleLabel_ = find<platform::Label>(content, kTitleLabelIdentifier);
}

std::optional<std::string> KSTopologyDetailsHeaderView::title() const {
    auto label = titleLabel();
    // nullopt when the label was never found or is gone.
    return label ? label->text() : std::nullopt;
}

void KSTopologyDetailsHeaderView::setTitle(std::optional<std::string> title) {
    if (auto label = titleLabel()) label->setText(std::move(title));
}

}  // namespace kestrune
