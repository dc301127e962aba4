#pragma once
// A button of the navigation bar. Items are shared by reference: a screen that copies another screen's
// items into its own navigation item shows the very same objects, so a title or enabled change made through
// either is seen in both.
//
//   auto done = platform::BarButtonItem::make("Done", [weakSelf](platform::BarButtonItem&) { ... });
//   vc->navigationItem()->setRightBarButtonItem(done);
//   container->navigationItem()->setRightBarButtonItems(vc->navigationItem()->rightBarButtonItems());
//   done->setEnabled(false);             // both screens now show a disabled Done
//
// A tap (performTap(), what the UI driver calls) does nothing while the item is disabled; when the item has
// a custom view that is a Button, the tap goes to that button's touch-up-inside actions, else to `action`.
// Title, image and enabled are virtual so that an item subclass can route them to its custom button.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform {

class Image;
class View;

enum class BarButtonItemStyle { Plain, Done };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::optional<std::string> title, Action action) : title_(std::move(title)), action_(std::move(action)) {}
    virtual ~BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> make(std::optional<std::string> title, Action action = nullptr) {
        return std::make_shared<BarButtonItem>(std::move(title), std::move(action));
    }

    virtual std::optional<std::string> title() const { return title_; }
    virtual void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    virtual std::shared_ptr<Image> image() const { return image_; }
    virtual void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }

    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

    /// A tap on the item; answers whether anything was triggered.
    bool performTap();
    /// What the bar shows: the title, else the custom button's title, else the image's description.
    std::string displayTitle() const;

private:
    std::optional<std::string> title_;
    std::shared_ptr<Image> image_;
    bool enabled_ = true;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::int64_t tag_ = 0;
    std::string accessibilityIdentifier_;
    std::optional<Color> tintColor_;
    std::shared_ptr<View> customView_;
    Action action_;
};

/// What a screen shows in the navigation bar while it is on top: title and bar button items.
class NavigationItem {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const Items& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(Items items, bool animated = false) { left_ = std::move(items); }
    const Items& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(Items items, bool animated = false) { right_ = std::move(items); }
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    /// The item the next screen's back button shows (its title replaces "Back").
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false) { hidesBackButton_ = hides; }
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool s) { supplementBack_ = s; }
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }

private:
    std::optional<std::string> title_;
    Items left_;
    Items right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    bool supplementBack_ = false;
    std::shared_ptr<View> titleView_;
};

}  // namespace platform
