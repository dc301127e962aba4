#pragma once
// A base class for views whose content comes from their own nib: the nib is named after the view's dynamic
// class (without namespace), so each subclass has its own. The nib's first top-level view becomes `view()`,
// takes this view's background colour and is pinned to all four edges ("H:|[childView]|", "V:|[childView]|").
//
//   class KSWifiHintView : public KSNibView {                 // nib "KSWifiHintView"
//   public:
//       using KSNibView::KSNibView;
//   protected:
//       void connectOutlets(platform::View& content) override { hint_ = find<platform::Label>(content, "hint"); }
//   };
//   auto hint = KSNibView::make<KSWifiHintView>(platform::Rect{0, 0, 320, 80});
//
// Traps:
// - Make these views with KSNibView::make(): loading needs the view to be owned already, so a view made with
//   std::make_shared alone stays empty.
// - Without a nib of that name there is no `view()` and the view shows nothing of its own (not reported).
// - connectOutlets runs only when a nib was loaded, once, after the content was added.
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/View.h"

namespace kestrune {

class KSNibView : public platform::View {
public:
    template <typename T = KSNibView, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto nibView = std::make_shared<T>(std::forward<Args>(args)...);
        nibView->loadContent();
        return nibView;
    }

    using platform::View::View;

    /// The content loaded from the nib, or nullptr.
    const std::shared_ptr<platform::View>& view() const { return view_; }
    /// The name of this view's nib: its dynamic class name without namespace.
    std::string nibName() const;
    /// A new instance of the nib's first top-level view, or nullptr when there is no such nib.
    std::shared_ptr<platform::View> loadNib() const;

protected:
    /// Connects the nib's outlets to this view (find them in `content` by accessibility identifier).
    virtual void connectOutlets(platform::View& content) {}

    template <typename V>
    static std::shared_ptr<V> find(platform::View& content, const std::string& identifier) {
        return std::dynamic_pointer_cast<V>(content.viewWithAccessibilityIdentifier(identifier));
    }

private:
    void loadContent();

    std::shared_ptr<platform::View> view_;
    bool loaded_ = false;
};

}  // namespace kestrune
