#pragma once
// The host app's own first screen, under which the library's flows are pushed: what the gateway supports, one
// button per thing the library offers, and the answers of the direct questions.
//
// A button whose action the gateway does not support says so after its title ("Device list (not supported)")
// and still takes a tap, so that its action can say why it does nothing; its title alone stays its name (its
// accessibility id), so "tap Device list" reaches it either way. Whether each action is supported is asked each
// time the screen is built (setInfoLines, setActions).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {
class Label;
class StackView;
}  // namespace platform

namespace kestrune::host {

class HostHomeScreen : public platform::ViewController {
public:
    struct Action {
        std::string title;
        std::function<void()> run;
        /// Whether the gateway supports it now; null: always.
        std::function<bool()> supported = nullptr;
    };

    HostHomeScreen();

    /// Texts above the buttons (framework version, gateway, support answers).
    void setInfoLines(std::vector<std::string> lines);
    void setActions(std::vector<Action> actions);
    /// Texts below the buttons: the last answer of a direct question.
    void setResultLines(std::vector<std::string> lines);

protected:
    void viewDidLoad() override;

private:
    void rebuild();

    std::vector<std::string> info_;
    std::vector<Action> actions_;
    std::vector<std::string> results_;
};

}  // namespace kestrune::host
