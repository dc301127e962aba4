/*
 * Builds the placeholder's label inside a nib registered under the view's name and reaches it by
 * its accessibility identifier. The constructor registers the nib, connectOutlets finds the label,
 * and title and setTitle go through that weak outlet.
 */
#include "ui/KSEmptyPlaceholderView.h"

#include <mutex>

#include "platform/ui/Storyboard.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSEmptyPlaceholderView::registerNib() {
    // call_once makes the registration happen once per process, however many placeholders are made
    // and from whichever threads.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Nib::registerView("KSEmptyPlaceholderView", [] {
            auto content = platform::View::make(platform::Rect{0, 0, 320, 200});
            auto label = std::make_shared<platform::Label>(platform::Rect{16, 80, 288, 40});
            label->setAccessibilityIdentifier(kTitleLabelIdentifier);
            label->setNumberOfLines(0);
            label->setTextAlignment(platform::TextAlignment::Center);
            label->setFont(KSAppearance::brandFont(16));
            label->setTextColor(platform::Color::white(0.4));
            content->addSubview(label);
            return content;
        });
    });
}

KSEmptyPlaceholderView::KSEmptyPlaceholderView(platform::Rect frame) : KSNibView(frame) { registerNib(); }

void KSEmptyPlaceholderView::connectOutlets(platform::View& content) {
    // Stays empty when no subview carries the identifier, so title then gives nullopt and setTitle
    // does nothing.
    titleLabel_ = find<platform::Label>(content, kTitleLabelIdentifier);
}

std::optional<std::string> KSEmptyPlaceholderView::title() const {
    auto label = titleLabel();
    return label ? label->text() : std::nullopt;
}

void KSEmptyPlaceholderView::setTitle(std::optional<std::string> title) {
    if (auto label = titleLabel()) label->setText(std::move(title));
}

}  // namespace kestrune
