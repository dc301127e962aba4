#include "ui/KSStatusViewControllers.h"

#include "support/KSAnalytics.h"
#include "support/KSText.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImageHelpers.h"

namespace kestrune {

namespace {
void reportIfNotEmpty(const std::optional<std::string>& state,
                      KSCallSite site = KSCallSite::current()) {
    if (ks_isNotEmpty(state)) KSAnalytics::sharedInstance()->reportState(state, site);
}
}  // namespace

// --- activity ---

void KSActivityViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto image = std::make_shared<platform::ImageView>();
    auto label = std::make_shared<platform::Label>();
    auto cancel = std::make_shared<KSRoundCornersButton>(platform::ButtonType::Custom);
    image->setAccessibilityIdentifier("activityImage");
    label->setAccessibilityIdentifier("activityDescription");
    label->setNumberOfLines(0);
    cancel->setAccessibilityIdentifier("cancel");
    cancel->setBounds(platform::Rect{0, 0, 200, 48});
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    cancel->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = std::dynamic_pointer_cast<KSActivityViewController>(weakSelf.lock())) self->onCancelButtonDidPress();
    });
    root->addSubview(image);
    root->addSubview(label);
    root->addSubview(cancel);
    centerConstraint_ = platform::LayoutConstraint::make("verticalCenter", 0, image);
    centerConstraint_->setActive(true);
    cancelHidden_ = platform::LayoutConstraint::make("cancelButtonIsHidden", 0, cancel);
    imageView_ = image;
    descriptionLabel_ = label;
    cancelButton_ = cancel;
    setView(root);
}

void KSActivityViewController::viewDidLoad() {
    if (auto label = activityDescriptionLabel()) label->setText(activityDescription_);
    if (auto cancel = cancelButton()) {
        cancel->setTitle(KSCommonViewControllersFactory::localizedString("txtCancel"), platform::kControlStateNormal);
        KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *cancel);
    }
    if (auto image = activityImageView()) {
        // The spinner ships in the image catalogue under "loader"; a plain resource file of that name wins.
        auto& bundle = KSCommonViewControllersFactory::bundle();
        auto path = bundle.pathForResource("loader", "gif");
        if (!path) path = bundle.imagePath("loader");
        image->setImage(path ? animatedImageWithAnimatedGIFURL(*path) : nullptr);
        if (image->image()) image->startAnimating();
    }
}

void KSActivityViewController::viewDidLayoutSubviews() {
    if (centerConstraint_) centerConstraint_->setConstant(verticalOffsetFromCenter_);
    const bool noCancel = !cancelHandler_;
    if (cancelHidden_) cancelHidden_->setActive(noCancel);
    // The collapsed button is gone from the screen, as its zero height makes it on the platform.
    if (auto cancel = cancelButton()) cancel->setHidden(noCancel);
}

void KSActivityViewController::viewDidAppear(bool) { reportIfNotEmpty(analyticsState_); }

void KSActivityViewController::setActivityDescription(std::optional<std::string> description) {
    activityDescription_ = std::move(description);
    if (auto label = activityDescriptionLabel()) label->setText(activityDescription_);
}

void KSActivityViewController::setVerticalOffsetFromCenter(double offset) {
    verticalOffsetFromCenter_ = offset;
    if (centerConstraint_) centerConstraint_->setConstant(offset);
}

void KSActivityViewController::setCancelHandler(std::function<void()> handler) {
    cancelHandler_ = std::move(handler);
    if (auto root = viewIfLoaded()) root->setNeedsLayout();
}

void KSActivityViewController::onCancelButtonDidPress() {
    if (ks_isNotEmpty(analyticsState_)) KSAnalytics::sharedInstance()->reportAction("Cancel", analyticsState_);
    if (cancelHandler_) {
        auto handler = cancelHandler_;
        handler();
    }
}

// --- progress source ---

KSProgressViewDataProvider::~KSProgressViewDataProvider() {
    if (progressTimer_) progressTimer_->invalidate();
}

void KSProgressViewDataProvider::start() {
    stop();
    passedInterval_ = 0;
    // The timer keeps the provider alive until it is stopped, as the platform's target does.
    auto strongSelf = shared_from_this();
    progressTimer_ = platform::Timer::scheduledTimer(kTickInterval, true, [strongSelf](platform::Timer&) {
        strongSelf->onTimer();
    });
}

void KSProgressViewDataProvider::stop() {
    auto timer = std::move(progressTimer_);
    progressTimer_ = nullptr;
    if (timer) timer->invalidate();
}

