#include "flows/wifi_test/KSWLANTestControlTableViewCell.h"

#include "platform/foundation/Bundle.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"
#include "ui/KSImageHelpers.h"

namespace kestrune {

KSWLANTestControlTableViewCell::KSWLANTestControlTableViewCell() : platform::TableViewCell(kReuseIdentifier) {
    auto content = contentView();
    addSubview(content);
    auto imageView = [](platform::Rect frame, const char* identifier) {
        auto view = std::make_shared<platform::ImageView>();
        view->setFrame(frame);
        view->setAccessibilityIdentifier(identifier);
        return view;
    };
    auto waves = imageView(platform::Rect{137, 24, 100, 100}, "wavesImageView");
    auto activity = imageView(platform::Rect{157, 44, 60, 60}, "activityImageView");
    activity->setHidden(true);
    auto result = imageView(platform::Rect{167, 136, 40, 40}, "resultImageView");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{16, 188, 343, 44});
    details->setNumberOfLines(0);
    details->setTextAlignment(platform::TextAlignment::Center);
    details->setAccessibilityIdentifier("resultDetailsLabel");
    auto perform = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);
    perform->setFrame(platform::Rect{16, 244, 343, 48});
    perform->setAccessibilityIdentifier("performTestButton");
    auto learnMore = platform::Button::make();
    learnMore->setFrame(platform::Rect{16, 300, 343, 24});
    learnMore->setAccessibilityIdentifier("learnMoreButton");
    learnMore->setHidden(true);
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{waves, activity, result, details, perform,
                                                                         learnMore})
        content->addSubview(view);
    // The perform-test button is drawn in the primary style.
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *perform);
    // The buttons live in the cell: their actions never outlive it.
    perform->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { performTestDidPress(); });
    learnMore->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { learnMoreDidPress(); });
    performTestButton_ = perform;
    learnMoreButton_ = learnMore;
    resultDetailsLabel_ = details;
    resultImageView_ = result;
    activityImageView_ = activity;
    wavesImageView_ = waves;
}

platform::AttributedString KSWLANTestControlTableViewCell::attributedStringForLearnMoreTitleFromString(
    const std::string& title) {
    platform::TextAttributes attributes;
    attributes.font = KSAppearance::brandFont(18);
    attributes.color = platform::Color::rgb(23, 129, 227);
    attributes.underlineStyle = platform::UnderlineStyle::Single;
    return platform::AttributedString(title, attributes);
}

void KSWLANTestControlTableViewCell::performTestDidPress() {
    if (onPerformTestDidPress) {
        auto callback = onPerformTestDidPress;
        callback();
    }
}

void KSWLANTestControlTableViewCell::learnMoreDidPress() {
    if (onLearnMoreDidPress) {
        auto callback = onLearnMoreDidPress;
        callback();
    }
}

void KSWLANTestControlTableViewCellConfigurator::configureCell(
    const std::shared_ptr<platform::TableViewCell>& tableCell,
    const std::shared_ptr<KSWLANTestControlViewModel>& viewModel) {
    auto cell = std::dynamic_pointer_cast<KSWLANTestControlTableViewCell>(tableCell);
    if (!cell || !viewModel) return;
    if (auto perform = cell->performTestButton()) {
        perform->setTitle(viewModel->actionTitle(), platform::kControlStateNormal);
        perform->setEnabled(viewModel->actionIsActive());
    }
    if (auto learnMore = cell->learnMoreButton()) {
        learnMore->setHidden(!viewModel->learnMoreIsVisible());
        if (viewModel->learnMoreIsVisible()) {
            learnMore->setAttributedTitle(
                std::make_shared<const platform::AttributedString>(
                    KSWLANTestControlTableViewCell::attributedStringForLearnMoreTitleFromString(
                        viewModel->learnMoreTitle())),
                platform::kControlStateNormal);
        }
    }
    if (auto details = cell->resultDetailsLabel()) details->setText(viewModel->stateDescription());
    if (auto result = cell->resultImageView()) result->setImage(KSImage::imageNamed(viewModel->signalStrengthName()));
    auto waves = cell->wavesImageView();
    auto activity = cell->activityImageView();
    if (viewModel->testingIsInProgress()) {
        if (waves) waves->setHidden(true);
        if (activity) {
            // The spinner ships with the other images under "loader"; a plain resource file of that name wins.
            auto& bundle = KSCommonViewControllersFactory::bundle();
            auto path = bundle.pathForResource("loader", "gif");
            if (!path) path = bundle.imagePath("loader");
            activity->setImage(path ? animatedImageWithAnimatedGIFURL(*path) : nullptr);
            activity->setHidden(false);
        }
    } else {
        if (waves) {
            waves->setImage(KSImage::imageNamed(viewModel->wlanIconName()));
            waves->setHidden(false);
        }
        if (activity) {
            activity->setHidden(true);
            activity->setImage(nullptr);
        }
    }
    cell->onPerformTestDidPress = viewModel->onPerformTestDidPress;
    cell->onLearnMoreDidPress = viewModel->onLearnMoreDidPress;
}

}  // namespace kestrune
