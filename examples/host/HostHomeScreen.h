#pragma once
// The host app's own first screen, under which the library's flows are pushed: what the gateway supports, one
// button per thing the library offers, and the answers of the direct questions.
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