void KSProgressViewDataProvider::setProgress(float progress) {
    progress_ = progress;
    if (onUpdate_) {
        auto update = onUpdate_;
        update(progress);
    }
}

void KSProgressViewDataProvider::onTimer() {
    passedInterval_ += kTickInterval;
    if (passedInterval_ >= kFullInterval) {
        passedInterval_ = kFullInterval;
        stop();
    }
    setProgress(static_cast<float>(passedInterval_ / kFullInterval));
    if (progress_ >= kWaitingProgress) stop();
}

// --- progress model ---

std::shared_ptr<KSProgressViewModel> KSProgressViewModel::make(
    std::string text, std::shared_ptr<KSProgressViewDataProviderProtocol> provider) {
    auto model = std::make_shared<KSProgressViewModel>(MakeKey{}, std::move(text), std::move(provider));
    std::weak_ptr<KSProgressViewModel> weakModel = model;
    if (model->progressProvider) {
        model->progressProvider->setOnUpdate([weakModel](float progress) {
            auto self = weakModel.lock();
            if (!self) return;
            self->progress = progress;
            self->changed(true);
        });
    }
    return model;
}

void KSProgressViewModel::startUpdatingProgress() {
    progress = 0;
    changed(false);
    if (progressProvider) progressProvider->start();
}

void KSProgressViewModel::stopUpdatingProgress() {
    if (progressProvider) progressProvider->stop();
}

void KSProgressViewModel::fillProgress() {
    if (progressProvider) progressProvider->stop();
    progress = 1.0f;
    changed(true);
}

// --- progress screen ---

void KSProgressViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto label = std::make_shared<platform::Label>();
    auto bar = std::make_shared<platform::ProgressView>();
    label->setAccessibilityIdentifier("progressText");
    label->setNumberOfLines(0);
    bar->setAccessibilityIdentifier("progress");
    root->addSubview(label);
    root->addSubview(bar);
    textLabel_ = label;
    progressView_ = bar;
    setView(root);
}

void KSProgressViewController::viewDidLoad() {
    if (!viewModel) return;
    if (auto label = textLabel()) label->setText(viewModel->text);
    if (auto bar = progressView()) bar->setProgress(viewModel->progress, false);
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    viewModel->onProgressDidChange = [weakSelf](bool animated) {
        auto self = std::dynamic_pointer_cast<KSProgressViewController>(weakSelf.lock());
        if (!self || !self->viewModel) return;
        if (auto bar = self->progressView()) bar->setProgress(self->viewModel->progress, animated);
    };
}

void KSProgressViewController::viewWillAppear(bool) {
    if (viewModel) viewModel->startUpdatingProgress();
}

void KSProgressViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->stopUpdatingProgress();
}

void KSProgressViewController::viewDidAppear(bool) { reportIfNotEmpty(analyticsState_); }

// --- success ---

void KSSuccessViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
    auto label = std::make_shared<platform::Label>();
    auto button = std::make_shared<KSRoundCornersButton>(platform::ButtonType::Custom);
    label->setAccessibilityIdentifier("successDescription");
    label->setNumberOfLines(0);
    button->setAccessibilityIdentifier("successAction");
    button->setBounds(platform::Rect{0, 0, 200, 48});
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    button->addAction(platform::ControlEvent::TouchUpInside, [weakSelf](platform::Control&) {
        if (auto self = std::dynamic_pointer_cast<KSSuccessViewController>(weakSelf.lock())) self->onActionButtonDidPress();
    });
    root->addSubview(label);
    root->addSubview(button);
    descriptionLabel_ = label;
    actionButton_ = button;
    setView(root);
}

void KSSuccessViewController::viewDidLoad() {
    if (auto label = descriptionLabel()) label->setText(successDescription_);
    if (auto button = actionButton()) {
        button->setTitle(actionButtonTitle_, platform::kControlStateNormal);
        button->applyStyle(KSButtonStylePrimary);
    }
}

void KSSuccessViewController::viewDidAppear(bool) { reportIfNotEmpty(analyticsState_); }

void KSSuccessViewController::setSuccessDescription(std::optional<std::string> text) {
    successDescription_ = std::move(text);
    if (auto label = descriptionLabel()) label->setText(successDescription_);
}

void KSSuccessViewController::setActionButtonTitle(std::optional<std::string> title) {
    actionButtonTitle_ = std::move(title);
    if (auto button = actionButton()) button->setTitle(actionButtonTitle_, platform::kControlStateNormal);
}

void KSSuccessViewController::onActionButtonDidPress() {
    if (!actionHandler) return;
    auto handler = actionHandler;
    handler();
}

}  // namespace kestrune
