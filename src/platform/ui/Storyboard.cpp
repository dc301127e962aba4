#include "platform/ui/Storyboard.h"

#include <map>
#include <utility>

#include "platform/ui/UIReport.h"
#include "platform/ui/ViewController.h"

namespace platform {
namespace {
std::map<std::pair<std::string, std::string>, Storyboard::Maker>& makers() {
    static std::map<std::pair<std::string, std::string>, Storyboard::Maker> m;
    return m;
}
std::map<std::string, Nib::ViewMaker>& viewNibs() {
    static std::map<std::string, Nib::ViewMaker> m;
    return m;
}
std::map<std::string, Nib::ViewControllerMaker>& controllerNibs() {
    static std::map<std::string, Nib::ViewControllerMaker> m;
    return m;
}
}  // namespace

void Storyboard::registerMaker(const std::string& storyboard, const std::string& identifier, Maker maker) {
    makers()[{storyboard, identifier}] = std::move(maker);
}

bool Storyboard::hasMaker(const std::string& storyboard, const std::string& identifier) {
    return makers().count({storyboard, identifier}) > 0;
}

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
    for (const auto& [key, maker] : makers())
        if (key.first == name) return std::make_shared<Storyboard>(name);
    UIReport::record("storyboard", "Could not find a storyboard named " + name);
    return nullptr;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    auto it = makers().find({name_, identifier});
    std::shared_ptr<ViewController> vc = it != makers().end() && it->second ? it->second() : nullptr;
    if (!vc) UIReport::record("storyboard", "Storyboard " + name_ + " has no screen with identifier " + identifier);
    return vc;
}

void Nib::registerView(const std::string& name, ViewMaker maker) { viewNibs()[name] = std::move(maker); }

void Nib::registerViewController(const std::string& name, ViewControllerMaker maker) {
    controllerNibs()[name] = std::move(maker);
}

bool Nib::hasNib(const std::string& name) { return viewNibs().count(name) || controllerNibs().count(name); }

std::shared_ptr<View> Nib::instantiateView(const std::string& name) {
    auto it = viewNibs().find(name);
    return it != viewNibs().end() && it->second ? it->second() : nullptr;
}

std::shared_ptr<ViewController> Nib::instantiateViewController(const std::string& name) {
    auto it = controllerNibs().find(name);
    std::shared_ptr<ViewController> vc = it != controllerNibs().end() && it->second ? it->second() : nullptr;
    if (!vc) UIReport::record("nib", "Could not load the nib named " + name);
    return vc;
}

}  // namespace platform
