/*
 * Builds the grouping chooser's screen in code and wires its buttons to the view model. loadView
 * creates the title, two radio buttons and Done, attaches touch actions and stores weak outlets.
 * viewDidLoad then fills the texts and the initial selection from viewModel, so viewModel must be
 * set before the view loads. A radio press keeps one button selected and reports the index to the
 * model, and Done passes control to the model. Every press and each appearance is reported to
 * analytics.
 */
#include "flows/device_list/KSDLGroupingViewController.h"

#include "support/KSAnalytics.h"

namespace kestrune {

void KSDLGroupingViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 327, 260});
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 24, 279, 30});
    title->setAccessibilityIdentifier("titleLabel");
    auto radio1 = std::make_shared<KSRadioButton>();
    radio1->setFrame(platform::Rect{24, 70, 279, 44});
    radio1->setAccessibilityIdentifier("radioButton1");
    auto radio2 = std::make_shared<KSRadioButton>();
    radio2->setFrame(platform::Rect{24, 120, 279, 44});
    radio2->setAccessibilityIdentifier("radioButton2");
    auto done = std::make_shared<KSRoundCornersButton>();
    done->setFrame(platform::Rect{24, 188, 279, 48});
    done->setAccessibilityIdentifier("doneButton");
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, radio1, radio2, done})
        root->addSubview(view);
    // The touch actions hold the controller only weakly, so a press arriving after the controller
    // is gone does nothing.
    std::weak_ptr<KSDLGroupingViewController> weak =
        std::static_pointer_cast<KSDLGroupingViewController>(shared_from_this());
    radio1->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onRadio1DidPress();
    });
    radio2->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onRadio2DidPress();
    });
    done->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onDoneDidPress();
    });
    // Outlets are stored before the view is set, so viewDidLoad finds all of them.
    titleLabel_ = title;
    radioButton1_ = radio1;
    radioButton2_ = radio2;
    doneButton_ = done;
    setView(root);
}

void KSDLGroupingViewController::viewDidLoad() {
    // Without a view model the screen keeps empty titles and no selection.
    if (!viewModel) return;
    titleLabel()->setText(viewModel->title());
    doneButton()->setTitle(viewModel->doneButtonTitle(), platform::kControlStateNormal);
    radioButton1()->setTitle(viewModel->titleForIndex(0), platform::kControlStateNormal);
    radioButton2()->setTitle(viewModel->titleForIndex(1), platform::kControlStateNormal);
    // Any index other than 0 selects the second button; for example, a selected index of 1 marks
    // radio two and clears radio one.
    const bool second = viewModel->selectedIndex() != 0;
    radioButton1()->setSelected(!second);
    radioButton2()->setSelected(second);
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *doneButton());
}

void KSDLGroupingViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSDLGroupingViewController::press(const std::shared_ptr<KSRadioButton>& pressed,
                                       const std::shared_ptr<KSRadioButton>& other, std::uint64_t index,
                                       const char* action) {
    // The action is reported before the checks, so pressing the already selected button is still
    // counted.
    KSAnalytics::sharedInstance()->reportAction(std::string(action), analyticsState());
    // Pressing the button that is already selected changes nothing and does not notify the model.
    if (!pressed || pressed->isSelected()) return;
    pressed->setSelected(true);
    // Clearing the other button keeps the two mutually exclusive.
    if (other) other->setSelected(false);
    if (viewModel) viewModel->selectRadioButtonWithIndex(index);
}

void KSDLGroupingViewController::onRadio1DidPress() {
    press(radioButton1(), radioButton2(), 0, "GroupByConnectionType");
}

void KSDLGroupingViewController::onRadio2DidPress() {
    press(radioButton2(), radioButton1(), 1, "GroupByNetworkDevice");
}

void KSDLGroupingViewController::onDoneDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("Done"), analyticsState());
    // The screen does not dismiss itself; closing is left to the model's handler.
    if (viewModel) viewModel->doneDidPress();
}

}  // namespace kestrune
