#pragma once
// Views: the tree that screens build and that tests and the text renderer read. Nothing is drawn; a view
// holds its frame, hidden flag, tag, accessibility identifier, subviews, constraints and gesture recognisers,
// and what the phone keeps in the view's layer: corner radius, clipping, border width and colour.
//
//   auto root = platform::View::make(platform::Rect{0, 0, 375, 812});
//   auto label = std::make_shared<platform::Label>();
//   root->addSubview(label);
//   label->setAccessibilityIdentifier("title");
//   root->setNeedsLayout();          // the owning screen's viewDidLayoutSubviews runs on the next main-queue turn
//
// A view that is a screen's root view knows its screen (owningViewController()). Adding a child screen's
// root view under a visible screen's view sends the child will/did appear; removing it from its superview
// sends will/did disappear (see ViewController for the containment calls).
//
// Also here, small helpers that views carry: LayoutConstraint (named, with an active flag and a constant;
// no solver), GestureRecognizer and TapGestureRecognizer (fired by the UI driver), ScrollView (content size,
// offset, insets; observers of the content size) and StackView (arranged subviews).
//
// Layout: frames are not solved, but a scroll view's content size follows its content as on the platform.
// Every layout pass that reaches a scroll view (the pass of a screen that appears, or of any ancestor)
// sets its content size to its bounds' width and the fitting height of its content: subviews stacked
// top to bottom, each by fittingHeight(). A change of the content (a subview added or removed, shown or
// hidden, a label's text, a "height" constraint) asks the nearest enclosing scroll view for a pass on the
// next main-queue turn.
//
// Traps:
// - Views hold their subviews strongly and their superview weakly; make them with std::make_shared.
// - frame and bounds are plain numbers: screens set what they need; only content sizes are laid out.
// - Tables and collections are scroll views that keep their own content size (set it where it matters); in
//   the content of another scroll view they count by their frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class ViewController;
class View;

/// A constraint by name: only its identity, constant, multiplier and active flag matter here.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static std::shared_ptr<LayoutConstraint> make(std::string identifier, double constant = 0,
                                                  std::shared_ptr<View> firstItem = nullptr);
    /// Constraints for a visual format ("V:|[view]|"): one constraint per format, named after it, on the view
    /// that the format names.
    static std::vector<std::shared_ptr<LayoutConstraint>> withVisualFormat(
        const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views);
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    double constant() const { return constant_; }
    /// A change of a "height" constraint's constant changes its view's fitting height.
    void setConstant(double c);
    double multiplier() const { return multiplier_; }
    void setMultiplier(double m) { multiplier_ = m; }
    bool isActive() const { return active_; }
    /// Activating a constraint with a first item adds it to that view's constraints.
    void setActive(bool active);
    std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }

private:
    std::string identifier_;
    double constant_ = 0;
    double multiplier_ = 1;
    bool active_ = false;
    std::weak_ptr<View> firstItem_;
};

class GestureRecognizer;

/// Asked before a gesture begins (the navigation controller's interactive pop asks it).
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
};

class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    /// Held weakly.
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    /// Whether the gesture may begin: enabled and the delegate (when there is one) agrees.
    bool shouldBegin();

private:
    friend class View;
    bool enabled_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<View> view_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using Action = std::function<void(TapGestureRecognizer&)>;
    explicit TapGestureRecognizer(Action action = nullptr) : action_(std::move(action)) {}
    void setAction(Action action) { action_ = std::move(action); }
    /// What a tap on the view does: runs the action when the gesture may begin. Answers whether it ran.
    bool fire();

private:
    Action action_;
};

class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(Rect frame) : frame_(frame) {}
    virtual ~View() = default;
    static std::shared_ptr<View> make(Rect frame = {}) { return std::make_shared<View>(frame); }

    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    Rect bounds() const { return Rect{0, 0, frame_.size.width, frame_.size.height}; }
    void setBounds(Rect bounds) { frame_.size = bounds.size; }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool t) { translatesAutoresizing_ = t; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { clipsToBounds_ = c; }
    /// The border drawn along the (rounded) bounds, as the phone's view layer has it: no width and no colour
    /// until set.
    double layerBorderWidth() const { return layerBorderWidth_; }
    void setLayerBorderWidth(double width) { layerBorderWidth_ = width; }
    std::optional<Color> layerBorderColor() const { return layerBorderColor_; }
    void setLayerBorderColor(std::optional<Color> color) { layerBorderColor_ = color; }

    // --- the tree ---
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    /// Inserts at `index` (0 is behind every other subview); an index past the end appends.
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    bool isDescendantOf(const View& ancestor) const;
    /// The first view (this one included) with the tag, depth first.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);
    std::shared_ptr<View> viewWithAccessibilityIdentifier(const std::string& id);

    // --- constraints and gestures ---
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    std::shared_ptr<LayoutConstraint> constraintWithIdentifier(const std::string& id) const;
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);

    // --- layout ---
    /// Marks the view for layout; the pass runs on the next main-queue turn (once, however often it is asked).
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Runs a pending layout pass now: the owning screen's viewWillLayoutSubviews, layoutSubviews, then the
    /// subviews' pending passes, then the screen's viewDidLayoutSubviews.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return frame_.size; }
    void sizeToFit() { frame_.size = sizeThatFits(frame_.size); }
    /// The height the view takes at `width` in a scroll view's content: none when hidden; the constant of an
    /// active "height" constraint; else its own measure (fittingContentHeight).
    double fittingHeight(double width) const;
    /// Tells the nearest enclosing scroll view that its content changed size: it lays out on the next turn.
    void invalidateIntrinsicContentSize();
    EdgeInsets safeAreaInsets() const { return safeAreaInsets_; }
    /// Set by the window; a change tells the owning screen (viewSafeAreaInsetsDidChange) and asks for layout.
    void setSafeAreaInsets(EdgeInsets insets);

    /// The screen whose root view this is, if any.
    std::shared_ptr<ViewController> owningViewController() const { return owner_.lock(); }
    void setOwningViewController(const std::shared_ptr<ViewController>& vc) { owner_ = vc; }
    /// The nearest screen owning this view or one of its superviews.
    std::shared_ptr<ViewController> enclosingViewController() const;

