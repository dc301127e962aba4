#pragma once
// The control row on top of the Wi-Fi test: the result image, the result text, the waves image (or the
// spinner while a test runs), the perform-test button (Repeat) and the learn-more link.
// KSWLANTestControlTableViewCellConfigurator fills it from a KSWLANTestControlViewModel.
//
//   table->registerCell("testControlCell", [] { return std::make_shared<KSWLANTestControlTableViewCell>(); });
//   KSWLANTestControlTableViewCellConfigurator::configureCell(cell, model->testControlViewModel());
//
// Trap: the button's callbacks are the control model's own, copied at each configuration.
#include <functional>
#include <memory>
#include <string>

#include "flows/wifi_test/KSWLANTestControlViewModel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/KSButtons.h"

namespace kestrune {

class KSWLANTestControlTableViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "testControlCell";

    KSWLANTestControlTableViewCell();

    /// The learn-more title: the brand font at 18 pt, blue 23,129,227, single underline.
    static platform::AttributedString attributedStringForLearnMoreTitleFromString(const std::string& title);

    void performTestDidPress();
    void learnMoreDidPress();

    std::function<void()> onPerformTestDidPress;
    std::function<void()> onLearnMoreDidPress;

    // --- outlets ---
    std::shared_ptr<KSRoundCornersButton> performTestButton() const { return performTestButton_.lock(); }
    std::shared_ptr<platform::Button> learnMoreButton() const { return learnMoreButton_.lock(); }
    std::shared_ptr<platform::Label> resultDetailsLabel() const { return resultDetailsLabel_.lock(); }
    std::shared_ptr<platform::ImageView> resultImageView() const { return resultImageView_.lock(); }
    std::shared_ptr<platform::ImageView> activityImageView() const { return activityImageView_.lock(); }
    std::shared_ptr<platform::ImageView> wavesImageView() const { return wavesImageView_.lock(); }

private:
    std::weak_ptr<KSRoundCornersButton> performTestButton_;
    std::weak_ptr<platform::Button> learnMoreButton_;
    std::weak_ptr<platform::Label> resultDetailsLabel_;
    std::weak_ptr<platform::ImageView> resultImageView_;
    std::weak_ptr<platform::ImageView> activityImageView_;
    std::weak_ptr<platform::ImageView> wavesImageView_;
};

class KSWLANTestControlTableViewCellConfigurator {
public:
    /// Does nothing for a cell of another class or without a model.
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                              const std::shared_ptr<KSWLANTestControlViewModel>& viewModel);
};

}  // namespace kestrune
