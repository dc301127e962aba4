/*
 * Makes one view fill a host: it places the view at the back of the host's subviews, then pins it
 * with two visual-format constraints.
 */
#include "ui/KSViewExtensions.h"

#include <map>
#include <string>

namespace kestrune {

void ks_embedIntoView(const std::shared_ptr<platform::View>& view, const std::shared_ptr<platform::View>& hostView) {
    if (!view || !hostView) return;
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The frame matches the host's bounds at once, before any constraint pass runs.
    view->setFrame(hostView->bounds());
    hostView->insertSubview(view, 0);
    const std::map<std::string, std::shared_ptr<platform::View>> views{{"view", view}};
    platform::LayoutConstraint::activate(platform::LayoutConstraint::withVisualFormat("V:|[view]|", views));
    platform::LayoutConstraint::activate(platform::LayoutConstraint::withVisualFormat("H:|[view]|", views));
}

}  // namespace kestrune
