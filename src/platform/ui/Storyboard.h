#pragma once
// Storyboards and nibs: where screens and views are made by name. Screen factories register a maker under
// (storyboard name, identifier) and a nib maker under a class name; code then instantiates by name, as it
// would load the platform's layout files. The same identifier may exist in two storyboards.
//
//   platform::Storyboard::registerMaker("Common", "container", [] { return std::make_shared<Container>(); });
//   platform::Storyboard::registerScreen<Container>("Common", "container");  // the same, shorter
//   auto storyboard = platform::Storyboard::named("Common");          // nullptr when nothing is registered
//   auto screen = storyboard->instantiateViewController("container");  // nullptr + report when missing
//   auto container = platform::Storyboard::instantiate<Container>(storyboard, "container");  // typed
//   platform::Nib::registerView("EmptyPlaceholderView", [] { return makePlaceholder(); });
//
// Traps:
// - Registering the same (storyboard, identifier) again replaces the maker.
// - A missing identifier is reported ("storyboard"); the platform would raise instead.
// - Registrations are process-wide; tests that register their own names should use names of their own.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class ViewController;
class View;

class Storyboard {
public:
    using Maker = std::function<std::shared_ptr<ViewController>()>;

    static void registerMaker(const std::string& storyboard, const std::string& identifier, Maker maker);
    /// Registers a maker that makes a new T under (storyboard, identifier).
    template <typename T>
    static void registerScreen(const std::string& storyboard, const std::string& identifier) {
        registerMaker(storyboard, identifier, [] { return std::make_shared<T>(); });
    }
    /// A new screen of `storyboard` as a T; nullptr when there is no storyboard, no such identifier or no T.
    template <typename T>
    static std::shared_ptr<T> instantiate(const std::shared_ptr<Storyboard>& storyboard,
                                          const std::string& identifier) {
        return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier))
                          : nullptr;
    }
    static bool hasMaker(const std::string& storyboard, const std::string& identifier);
    /// The storyboard, or nullptr (reported) when nothing was registered under that name.
    static std::shared_ptr<Storyboard> named(const std::string& name);

    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;

private:
    std::string name_;
};

class Nib {
public:
    using ViewMaker = std::function<std::shared_ptr<View>()>;
    using ViewControllerMaker = std::function<std::shared_ptr<ViewController>()>;

    static void registerView(const std::string& name, ViewMaker maker);
    static void registerViewController(const std::string& name, ViewControllerMaker maker);
    static bool hasNib(const std::string& name);
    /// The nib's first top-level view, or nullptr when there is no such nib (not reported: callers check).
    static std::shared_ptr<View> instantiateView(const std::string& name);
    /// The screen of the nib, or nullptr (reported as "nib").
    static std::shared_ptr<ViewController> instantiateViewController(const std::string& name);
};

}  // namespace platform
