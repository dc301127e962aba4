/*
 * Loads a view's content from a nib named after its dynamic class. `nibName` derives the name,
 * `loadNib` instantiates the nib, and `loadContent`, called once from `make`, embeds the result
 * edge to edge. Only after that does it let the subclass connect outlets.
 */
#include "ui/KSNibView.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeinfo>

#include "platform/ui/Storyboard.h"

namespace kestrune {

std::string KSNibView::nibName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Strips template arguments, then namespaces: "kestrune::Foo<int>" becomes "kestrune::Foo"
    // after the '<' cut, then "Foo" after everything up to the last "::" is erased.
    if (const auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::shared_ptr<platform::View> KSNibView::loadNib() const { return platform::Nib::instantiateView(nibName()); }

void KSNibView::loadContent() {
    // `loaded_` is set before loading, so a nib that failed to load is never tried again.
    if (loaded_) return;
    loaded_ = true;
    view_ = loadNib();
    if (!view_) return;
    view_->setBackgroundColor(backgroundColor());
    view_->setFrame(bounds());
    addSubview(view_);
    view_->setTranslatesAutoresizingMaskIntoConstraints(false);
    const std::map<std::string, std::shared_ptr<platform::View>> views{{"childView", view_}};
    platform::LayoutConstraint::activate(platform::LayoutConstraint::withVisualFormat("H:|[childView]|", views));
    platform::LayoutConstraint::activate(platform::LayoutConstraint::withVisualFormat("V:|[childView]|", views));
    connectOutlets(*view_);
}

}  // namespace kestrune
