#include "platform/ui/SafariViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"

namespace platform {

std::shared_ptr<SafariViewController> SafariViewController::make(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        UIReport::record("webPage", "The in-app web page opens only http and https addresses, not " + url);
        return nullptr;
    }
    auto page = std::make_shared<SafariViewController>(url);
    std::weak_ptr<SafariViewController> weak = page;
    page->done_ = BarButtonItem::make("Done", [weak](BarButtonItem&) {
        if (auto self = weak.lock()) self->userDone();
    });
    page->navigationItem()->setLeftBarButtonItem(page->done_);
    page->setTitle(url);
    return page;
}

void SafariViewController::loadView() {
    auto root = View::make(Window::key().bounds());
    auto label = std::make_shared<Label>();
    label->setText("Web page: " + url_);
    label->setAccessibilityIdentifier("webPageAddress");
    root->addSubview(label);
    setView(root);
}

void SafariViewController::userDone() {
    std::weak_ptr<SafariViewController> weak = std::static_pointer_cast<SafariViewController>(shared_from_this());
    dismiss(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->safariViewControllerDidFinish(*self);
    });
}

}  // namespace platform
