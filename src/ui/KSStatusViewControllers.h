#pragma once
// The small status screens: activity (the animated spinner, a description and an optional Cancel button),
// progress (a text and a bar driven by simulated progress until the work is done) and success (a description
// and one action button). Features usually wrap them in an overlay and hide them when their work ends.
//
//   auto activity = KSCommonViewControllersFactory::activityViewController();
//   activity->setActivityDescription("Renaming...");
//   activity->setCancelHandler([weakSelf] { ... });       // without a handler there is no Cancel button
//
//   auto model = KSProgressViewModel::make("Installing", std::make_shared<KSProgressViewDataProvider>());
//   progressScreen->viewModel = model;                      // starts from 0 each time the screen will appear
//   model->fillProgress();                                  // the real work ended: a full bar
//
// Simulated progress: a repeating 1.0 s timer adds one second and reports seconds / 120, stopping at 120 s or
// once the progress reaches 0.8 (after 96 ticks), so the bar waits at 0.8 until fillProgress().
//
// Traps: the activity, progress and success screens skip an empty analytics state; the activity screen never
// hides itself on Cancel.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSActivityViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSActivityViewController() { setDebugName("KSActivityViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }

    std::optional<std::string> activityDescription() const { return activityDescription_; }
    void setActivityDescription(std::optional<std::string> description);
    double verticalOffsetFromCenter() const { return verticalOffsetFromCenter_; }
    void setVerticalOffsetFromCenter(double offset);
    const std::function<void()>& cancelHandler() const { return cancelHandler_; }
    void setCancelHandler(std::function<void()> handler);
    void onCancelButtonDidPress();

    std::shared_ptr<platform::Label> activityDescriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<platform::ImageView> activityImageView() const { return imageView_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> verticalCenterConstraint() const { return centerConstraint_; }
    std::shared_ptr<platform::LayoutConstraint> cancelButtonIsHiddenConstraint() const { return cancelHidden_; }
    std::shared_ptr<KSRoundCornersButton> cancelButton() const { return cancelButton_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::optional<std::string> activityDescription_;
    double verticalOffsetFromCenter_ = 0;
    std::function<void()> cancelHandler_;
    std::weak_ptr<platform::Label> descriptionLabel_;
    std::weak_ptr<platform::ImageView> imageView_;
    std::weak_ptr<KSRoundCornersButton> cancelButton_;
    std::shared_ptr<platform::LayoutConstraint> centerConstraint_;
    std::shared_ptr<platform::LayoutConstraint> cancelHidden_;
};

class KSProgressViewDataProviderProtocol {
public:
    virtual ~KSProgressViewDataProviderProtocol() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual float progress() const = 0;
    virtual std::function<void(float)> onUpdate() const = 0;
    virtual void setOnUpdate(std::function<void(float)> onUpdate) = 0;
};

class KSProgressViewDataProvider : public KSProgressViewDataProviderProtocol,
                                   public std::enable_shared_from_this<KSProgressViewDataProvider> {
public:
    static constexpr double kTickInterval = 1.0;
    static constexpr double kFullInterval = 120.0;
    static constexpr float kWaitingProgress = 0.8f;

    ~KSProgressViewDataProvider() override;
    void start() override;
    void stop() override;
    float progress() const override { return progress_; }
    void setProgress(float progress);
    std::function<void(float)> onUpdate() const override { return onUpdate_; }
    void setOnUpdate(std::function<void(float)> onUpdate) override { onUpdate_ = std::move(onUpdate); }
    void onTimer();

    double passedInterval() const { return passedInterval_; }
    const std::shared_ptr<platform::Timer>& progressTimer() const { return progressTimer_; }

private:
    float progress_ = 0;
    double passedInterval_ = 0;
    std::function<void(float)> onUpdate_;
    std::shared_ptr<platform::Timer> progressTimer_;
};

class KSProgressViewModel : public std::enable_shared_from_this<KSProgressViewModel> {
public:
    /// The only way to make one: the provider's updates reach the model through a weak reference, which
    /// needs the model owned already.
    static std::shared_ptr<KSProgressViewModel> make(std::string text,
                                                     std::shared_ptr<KSProgressViewDataProviderProtocol> provider);

private:
    struct MakeKey {
        explicit MakeKey() = default;
    };

public:
    /// For make() only (the key cannot be named outside this class).
    KSProgressViewModel(MakeKey, std::string text, std::shared_ptr<KSProgressViewDataProviderProtocol> provider)
        : text(std::move(text)), progressProvider(std::move(provider)) {}
    KSProgressViewModel(const KSProgressViewModel&) = delete;
    KSProgressViewModel& operator=(const KSProgressViewModel&) = delete;

    void startUpdatingProgress();
    void stopUpdatingProgress();
    void fillProgress();

    const std::string text;
    const std::shared_ptr<KSProgressViewDataProviderProtocol> progressProvider;
    float progress = 0;
    /// Takes "animated"; set before the progress starts (the progress screen sets it when it loads).
    std::function<void(bool)> onProgressDidChange;

private:
    void changed(bool animated) {
        if (!onProgressDidChange) return;
        auto callback = onProgressDidChange;
        callback(animated);
    }
};

class KSProgressViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSProgressViewController() { setDebugName("KSProgressViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }

    std::shared_ptr<KSProgressViewModel> viewModel;
    std::shared_ptr<platform::Label> textLabel() const { return textLabel_.lock(); }
    std::shared_ptr<platform::ProgressView> progressView() const { return progressView_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::weak_ptr<platform::Label> textLabel_;
    std::weak_ptr<platform::ProgressView> progressView_;
};

class KSSuccessViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSSuccessViewController() { setDebugName("KSSuccessViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }

    std::optional<std::string> successDescription() const { return successDescription_; }
    void setSuccessDescription(std::optional<std::string> text);
    std::optional<std::string> actionButtonTitle() const { return actionButtonTitle_; }
    void setActionButtonTitle(std::optional<std::string> title);
    void onActionButtonDidPress();

    /// Required.
    std::function<void()> actionHandler;
    std::shared_ptr<platform::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> actionButton() const { return actionButton_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::optional<std::string> successDescription_;
    std::optional<std::string> actionButtonTitle_;
    std::weak_ptr<platform::Label> descriptionLabel_;
    std::weak_ptr<KSRoundCornersButton> actionButton_;
};

}  // namespace kestrune