protected:
    virtual void didAddSubview(const std::shared_ptr<View>&) {}
    /// The view's own measure: a plain view stacks its visible subviews (its frame's height without any);
    /// labels, buttons, image views and stacks measure their content.
    virtual double fittingContentHeight(double width) const;
    /// Whether every layout pass that reaches this view runs its layoutSubviews (asked for or not).
    virtual bool laysOutInEveryPass() const { return false; }
    /// Whether the view scrolls its own content: changes inside it stop there.
    virtual bool scrollsItsContent() const { return false; }

private:
    void attach(const std::shared_ptr<View>& view, std::size_t index);

    Rect frame_;
    bool hidden_ = false;
    double alpha_ = 1;
    std::int64_t tag_ = 0;
    std::string accessibilityIdentifier_;
    std::optional<Color> backgroundColor_;
    bool userInteractionEnabled_ = true;
    bool translatesAutoresizing_ = true;
    double cornerRadius_ = 0;
    bool clipsToBounds_ = false;
    double layerBorderWidth_ = 0;
    std::optional<Color> layerBorderColor_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    bool needsLayout_ = false;
    bool layoutScheduled_ = false;
    EdgeInsets safeAreaInsets_;
    std::weak_ptr<ViewController> owner_;
};

/// A view with scrollable content. Observers hear every change of the content size (the platform's
/// key-value observation of "contentSize").
class ScrollView : public View {
public:
    using Observer = std::function<void(ScrollView&)>;
    using ObserverToken = std::uint64_t;

    using View::View;
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return contentOffset_; }
    void setContentOffset(Point offset, bool animated = false) { contentOffset_ = offset; }
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
    /// The content inset plus what the platform adds for bars and the safe area (settable for tests).
    EdgeInsets adjustedContentInset() const { return adjustedContentInset_; }
    void setAdjustedContentInset(EdgeInsets insets) { adjustedContentInset_ = insets; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }

    ObserverToken addContentSizeObserver(Observer observer);
    void removeContentSizeObserver(ObserverToken token);

    /// Sets the content size from the content (see Layout above), telling observers when it changed.
    void layoutSubviews() override;

protected:
    /// A scroll view in other content takes its frame's height: it scrolls what does not fit.
    double fittingContentHeight(double width) const override { return frame().size.height; }
    bool laysOutInEveryPass() const override { return true; }
    bool scrollsItsContent() const override { return true; }

private:
    Size contentSize_;
    Point contentOffset_;
    EdgeInsets contentInset_;
    EdgeInsets adjustedContentInset_;
    bool scrollEnabled_ = true;
    ObserverToken lastToken_ = 0;
    std::vector<std::pair<ObserverToken, Observer>> observers_;
};

enum class LayoutAxis { Horizontal, Vertical };

/// A view that lines up its arranged subviews (they are its subviews too).
class StackView : public View {
public:
    using View::View;
    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(const std::shared_ptr<View>& view);
    /// Takes the view out of the arrangement only; it stays a subview until removed from its superview.
    void removeArrangedSubview(const std::shared_ptr<View>& view);
    LayoutAxis axis() const { return axis_; }
    void setAxis(LayoutAxis axis) { axis_ = axis; }
    double spacing() const { return spacing_; }
    void setSpacing(double s) { spacing_ = s; }

protected:
    /// Vertical: the arranged views' heights with the spacing between them; horizontal: the tallest.
    double fittingContentHeight(double width) const override;

private:
    std::vector<std::shared_ptr<View>> arranged_;
    LayoutAxis axis_ = LayoutAxis::Vertical;
    double spacing_ = 0;
};

}  // namespace platform
