/*
 * Builds the headless view tree: views hold their subviews strongly and their superview weakly,
 * and adding or removing a view owned by a child screen drives that screen's appearance
 * transitions. A size change travels up through invalidateIntrinsicContentSize to the nearest
 * scrolling ancestor, which asks for layout only if it lays out in every pass. setNeedsLayout
 * merges requests into one main-queue task that runs layoutIfNeeded down the tree, wrapping a
 * pending layout in the owning screen's will/did layout calls. Heights come from fittingHeight: an
 * active "height" constraint wins, else the subviews' sum, or for a stack view its shown arranged
 * views.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ViewController.h"

namespace platform {

// --- LayoutConstraint ---

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(std::string identifier, double constant,
                                                         std::shared_ptr<View> firstItem) {
    auto c = std::make_shared<LayoutConstraint>();
    c->identifier_ = std::move(identifier);
    c->constant_ = constant;
    c->firstItem_ = firstItem;
    return c;
}

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::withVisualFormat(
    const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views) {
    // The matching key that comes last in the map's key order becomes the first item, the whole
    // format is the identifier, and the constant is 0. For "H:|[label]|" with views {icon, label},
    // the item is label.
    std::shared_ptr<View> item;
    for (const auto& [key, view] : views)
        if (format.find("[" + key + "]") != std::string::npos) item = view;
    return {make(format, 0, item)};
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(false);
}

void LayoutConstraint::setConstant(double c) {
    // Setting an equal constant returns early, so it triggers no layout.
    if (constant_ == c) return;
    constant_ = c;
    if (auto view = firstItem_.lock()) view->invalidateIntrinsicContentSize();
}

void LayoutConstraint::setActive(bool active) {
    // Activating always re-registers with the view, where duplicates are ignored, but layout is
    // invalidated only on a real change. Deactivating leaves the constraint in the view's list,
    // where fittingHeight skips it because it checks isActive.
    const bool changed = active_ != active;
    active_ = active;
    auto view = firstItem_.lock();
    if (active && view) view->addConstraint(shared_from_this());
    if (changed && view) view->invalidateIntrinsicContentSize();
}

// --- gestures ---

bool GestureRecognizer::shouldBegin() {
    // A disabled recogniser never begins, whatever its delegate says; with no delegate, or one
    // that is gone, it begins.
    if (!enabled_) return false;
    if (auto d = delegate_.lock()) return d->gestureRecognizerShouldBegin(*this);
    return true;
}

bool TapGestureRecognizer::fire() {
    if (!shouldBegin() || !action_) return false;
    // The action is copied before the call, so it stays alive even if it replaces action_ while
    // running.
    auto action = action_;
    action(*this);
    return true;
}

// --- View ---

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view and the view itself are ignored. A view that already has a superview is removed
    // from it first, with all of removal's effects, before being inserted here.
    if (!view || view.get() == this) return;
    if (view->superview_.lock()) view->removeFromSuperview();
    // An index past the end appends: inserting at 99 among three subviews puts the view at index
    // 3.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = weak_from_this();
    didAddSubview(view);
    view->invalidateIntrinsicContentSize();
    // A child screen's view entering a visible screen's tree makes the child appear.
    auto owner = view->owningViewController();
    // Only a view owned by a child screen takes part. If that screen is off and the screen
    // enclosing this view is on or coming on, the child begins appearing. It finishes at once only
    // when the container has already appeared, and stays Appearing while the container is still
    // appearing.
    if (owner && owner->parentViewController()) {
        auto container = enclosingViewController();
        const auto state = container ? container->appearanceState() : AppearanceState::Disappeared;
        const auto ownerState = owner->appearanceState();
        const bool ownerOff = ownerState == AppearanceState::Disappeared || ownerState == AppearanceState::Disappearing;
        if (ownerOff && (state == AppearanceState::Appeared || state == AppearanceState::Appearing)) {
            owner->beginAppearanceTransition(true, false);
            if (state == AppearanceState::Appeared) owner->endAppearanceTransition();
        }
    }
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::removeFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    // A strong reference keeps the view alive after it is erased from the parent's list, which may
    // hold its only reference.
    auto self = shared_from_this();
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    superview_.reset();
    // A parent that does not scroll reports the size change to its own scrolling ancestor; a
    // scrolling parent that lays out every pass re-lays itself out instead.
    if (!parent->scrollsItsContent()) parent->invalidateIntrinsicContentSize();
    else if (parent->laysOutInEveryPass()) parent->setNeedsLayout();
    auto owner = owningViewController();
    // A child screen that has appeared or is appearing disappears at once when its view leaves the
    // tree, with both transition calls back to back.
    if (owner && owner->parentViewController()) {
        const auto state = owner->appearanceState();
        if (state == AppearanceState::Appeared || state == AppearanceState::Appearing) {
            owner->beginAppearanceTransition(false, false);
            owner->endAppearanceTransition();
        }
    }
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    subviews_.push_back(view);
}

bool View::isDescendantOf(const View& ancestor) const {
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (auto v = shared_from_this(); v; v = v->superview())
        if (v.get() == &ancestor) return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(std::int64_t tag) {
    // The search is depth first, this view before its subviews, so with duplicate tags the
    // earliest view in that order wins.
    if (tag_ == tag) return shared_from_this();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<View> View::viewWithAccessibilityIdentifier(const std::string& id) {
    if (accessibilityIdentifier_ == id) return shared_from_this();
    for (auto& s : subviews_)
        if (auto found = s->viewWithAccessibilityIdentifier(id)) return found;
    return nullptr;
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) return;
    // Adding the same constraint twice keeps a single entry.
    if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
        constraints_.push_back(constraint);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    constraints_.erase(std::remove(constraints_.begin(), constraints_.end(), constraint), constraints_.end());
}

std::shared_ptr<LayoutConstraint> View::constraintWithIdentifier(const std::string& id) const {
    for (auto& c : constraints_)
        if (c->identifier() == id) return c;
    return nullptr;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    recognizer->view_ = weak_from_this();
    gestures_.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    gestures_.erase(std::remove(gestures_.begin(), gestures_.end(), recognizer), gestures_.end());
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // While a layout task is queued, further calls only mark the view dirty. A view not owned by a
    // shared_ptr cannot schedule and clears the flag again.
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) {
        layoutScheduled_ = false;
        return;
    }
    DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) {
            // The flag is cleared before laying out, so a setNeedsLayout made during layout queues
            // a fresh pass.
            self->layoutScheduled_ = false;
            self->layoutIfNeeded();
        }
    });
}

void View::layoutIfNeeded() {
    // Holds the view for the whole pass, since callbacks may remove it from its tree.
    auto self = shared_from_this();
    auto owner = owningViewController();
    if (needsLayout_) {
        needsLayout_ = false;
        // Only a dirty view sends its owner the will/did layout calls. A clean view drops owner so
        // no did-layout is sent, and reruns layoutSubviews only when it lays out every pass.
        if (owner) ViewController::deliver(owner.get(), [&owner] { owner->viewWillLayoutSubviews(); });
        layoutSubviews();
    } else {
        owner = nullptr;
        if (laysOutInEveryPass()) layoutSubviews();
    }
    // Iterates a copy so children added or removed during layout do not break the loop.
    // viewDidLayoutSubviews follows all descendants.
    auto subviews = subviews_;
    for (auto& s : subviews) s->layoutIfNeeded();
    if (owner) ViewController::deliver(owner.get(), [&owner] { owner->viewDidLayoutSubviews(); });
}

void View::setSafeAreaInsets(EdgeInsets insets) {
    // Unchanged insets return early; a change tells the owning screen first, then schedules
    // layout.
    if (safeAreaInsets_ == insets) return;
    safeAreaInsets_ = insets;
    if (auto owner = owningViewController())
        ViewController::deliver(owner.get(), [&owner] { owner->viewSafeAreaInsetsDidChange(); });
    setNeedsLayout();
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    // Hidden views measure 0 in fittingHeight, so a change invalidates the ancestors' size.
    hidden_ = hidden;
    invalidateIntrinsicContentSize();
}

double View::fittingHeight(double width) const {
    if (hidden_) return 0;
    // The first active "height" constraint whose first item is this view fixes the height
    // regardless of content: an active height of 44 gives 44 even over taller subviews.
    for (const auto& c : constraints_)
        if (c->isActive() && c->identifier() == "height" && c->firstItem().get() == this) return c->constant();
    return fittingContentHeight(width);
}

double View::fittingContentHeight(double width) const {
    // A leaf measures by its frame height. Otherwise subview heights are summed, as if stacked
    // vertically, with hidden ones counting 0.
    if (subviews_.empty()) return frame_.size.height;
    double height = 0;
    for (const auto& s : subviews_) height += s->fittingHeight(width);
    return height;
}

void View::invalidateIntrinsicContentSize() {
    // Stops at the first scrolling ancestor and asks it for layout only if it lays out every pass;
    // nothing happens when no ancestor scrolls.
    for (auto v = superview(); v; v = v->superview()) {
        if (!v->scrollsItsContent()) continue;
        if (v->laysOutInEveryPass()) v->setNeedsLayout();
        return;
    }
}

std::shared_ptr<ViewController> View::enclosingViewController() const {
    // Starts at this view, so a screen's root view answers its own screen.
    for (auto v = shared_from_this(); v; v = v->superview())
        if (auto owner = v->owningViewController()) return owner;
    return nullptr;
}

// --- ScrollView ---

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    // Observers run from a copy, so one may remove itself or others while being notified.
    auto observers = observers_;
    for (auto& [token, observer] : observers) observer(*this);
}

void ScrollView::layoutSubviews() {
    const double width = bounds().width();
    double height = 0;
    for (const auto& s : subviews()) height += s->fittingHeight(width);
    // The content size is the bounds width by the summed fitting heights; observers hear only of a
    // real change.
    if (contentSize_.width == width && contentSize_.height == height) return;
    setContentSize(Size{width, height});
}

ScrollView::ObserverToken ScrollView::addContentSizeObserver(Observer observer) {
    // An empty observer is not stored and gets token 0.
    if (!observer) return 0;
    observers_.emplace_back(++lastToken_, std::move(observer));
    return lastToken_;
}

void ScrollView::removeContentSizeObserver(ObserverToken token) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [token](const auto& entry) { return entry.first == token; }),
                     observers_.end());
}

// --- StackView ---

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
    if (!view) return;
    // Adding twice keeps one entry, and the view becomes a subview only if it is not already one
    // of this stack's.
    if (std::find(arranged_.begin(), arranged_.end(), view) == arranged_.end()) arranged_.push_back(view);
    if (view->superview().get() != this) addSubview(view);
}

void StackView::removeArrangedSubview(const std::shared_ptr<View>& view) {
    // The view stays a subview; it only stops counting toward the stack's height.
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), view), arranged_.end());
    invalidateIntrinsicContentSize();
}

double StackView::fittingContentHeight(double width) const {
    // Hidden arranged views add neither height nor spacing. Shown heights of 20, 30 and 10 with
    // spacing 8 measure 76 vertically and 30 horizontally.
    double height = 0;
    int shown = 0;
    for (const auto& v : arranged_) {
        if (v->isHidden()) continue;
        const double h = v->fittingHeight(width);
        height = axis_ == LayoutAxis::Vertical ? height + h : std::max(height, h);
        ++shown;
    }
    if (axis_ == LayoutAxis::Vertical && shown > 1) height += spacing_ * (shown - 1);
    return height;
}

}  // namespace platform
