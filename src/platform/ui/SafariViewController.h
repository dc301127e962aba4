#pragma once
// The in-app web page: holds its address, is presented modally, and its Done button (a left bar item
// "Done") dismisses it and then tells its delegate. No page is loaded.
//
//   auto page = platform::SafariViewController::make("https://help.example.com/extender");
//   page->setDelegate(coordinator);                 // held weakly
//   screen->present(page, true);
//   // user taps Done -> dismissed (animated), then delegate->safariViewControllerDidFinish(*page)
//
// Trap: make() answers nullptr for an address that is not http or https (reported as "webPage"), where the
// platform would raise.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform {

class SafariViewController;

class SafariViewControllerDelegate {
public:
    virtual ~SafariViewControllerDelegate() = default;
    virtual void safariViewControllerDidFinish(SafariViewController&) {}
};

class SafariViewController : public ViewController {
public:
    static std::shared_ptr<SafariViewController> make(const std::string& url);
    explicit SafariViewController(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    std::shared_ptr<SafariViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SafariViewControllerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<BarButtonItem> doneItem() const { return done_; }

    void loadView() override;

    /// What the Done button does.
    void userDone();

private:
    std::string url_;
    std::weak_ptr<SafariViewControllerDelegate> delegate_;
    std::shared_ptr<BarButtonItem> done_;
};

}  // namespace platform
