#include "flows/extender_setup/wizard/KSMZWizardStepViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::string KSMZWizardStepViewController::text(const std::string& key) {
    return KSCommonViewControllersFactory::localizedString(key);
}

void KSMZWizardStepViewController::loadView() {
    root_ = platform::View::make(platform::Rect{0, 0, 375, 600});
    nextY_ = 24;
    setView(root_);
    buildContent();
    root_.reset();
}

void KSMZWizardStepViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState_); }

std::shared_ptr<platform::Label> KSMZWizardStepViewController::addLabel(const std::string& identifier, double height) {
    auto label = std::make_shared<platform::Label>(platform::Rect{24, nextY_, 327, height});
    label->setAccessibilityIdentifier(identifier);
    label->setNumberOfLines(0);
    label->setFont(KSAppearance::brandFont(18));
    addContentView(label, height);
    return label;
}

std::shared_ptr<platform::ImageView> KSMZWizardStepViewController::addImageView(const std::string& identifier,
                                                                                 double height) {
    auto imageView = std::make_shared<platform::ImageView>();
    imageView->setFrame(platform::Rect{24, nextY_, 327, height});
    imageView->setAccessibilityIdentifier(identifier);
    addContentView(imageView, height);
    return imageView;
}

std::shared_ptr<platform::Button> KSMZWizardStepViewController::addButton(const std::string& identifier,
                                                                          std::function<void()> action) {
    auto button = platform::Button::make();
    button->setFrame(platform::Rect{24, nextY_, 327, 32});
    button->setAccessibilityIdentifier(identifier);
    button->setTitleFont(KSAppearance::brandFont(18));
    button->addAction(platform::ControlEvent::TouchUpInside, [action](platform::Control&) {
        if (action) action();
    });
    addContentView(button, 32);
    return button;
}

void KSMZWizardStepViewController::addContentView(const std::shared_ptr<platform::View>& view, double height) {
    auto root = root_ ? root_ : viewIfLoaded();
    if (!root || !view) return;
    auto frame = view->frame();
    frame.origin.y = nextY_;
    view->setFrame(frame);
    root->addSubview(view);
    nextY_ += height + 12;
}

std::shared_ptr<KSBarButtonItem> KSMZWizardStepViewController::makeItem(const char* key, const char* identifier,
                                                                        void (KSMZWizardStepViewController::*action)()) {
    auto item = KSBarButtonItem::make();
    item->setTitle(text(key));
    item->setAccessibilityIdentifier(identifier);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    item->setAction([weak, action](platform::BarButtonItem&) {
        if (auto self = std::dynamic_pointer_cast<KSMZWizardStepViewController>(weak.lock())) ((*self).*action)();
    });
    return item;
}

void KSMZWizardStepViewController::addBackItem() {
    auto item = makeItem("txtBack", "backBarButtonItem", &KSMZWizardStepViewController::onBackDidPress);
    navigationItem()->setLeftBarButtonItem(item);
    backBarButtonItem_ = item;
}

void KSMZWizardStepViewController::addCancelItem() {
    auto item = makeItem("txtCancel", "cancelBarButtonItem", &KSMZWizardStepViewController::onCancelDidPress);
    navigationItem()->setRightBarButtonItem(item);
    cancelBarButtonItem_ = item;
}

void KSMZWizardStepViewController::addDoneItem() {
    auto item = makeItem("txtDone", "doneBarButtonItem", &KSMZWizardStepViewController::onDoneDidPress);
    navigationItem()->setRightBarButtonItem(item);
    doneBarButtonItem_ = item;
}

void KSMZWizardStepViewController::reportAction(const std::string& action) const {
    KSAnalytics::sharedInstance()->reportAction(action, analyticsState_);
}

void KSMZWizardStepViewController::callWizardDelegate(KSWizardNavigationCall call) const {
    auto owner = wizardDelegate();
    if (!owner || !owner->respondsToWizardNavigation(call)) return;
    switch (call) {
        case KSWizardNavigationCall::Back: owner->wizardNavigationBackDidPress(); break;
        case KSWizardNavigationCall::Next: owner->wizardNavigationNextDidPress(); break;
        case KSWizardNavigationCall::Cancel: owner->wizardNavigationCancelDidPress(); break;
        case KSWizardNavigationCall::Done: owner->wizardNavigationDoneDidPress(); break;
    }
}

void KSMZWizardStepViewController::onBackDidPress() { callWizardDelegate(KSWizardNavigationCall::Back); }

void KSMZWizardStepViewController::onCancelDidPress() {
    reportAction("Cancel");
    callWizardDelegate(KSWizardNavigationCall::Cancel);
}

void KSMZWizardStepViewController::onDoneDidPress() {
    reportAction("Done");
    callWizardDelegate(KSWizardNavigationCall::Done);
}

}  // namespace kestrune
