/*
 * Drives the rename screen: loadView builds a text field and a hidden warning container, and
 * viewDidLoad fills them from the view model and wires Cancel, Done, Return and each edit. Every
 * edit and every Done press runs the same rule check through the view model. The result decides
 * whether the warning shows, whether the text takes the error color, or whether the model is told
 * to change or cancel. shouldShowWrongCharacterWarning_ is the shared state that lets a
 * bad-character warning appear only after Done was pressed with such a name.
 */
#include "flows/rename/KSRenameViewController.h"

#include "support/KSAnalytics.h"

namespace kestrune {

const platform::Color KSRenameViewController::kNormalTextColor{0.2, 0.2, 0.2, 1.0};
const platform::Color KSRenameViewController::kErrorTextColor{255.0 / 255.0, 139.0 / 255.0, 46.0 / 255.0, 1.0};

void KSRenameViewController::loadView() {
    auto root = platform::View::make();
    nameTextField_ = std::make_shared<platform::TextField>();
    nameTextField_->setAccessibilityIdentifier(kNameFieldId);
    nameTextField_->setClearButtonMode(platform::TextFieldViewMode::WhileEditing);
    root->addSubview(nameTextField_);
    warningContainerView_ = platform::View::make();
    warningLabel_ = std::make_shared<platform::Label>();
    // With setNumberOfLines(0) a long localized warning wraps instead of being cut. The container
    // starts hidden, and only showWarningForResult reveals it.
    warningLabel_->setNumberOfLines(0);
    warningContainerView_->addSubview(warningLabel_);
    warningContainerView_->setHidden(true);
    root->addSubview(warningContainerView_);
    setView(root);
}

void KSRenameViewController::viewDidLoad() {
    // The bar item and edit actions capture only a weak pointer, so the controls do not keep the
    // controller alive, and a press after the controller is gone does nothing.
    std::weak_ptr<KSRenameViewController> weakSelf =
        std::static_pointer_cast<KSRenameViewController>(shared_from_this());
    auto cancel = KSBarButtonItem::make();
    auto done = KSBarButtonItem::make();
    // Without a view model the items get no titles and the field stays empty. editingChanged and
    // Done then return early.
    if (viewModel) {
        setTitle(viewModel->viewControllerTitle());
        cancel->setTitle(viewModel->cancelTitle());
        done->setTitle(viewModel->doneTitle());
        nameTextField_->setText(viewModel->name);
        nameTextField_->setPlaceholder(viewModel->name);
    }
    cancel->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->onCancelDidPress();
    });
    done->setAction([weakSelf](platform::BarButtonItem&) {
        if (auto self = weakSelf.lock()) self->onDoneDidPress();
    });
    navigationItem()->setLeftBarButtonItem(cancel);
    navigationItem()->setRightBarButtonItem(done);
    cancelItem_ = cancel;
    // These are kept only as weak references, so the accessors return null once nothing else holds
    // the items.
    doneItem_ = done;
    nameTextField_->setTextColor(kNormalTextColor);
    nameTextField_->setDelegate(std::static_pointer_cast<KSRenameViewController>(shared_from_this()));
    nameTextField_->addAction(platform::ControlEvent::EditingChanged, [weakSelf](platform::Control&) {
        if (auto self = weakSelf.lock()) self->editingChanged();
    });
    // The check runs once on the starting text, so the warning state matches it before any typing.
    editingChanged();
}

void KSRenameViewController::viewDidAppear(bool) {
    // The screen state is reported only when one was set and is not empty. The field then takes
    // focus so typing can start at once.
    if (analyticsState_ && !analyticsState_->empty()) KSAnalytics::sharedInstance()->reportState(analyticsState_);
    nameTextField_->becomeFirstResponder();
}

void KSRenameViewController::reportAction(const char* action) const {
    KSAnalytics::sharedInstance()->reportAction(action, analyticsState_);
}

void KSRenameViewController::editingChanged() {
    if (!viewModel) return;
    const auto result = viewModel->checkRulesForName(nameTextField_->text());
    // Too long shows at once. Invalid characters show only once Done has flagged them. Any other
    // result (valid, empty, unchanged) clears the flag, so after "2nd" is fixed a later bad
    // character stays silent until the next Done.
    switch (result) {
        case KSRenameCheckResultTooLong:
            showWarningForResult(result);
            break;
        case KSRenameCheckResultInvalidCharacters:
            if (shouldShowWrongCharacterWarning_) showWarningForResult(result);
            else hideWarning();
            break;
        default:
            shouldShowWrongCharacterWarning_ = false;
            hideWarning();
            break;
    }
}

void KSRenameViewController::onDoneDidPress() {
    // isChangeInProgress stays true from the activity request until the delegate hears the result,
    // so a second Done in that time is dropped before it is even reported.
    if (!viewModel || viewModel->isChangeInProgress()) return;  // one change at a time
    reportAction("Done");
    const auto text = nameTextField_->text();
    const auto result = viewModel->checkRulesForName(text);
    switch (result) {
        case KSRenameCheckResultValid:
            nameTextField_->resignFirstResponder();
            viewModel->changeNameTo(text);
            break;
        // Empty or unchanged means nothing to do: the step is cancelled through the model like
        // Cancel, but no Cancel action is reported.
        case KSRenameCheckResultEmpty:
        case KSRenameCheckResultUnchanged:
            nameTextField_->resignFirstResponder();
            viewModel->cancelDidPress();
            break;
        case KSRenameCheckResultTooLong:
            showWarningForResult(result);
            break;
        // Every remaining result is treated as a bad character. The flag is set so that later
        // edits keep showing the warning while the bad character stays.
        default:
            shouldShowWrongCharacterWarning_ = true;
            showWarningForResult(KSRenameCheckResultInvalidCharacters);
            break;
    }
}

void KSRenameViewController::onCancelDidPress() {
    // Ignored while a change runs, like Done, so Cancel cannot end the step under the activity
    // overlay.
    if (viewModel && viewModel->isChangeInProgress()) return;
    reportAction("Cancel");
    if (viewModel) viewModel->cancelDidPress();
}

bool KSRenameViewController::textFieldShouldClear(platform::TextField&) {
    reportAction("ClearInput");
    return true;
}

// Return acts as Done. Returning false keeps the field from its default Return handling.
bool KSRenameViewController::textFieldShouldReturn(platform::TextField&) {
    onDoneDidPress();
    return false;
}

// warningTextForCheckResult gives nullopt for every result except too long and invalid characters.
// Only those two reach this method from the shown callers.
void KSRenameViewController::showWarningForResult(KSRenameCheckResult result) {
    warningLabel_->setText(KSRenameViewModel::warningTextForCheckResult(result));
    warningContainerView_->setHidden(false);
    nameTextField_->setTextColor(kErrorTextColor);
}

void KSRenameViewController::hideWarning() {
    warningContainerView_->setHidden(true);
    nameTextField_->setTextColor(kNormalTextColor);
}

}  // namespace kestrune
