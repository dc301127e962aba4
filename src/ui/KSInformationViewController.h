#pragma once
// Help and explanation: the information screen (a title, one plain or styled text, a Done item) shown by
// KSInformationViewCoordinator, and help links in the in-app web page shown by KSSafariCoordinator.
//
//   auto info = std::make_shared<KSInformationViewCoordinator>(presenter, "WPS", nullptr, "Press the button.",
//                                                              "DeviceList/Help");
//   info->finishFlow = [weakSelf, weakInfo] { ... };
//   info->start();   // pushed, or in its own KSNavigationController when the presenter is modal
//
//   auto web = std::make_shared<KSSafariCoordinator>("https://help.example.com", modalPresenter);
//   web->start();    // only http and https addresses are opened; any other shows nothing
//
// Traps: the information screen cannot be swiped away (its container has no swipe-back callback); Done
// hides it and calls finishFlow after the hide. The web page is closed by the platform's own Done, after
// which finishFlow (optional) is called.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/ViewController.h"
#include "ui/KSAttributedText.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSInformationViewControllerDatasource {
public:
    virtual ~KSInformationViewControllerDatasource() = default;
    virtual std::optional<std::string> informationViewControllerTitle() = 0;
    virtual KSAttributedText informationViewControllerAttributedText() = 0;
    virtual std::optional<std::string> informationViewControllerText() = 0;
};

class KSInformationViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSInformationViewController() { setDebugName("KSInformationViewController"); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }
    void onDoneDidPress();

    std::weak_ptr<KSInformationViewControllerDatasource> datasource;
    std::weak_ptr<KSWizardNavigationDelegate> delegate;
    std::shared_ptr<KSBarButtonItem> doneBarButtonItem() const { return doneItem_; }
    std::shared_ptr<platform::Label> textLabel() const { return textLabel_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::shared_ptr<KSBarButtonItem> doneItem_;
    std::weak_ptr<platform::Label> textLabel_;
};

class KSInformationViewCoordinator : public KSBaseCoordinator,
                                     public KSWizardNavigationDelegate,
                                     public KSInformationViewControllerDatasource {
public:
    KSInformationViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, std::optional<std::string> title,
                                 KSAttributedText attributedText, std::optional<std::string> text,
                                 std::optional<std::string> analyticsState)
        : viewPresenter(std::move(viewPresenter)), title(std::move(title)), attributedText(std::move(attributedText)),
          text(std::move(text)), analyticsState(std::move(analyticsState)) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Done;
    }
    void wizardNavigationDoneDidPress() override;
    std::optional<std::string> informationViewControllerTitle() override { return title; }
    KSAttributedText informationViewControllerAttributedText() override { return attributedText; }
    std::optional<std::string> informationViewControllerText() override { return text; }

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::optional<std::string> title;
    const KSAttributedText attributedText;
    const std::optional<std::string> text;
    const std::optional<std::string> analyticsState;
    /// Required; set by the parent before start.
    std::function<void()> finishFlow;
};

class KSSafariCoordinator : public KSBaseCoordinator, public platform::SafariViewControllerDelegate {
public:
    KSSafariCoordinator(std::string url, std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)), url(std::move(url)) {}

    /// Whether the address is one the web page opens: http or https (any case) with something after "//".
    static bool isWebAddress(const std::string& url);

    /// Shows the page through the presenter; an address that is not http or https shows nothing.
    void start() override;
    void safariViewControllerDidFinish(platform::SafariViewController& controller) override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::string url;
    /// Optional.
    std::function<void()> finishFlow;
};

}  // namespace kestrune
