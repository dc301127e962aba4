#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform {

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::beginIgnoringInteractionEvents() { ++ignoringCount_; }

void Application::endIgnoringInteractionEvents() {
    if (ignoringCount_ == 0) {
        ++unbalancedEnds_;
        return;
    }
    --ignoringCount_;
}

bool Application::canOpenURL(const std::string& url) const {
    if (url.rfind(kOpenSettingsURLString, 0) == 0) return true;
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void Application::openURL(const std::string& url, std::function<void(bool)> completion) {
    const bool ok = canOpenURL(url);
    if (ok) openedURLs_.push_back(url);
    if (completion) completion(ok);
}

void Application::postDidBecomeActive() {
    NotificationCenter::defaultCenter().post(kDidBecomeActiveNotification, this);
}

void Application::resetForTesting() {
    ignoringCount_ = 0;
    unbalancedEnds_ = 0;
    idleTimerDisabled_ = false;
    openedURLs_.clear();
    Pasteboard::general().setString("");
}

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

}  // namespace platform
