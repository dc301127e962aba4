/*
 * Builds the host's first screen as a flat column of labels and buttons in its root view: the info
 * lines, one button per action, then the result lines. Each setter stores its list and rebuilds
 * only once the view is loaded, and viewDidLoad does the first build.
 */
#include "HostHomeScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace kestrune::host {

HostHomeScreen::HostHomeScreen() {
    setTitle("Kestrune host");
    setDebugName("HostHomeScreen");
}

void HostHomeScreen::viewDidLoad() { rebuild(); }

void HostHomeScreen::setInfoLines(std::vector<std::string> lines) {
    info_ = std::move(lines);
    if (viewIfLoaded()) rebuild();
}

void HostHomeScreen::setActions(std::vector<Action> actions) {
    actions_ = std::move(actions);
    if (viewIfLoaded()) rebuild();
}

void HostHomeScreen::setResultLines(std::vector<std::string> lines) {
    results_ = std::move(lines);
    if (viewIfLoaded()) rebuild();
}

void HostHomeScreen::rebuild() {
    auto root = view();
    // Iterates over a copy, because removing each child changes the list of subviews.
    for (const auto& child : std::vector<std::shared_ptr<platform::View>>(root->subviews())) child->removeFromSuperview();
    auto addLabel = [&](const std::string& text) {
        auto label = std::make_shared<platform::Label>();
        label->setText(text);
        root->addSubview(label);
    };
    for (const auto& line : info_) addLabel(line);
    for (size_t i = 0; i < actions_.size(); ++i) {
        auto button = platform::Button::make();
        // An action with no `supported` check counts as supported.
        const bool supported = !actions_[i].supported || actions_[i].supported();
        button->setTitle(actions_[i].title + (supported ? "" : " (not supported)"), platform::kControlStateNormal);
        // The bare title, with no "(not supported)" suffix.
        button->setAccessibilityIdentifier(actions_[i].title);
        // Weak, so the button's action does not keep the screen alive.
        std::weak_ptr<platform::ViewController> weak = weak_from_this();
        button->addAction(platform::ControlEvent::TouchUpInside, [weak, i](platform::Control&) {
            auto self = std::static_pointer_cast<HostHomeScreen>(weak.lock());
            // The index is checked again, since the list may have been replaced by a shorter one.
            if (self && i < self->actions_.size() && self->actions_[i].run) {
                auto run = self->actions_[i].run;  // the action may replace the list
                run();
            }
        });
        root->addSubview(button);
    }
    for (const auto& line : results_) addLabel(line);
}

}  // namespace kestrune::host
