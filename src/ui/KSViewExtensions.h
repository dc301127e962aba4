#pragma once
// Helpers on views: embed a view so it fills a host view, and find a view of a class in a tree.
//
//   ks_embedIntoView(*child->view(), host);                          // behind the host's other subviews
//   auto field = ks_findViewOfType<platform::TextField>(bar->subviews());
//
// Trap: ks_findViewOfType looks at the given views and their subviews, depth first in pre-order, and answers
// the first match; the class is a template argument, so only View classes can be asked for.
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/ui/View.h"

namespace kestrune {

/// Switches `view` to constraint layout, gives it the host's bounds, inserts it at index 0 of the host and
/// pins it to the host's four edges ("V:|[view]|", "H:|[view]|").
void ks_embedIntoView(const std::shared_ptr<platform::View>& view, const std::shared_ptr<platform::View>& hostView);

template <typename T>
std::shared_ptr<T> ks_findViewOfType(const std::vector<std::shared_ptr<platform::View>>& views) {
    static_assert(std::is_base_of_v<platform::View, T>, "ks_findViewOfType looks for views only");
    for (const auto& view : views) {
        if (!view) continue;
        if (auto match = std::dynamic_pointer_cast<T>(view)) return match;
        if (auto inner = ks_findViewOfType<T>(view->subviews())) return inner;
    }
    return nullptr;
}

}  // namespace kestrune
