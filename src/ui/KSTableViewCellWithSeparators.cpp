/*
 * Builds a cell's two separator lines, hidden and not yet attached, together with their height and
 * left-inset constraints. It maps the visibility and inset values onto them, and the default
 * policy picks those values from the row's place in its section. The lines join the view tree only
 * when setSeparatorsVisibility first gets a value of 0..3. Insets change only through the inset
 * constraints' constants.
 */
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

KSTableViewCellWithSeparators::KSTableViewCellWithSeparators(std::string reuseIdentifier)
    : platform::TableViewCell(std::move(reuseIdentifier)),
      topSeparatorView_(platform::View::make()),
      bottomSeparatorView_(platform::View::make()) {
    // Both lines share one fixed colour and start hidden, so a cell shows no line until
    // setSeparatorsVisibility is called.
    const platform::Color line = platform::Color::rgb(207, 213, 217);
    for (const auto& separator : {topSeparatorView_, bottomSeparatorView_}) {
        separator->setBackgroundColor(line);
        separator->setHidden(true);
        separator->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    topSeparatorView_->setAccessibilityIdentifier("topSeparator");
    bottomSeparatorView_->setAccessibilityIdentifier("bottomSeparator");
    // Lines are half a point tall, and both insets start at 0, which is full width.
    topHeight_ = platform::LayoutConstraint::make("topSeparatorHeight", 0.5, topSeparatorView_);
    bottomHeight_ = platform::LayoutConstraint::make("bottomSeparatorHeight", 0.5, bottomSeparatorView_);
    topInset_ = platform::LayoutConstraint::make("leftTopSeparatorInset", 0, topSeparatorView_);
    bottomInset_ = platform::LayoutConstraint::make("leftBottomSeparatorInset", 0, bottomSeparatorView_);
    for (const auto& c : {topHeight_, bottomHeight_, topInset_, bottomInset_}) c->setActive(true);
}

void KSTableViewCellWithSeparators::setSeparatorsVisibility(std::uint64_t visibility) {
    separatorsVisibility_ = visibility;
    // The value is stored before this check, so separatorsVisibility() answers an out-of-range
    // value while the lines keep their previous state.
    if (visibility > KSSeparatorsVisibilityTopAndBottom) return;
    const bool top = visibility == KSSeparatorsVisibilityTop || visibility == KSSeparatorsVisibilityTopAndBottom;
    const bool bottom = visibility == KSSeparatorsVisibilityBottom || visibility == KSSeparatorsVisibilityTopAndBottom;
    // The lines join the cell's tree once they are first used.
    if (!topSeparatorView_->superview()) addSubview(topSeparatorView_);
    if (!bottomSeparatorView_->superview()) addSubview(bottomSeparatorView_);
    // Each call sets both hidden flags, so a line shown earlier is hidden again. Visibility 0
    // leaves both lines attached and both hidden.
    topSeparatorView_->setHidden(!top);
    bottomSeparatorView_->setHidden(!bottom);
}

void KSTableViewCellWithSeparators::setSeparatorsLeftInset(std::uint64_t inset) {
    separatorsLeftInset_ = inset;
    if (inset > KSSeparatorsLeftInsetTopAndBottom) return;
    const bool top = inset == KSSeparatorsLeftInsetTop || inset == KSSeparatorsLeftInsetTopAndBottom;
    const bool bottom = inset == KSSeparatorsLeftInsetBottom || inset == KSSeparatorsLeftInsetTopAndBottom;
    // Each call sets both constants, so inset 2 moves the bottom line to 15 pt and puts the top
    // line back to 0.
    topInset_->setConstant(top ? kSeparatorLeftInset : 0);
    bottomInset_->setConstant(bottom ? kSeparatorLeftInset : 0);
}

void KSDefaultTableSeparatorPolicy::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                  std::int64_t index, std::int64_t numberOfCells) {
    auto separated = std::dynamic_pointer_cast<KSTableViewCellWithSeparators>(cell);
    if (!separated) return;
    // A single row is tested before index 0, so a lone row gets full-width lines on both sides
    // instead of the first row's top line alone.
    if (numberOfCells == 1) {
        separated->setSeparatorsVisibility(KSSeparatorsVisibilityTopAndBottom);
        separated->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
    } else if (index == 0) {
        separated->setSeparatorsVisibility(KSSeparatorsVisibilityTop);
        separated->setSeparatorsLeftInset(KSSeparatorsLeftInsetNone);
    } else if (index == numberOfCells - 1) {
        separated->setSeparatorsVisibility(KSSeparatorsVisibilityTopAndBottom);
        separated->setSeparatorsLeftInset(KSSeparatorsLeftInsetTop);
    } else {
        // Middle rows draw only an inset top line; the next row's top line divides them from what
        // follows.
        separated->setSeparatorsVisibility(KSSeparatorsVisibilityTop);
        separated->setSeparatorsLeftInset(KSSeparatorsLeftInsetTop);
    }
}

}  // namespace kestrune
