#pragma once
// The application object: what the whole app shares with the system. Begin/end ignoring interaction events
// (a counter: taps through the UI driver are refused while it is above 0), opening URLs, the idle timer,
// the became-active notification, and the general pasteboard.
//
//   auto& app = platform::Application::shared();
//   app.beginIgnoringInteractionEvents();   // around a transition
//   app.endIgnoringInteractionEvents();     // every begin needs one end
//   if (app.canOpenURL(platform::Application::kOpenSettingsURLString)) app.openURL("app-settings:");
//   platform::Pasteboard::general().setString("192.168.1.20");
//
// Traps:
// - Ignoring is a counter, not a flag: two begins need two ends. An end below 0 is ignored (and counted in
//   unbalancedEnds() so tests can catch it).
// - openURL() only records the URL (openedURLs()); nothing is opened. canOpenURL() answers true for the
//   settings URL and for http and https addresses.
// - postDidBecomeActive() posts kDidBecomeActiveNotification on the default NotificationCenter, synchronously.
// - Tests call resetForTesting() (the UI test fixture does) so one test's counter does not leak into the next.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Application {
public:
    static constexpr const char* kOpenSettingsURLString = "app-settings:";
    static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

    static Application& shared();

    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return ignoringCount_ > 0; }
    int ignoringCount() const { return ignoringCount_; }
    int unbalancedEnds() const { return unbalancedEnds_; }

    bool canOpenURL(const std::string& url) const;
    /// Records the URL when it can be opened; calls `completion` (when given) with the outcome, at once.
    void openURL(const std::string& url, std::function<void(bool)> completion = nullptr);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    /// What the system does when the app comes back to the foreground.
    void postDidBecomeActive();

    void resetForTesting();

private:
    int ignoringCount_ = 0;
    int unbalancedEnds_ = 0;
    bool idleTimerDisabled_ = false;
    std::vector<std::string> openedURLs_;
};

/// The general pasteboard: one text that "copy" puts there.
class Pasteboard {
public:
    static Pasteboard& general();
    const std::string& string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); }
    bool hasString() const { return !string_.empty(); }

private:
    std::string string_;
};

}  // namespace platform
