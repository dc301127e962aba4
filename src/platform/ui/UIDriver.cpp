/*
 * Drives the visible interface the way a finger would, for code that reads the screen and acts on
 * it. snapshot() walks the window's topmost presented screen, and the screens it is presented
 * over, into drawn lines and elements; only the top layer's elements are numbered and touchable.
 * The finders search a fresh snapshot by number, text, accessibility id, kind or the row a control
 * sits in. Each action first checks touchesIgnored(), finds its element, runs the change inside
 * ViewController::deliver for the element's screen, and records any refusal in lastFailure_
 * through fail(). Because every call takes a new snapshot, numbers always refer to the screen as
 * it is at that moment.
 */
#include "platform/ui/UIDriver.h"

#include <cstdio>
#include <deque>

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// Two decimals, as the slider's value line shows them: 0.5 gives "0.50", 1 gives "1.00".
std::string fixed2(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A separator goes only after text already gathered, so leading empty parts add none: {"a", "b"}
// with " | " gives "a | b", and {"", "b"} gives "b".
std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += sep;
        out += p;
    }
    return out;
}

/// Collects the texts of a cell: labels, button titles and images, depth first.
void cellTexts(const std::shared_ptr<View>& view, std::vector<std::string>& out) {
    // Hidden views give nothing, and their subtrees give nothing either. A label, button, image
    // view or text field ends the descent, so its subviews are never read. A button gives its
    // title, else "image:" with its image, else nothing. An empty field gives its placeholder in
    // parentheses, such as "(Email)".
    if (!view || view->isHidden()) return;
    if (auto label = std::dynamic_pointer_cast<Label>(view)) {
        if (auto t = label->displayedText(); !t.empty()) out.push_back(t);
        return;
    }
    if (auto button = std::dynamic_pointer_cast<Button>(view)) {
        if (auto t = button->currentTitle(); t && !t->empty()) out.push_back(*t);
        else if (auto image = button->currentImage()) out.push_back("image:" + image->describe());
        return;
    }
    if (auto imageView = std::dynamic_pointer_cast<ImageView>(view)) {
        if (auto image = imageView->image()) out.push_back("image:" + image->describe());
        return;
    }
    if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
        out.push_back(field->text().empty() ? "(" + field->placeholder().value_or("") + ")" : field->text());
        return;
    }
    for (auto& s : view->subviews()) cellTexts(s, out);
}

/// The element of a control a finger can work (button, switch, slider, segmented control, text field).
std::optional<UIElement> controlElement(const std::shared_ptr<View>& view) {
    // Only these five kinds answer an element; anything else answers nullopt so the callers
    // descend into its subviews. A button is enabled only when it is both enabled and takes user
    // interaction. Its text is its title, else its image, else its accessibility id. A slider at
    // 0.5 in 0..1 shows "0.50 (0.00..1.00)". Segments "A", "B", "C" with 1 selected show "A | <B>
    // | C". A secure field's value shows one '*' per character. A field's selected flag means it
    // is first responder, and fieldElement relies on that.
    if (auto button = std::dynamic_pointer_cast<Button>(view)) {
        UIElement e;
        e.kind = UIElement::Kind::Button;
        auto title = button->currentTitle();
        e.text = title && !title->empty() ? *title
                 : button->currentImage() ? "image:" + button->currentImage()->describe()
                                          : button->accessibilityIdentifier();
        e.accessibilityId = button->accessibilityIdentifier();
        e.enabled = button->isEnabled() && button->isUserInteractionEnabled();
        e.selected = button->isSelected();
        e.view = button;
        return e;
    }
    if (auto toggle = std::dynamic_pointer_cast<Switch>(view)) {
        UIElement e;
        e.kind = UIElement::Kind::Switch;
        e.text = toggle->accessibilityIdentifier();
        e.accessibilityId = toggle->accessibilityIdentifier();
        e.enabled = toggle->isEnabled();
        e.value = toggle->isOn() ? "on" : "off";
        e.view = toggle;
        return e;
    }
    if (auto slider = std::dynamic_pointer_cast<Slider>(view)) {
        UIElement e;
        e.kind = UIElement::Kind::Slider;
        e.text = slider->accessibilityIdentifier();
        e.accessibilityId = slider->accessibilityIdentifier();
        e.enabled = slider->isEnabled();
        e.value = fixed2(slider->value()) + " (" + fixed2(slider->minimumValue()) + ".." +
                  fixed2(slider->maximumValue()) + ")";
        e.view = slider;
        return e;
    }
    if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view)) {
        UIElement e;
        e.kind = UIElement::Kind::SegmentedControl;
        e.text = segments->accessibilityIdentifier();
        e.accessibilityId = segments->accessibilityIdentifier();
        e.enabled = segments->isEnabled();
        std::vector<std::string> parts;
        for (std::int64_t i = 0; i < segments->numberOfSegments(); ++i) {
            auto t = segments->titleForSegment(i).value_or("");
            parts.push_back(i == segments->selectedSegmentIndex() ? "<" + t + ">" : t);
        }
        e.value = joined(parts, " | ");
        e.view = segments;
        return e;
    }
    if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
        UIElement e;
        e.kind = UIElement::Kind::TextField;
        e.text = field->text().empty() ? field->placeholder().value_or("") : field->text();
        e.accessibilityId = field->accessibilityIdentifier();
        e.enabled = field->isEnabled();
        e.selected = field->isFirstResponder();
        const std::string shown = field->isSecureTextEntry() ? std::string(field->text().size(), '*') : field->text();
        e.value = field->text().empty() ? "(" + field->placeholder().value_or("") + ")" : "\"" + shown + "\"";
        e.view = field;
        return e;
    }
    return std::nullopt;
}

/// The controls inside a cell, depth first (a control's own subviews are not searched).
void cellControls(const std::shared_ptr<View>& view, std::vector<UIElement>& out) {
    // A control found here is taken whole; the search goes on below only for views that are not
    // controls.
    if (!view || view->isHidden()) return;
    if (auto control = controlElement(view)) {
        out.push_back(std::move(*control));
        return;
    }
    for (auto& s : view->subviews()) cellControls(s, out);
}

/// A cell's texts without its images: what names the controls in it that have no name of their own.
std::string cellLabel(const std::vector<std::string>& texts) {
    // rfind at position 0 tests for the prefix, so {"Sound", "image:bell", "On"} gives "Sound |
    // On".
    std::vector<std::string> words;
    for (const auto& t : texts)
        if (t.rfind("image:", 0) != 0) words.push_back(t);
    return joined(words, " | ");
}

// The three kinds that carry a value and usually have no title: a tap alone does not change them,
// and they may be named by their row.
bool isValueControl(const UIElement& e) {
    return e.kind == UIElement::Kind::Switch || e.kind == UIElement::Kind::Slider ||
           e.kind == UIElement::Kind::SegmentedControl;
}

/// The name the renderer draws for an element outside a cell: a field or segmented control goes by the id
/// written after its kind ("field name"), anything else by its text.
std::string drawnName(const UIElement& e) {
    // With an empty id the element falls back to its text.
    const bool byId = e.kind == UIElement::Kind::TextField || e.kind == UIElement::Kind::SegmentedControl;
    return byId && !e.accessibilityId.empty() ? e.accessibilityId : e.text;
}

// Fills one snapshot over a series of layer() calls, from the bottom layer to the top. Every
// element goes into allElements, and lines refer to it by its index there. Only elements added
// while touchable_ is set also get a number and go into elements. Texts and images are recorded
// the same way.
class SnapshotBuilder {
public:
    explicit SnapshotBuilder(UIScreenSnapshot& snap) : snap_(snap) {}

    // touchable_ is set before the early return, so a layer without a visible screen still decides
    // the flag. screen_ must be set before anything is added, because add() stamps it on each
    // element. The title is the navigation item's title, else the screen's, else empty. Only the
    // touchable layer names the snapshot.
    void layer(const std::shared_ptr<ViewController>& layerVC, bool touchable) {
        touchable_ = touchable;
        auto screen = Window::visibleInside(layerVC);
        if (!screen) return;
        screen_ = screen;
        auto nav = std::dynamic_pointer_cast<NavigationController>(layerVC);
        if (!nav) nav = screen->navigationController();
        std::string title = screen->navigationItem()->title().value_or(screen->title().value_or(""));
        if (touchable) {
            snap_.title = title;
            snap_.screenName = screen->debugName();
        }
        if (!title.empty()) line(UILine::Kind::Title, title);

        // Without a navigation controller, only a SafariViewController screen counts as showing a
        // bar.
        const bool barShown = nav ? !nav->isNavigationBarHidden() : std::dynamic_pointer_cast<SafariViewController>(screen) != nullptr;
        if (barShown) {
            UILine bar{UILine::Kind::BarItems, "", {}, 0};
            auto item = screen->navigationItem();
            const auto& stack = nav ? nav->viewControllers() : NavigationController::Stack{};
            // A back button needs at least two screens, with this screen on top, the back button
            // not hidden, and either no left items or left items that supplement it. With the
            // stack [List, Detail] and Detail on top, it takes the title of List's back item, else
            // "Back".
            if (nav && stack.size() >= 2 && stack.back() == screen && !item->hidesBackButton() &&
                (item->leftBarButtonItems().empty() || item->leftItemsSupplementBackButton())) {
                UIElement back;
                back.kind = UIElement::Kind::BackButton;
                auto previous = stack[stack.size() - 2]->navigationItem()->backBarButtonItem();
                back.text = previous && previous->title() ? *previous->title() : "Back";
                back.navigation = nav;
                bar.elements.push_back(add(std::move(back)));
            }
            // Left items come before right ones, and null items are skipped. The bar line is added
            // only when it holds something.
            for (const auto* items : {&item->leftBarButtonItems(), &item->rightBarButtonItems()}) {
                for (const auto& barItem : *items) {
                    if (!barItem) continue;
                    UIElement e;
                    e.kind = UIElement::Kind::BarItem;
                    e.text = barItem->displayTitle();
                    e.accessibilityId = barItem->accessibilityIdentifier();
                    e.enabled = barItem->isEnabled();
                    e.barItem = barItem;
                    bar.elements.push_back(add(std::move(e)));
                }
            }
            if (!bar.elements.empty()) snap_.lines.push_back(std::move(bar));
        }
        walk(screen->view(), 0);
    }

    // Separates a layer from the one drawn under it.
    void overlayStart() { line(UILine::Kind::OverlayStart, "overlay"); }

private:
    // Numbers start at 1 and count only touchable elements, so the third touchable element is
    // numbered 3 and tap(3) finds it at elements[2]. The returned index is into allElements. It
    // differs from number - 1 whenever lower layers added elements first.
    std::size_t add(UIElement e) {
        if (!e.screen) e.screen = screen_;
        if (e.name.empty()) e.name = drawnName(e);
        if (touchable_) {
            e.number = static_cast<int>(snap_.elements.size()) + 1;
            snap_.elements.push_back(e);
        }
        snap_.allElements.push_back(std::move(e));
        return snap_.allElements.size() - 1;
    }

    void line(UILine::Kind kind, std::string text, int indent = 0) {
        snap_.lines.push_back(UILine{kind, std::move(text), {}, indent});
    }

    void element(UIElement e, int indent) {
        const auto index = add(std::move(e));
        snap_.lines.push_back(UILine{UILine::Kind::Element, "", {index}, indent});
    }

    /// A row or item on one line with the controls of its cell after it, each numbered after the cell. A
    /// control without a name of its own (a switch, a slider) is named by the cell's texts.
    void cellWithControls(UIElement cellElement, const std::shared_ptr<View>& cell, int indent) {
        // Only the cell's subviews are searched for controls, never the cell itself. The label,
        // index path and containers are read before the move below, because add() consumes
        // cellElement. The cell is added first, so a row numbered 4 puts its switch at 5.
        std::vector<UIElement> controls;
        for (auto& s : cell->subviews()) cellControls(s, controls);
        const std::string label = cellLabel(cellElement.texts);
        const auto indexPath = cellElement.indexPath;
        const auto table = cellElement.table;
        const auto collection = cellElement.collection;
        UILine line{UILine::Kind::Element, "", {add(std::move(cellElement))}, indent};
        for (auto& control : controls) {
            // Giving a cell's controls its position and container is what lets namedByItsRow and
            // the tap finders reach them through their row.
            if (control.text.empty()) control.text = label;
            // The row's line names a switch, slider or segmented control, not its id.
            if (isValueControl(control) && !label.empty()) control.name = label;
            control.indexPath = indexPath;
            control.table = table;
            control.collection = collection;
            line.elements.push_back(add(std::move(control)));
        }
        snap_.lines.push_back(std::move(line));
    }

    // Empty texts draw no line. Only touchable layers record their texts.
    void text(const std::string& t, int indent) {
        if (t.empty()) return;
        if (touchable_) snap_.texts.push_back(t);
        line(UILine::Kind::Text, t, indent);
    }

    void image(const std::shared_ptr<Image>& img, int indent) {
        if (!img) return;
        if (touchable_) snap_.images.push_back(img->describe());
        line(UILine::Kind::Image, img->describe(), indent);
    }

    // The order of tests matters. Tables and collections, which are views too, go to their own
    // walks. A search bar is tested before the generic controls. Labels and controls end the
    // descent. Image views, progress views and plain views go on into their subviews. A progress
    // of 0.426 gives 42.6 + 0.5 = 43.1, which truncates to "progress 43%".
    void walk(const std::shared_ptr<View>& view, int indent) {
        if (!view || view->isHidden()) return;
        if (auto table = std::dynamic_pointer_cast<TableView>(view)) return walkTable(table, indent);
        if (auto collection = std::dynamic_pointer_cast<CollectionView>(view)) return walkCollection(collection, indent);
        if (auto bar = std::dynamic_pointer_cast<SearchBar>(view)) {
            UIElement e;
            e.kind = UIElement::Kind::SearchField;
            e.text = bar->text().empty() ? bar->placeholder().value_or("") : bar->text();
            e.value = bar->text().empty() ? "(" + bar->placeholder().value_or("") + ")" : "\"" + bar->text() + "\"";
            e.accessibilityId = bar->accessibilityIdentifier();
            e.view = bar;
            return element(std::move(e), indent);
        }
        if (auto control = controlElement(view)) return element(std::move(*control), indent);
        if (auto label = std::dynamic_pointer_cast<Label>(view)) return text(label->displayedText(), indent);
        if (auto imageView = std::dynamic_pointer_cast<ImageView>(view)) {
            image(imageView->image(), indent);
        } else if (auto progress = std::dynamic_pointer_cast<ProgressView>(view)) {
            line(UILine::Kind::Progress, "progress " + std::to_string(int(progress->progress() * 100 + 0.5f)) + "%", indent);
        }
        for (auto& s : view->subviews()) walk(s, indent);
    }

    // Any visible Button anywhere in the subtree counts; a hidden view hides its whole subtree.
    static bool holdsButton(const std::shared_ptr<View>& view) {
        if (!view || view->isHidden()) return false;
        if (std::dynamic_pointer_cast<Button>(view)) return true;
        for (auto& s : view->subviews())
            if (holdsButton(s)) return true;
        return false;
    }

    // loadIfNeeded runs before any counting, so the sections and rows read below are the loaded
    // ones. The order is: table header, background, then each section's header, rows and footer,
    // and last the table footer. A section header comes from its view's texts, else from its
    // title. Rows are indented one level under it.
    void walkTable(const std::shared_ptr<TableView>& table, int indent) {
        table->loadIfNeeded();
        walk(table->tableHeaderView(), indent);
        if (auto bg = table->backgroundView()) walk(bg, indent);
        for (std::int64_t s = 0; s < table->numberOfSections(); ++s) {
            std::vector<std::string> header;
            if (auto v = table->headerView(s)) cellTexts(v, header);
            else if (auto t = table->headerTitle(s); t && !t->empty()) header.push_back(*t);
            if (!header.empty()) line(UILine::Kind::SectionHeader, joined(header, " | "), indent);
            for (std::int64_t r = 0; r < table->numberOfRows(s); ++r) {
                auto cell = table->cellForRow({s, r});
                UIElement e;
                e.kind = UIElement::Kind::Row;
                cellTexts(cell, e.texts);
                e.text = joined(e.texts, " | ");
                e.accessibilityId = cell->accessibilityIdentifier();
                // A hidden cell is drawn but disabled, so perform() refuses it.
                e.enabled = !cell->isHidden();
                e.selected = cell->isSelected();
                e.indexPath = IndexPath{s, r};
                if (cell->accessoryType() == TableViewCellAccessoryType::DisclosureIndicator) e.value = ">";
                else if (cell->accessoryType() == TableViewCellAccessoryType::Checkmark) e.value = "checked";
                e.view = cell;
                e.table = table;
                cellWithControls(std::move(e), cell, indent + 1);
            }
            std::vector<std::string> footer;
            auto footerView = table->footerView(s);
            // The continue skips the footer line, since the walk has already drawn this footer's
            // texts and its button.
            if (footerView && holdsButton(footerView)) {
                walk(footerView, indent);  // a footer with a button: the button can be tapped
                continue;
            }
            if (footerView) cellTexts(footerView, footer);
            else if (auto t = table->footerTitle(s); t && !t->empty()) footer.push_back(*t);
            if (!footer.empty()) line(UILine::Kind::SectionFooter, joined(footer, " | "), indent);
        }
        walk(table->tableFooterView(), indent);
    }

    // Collections draw no headers or footers; only items, each with its cell's controls.
    void walkCollection(const std::shared_ptr<CollectionView>& collection, int indent) {
        collection->loadIfNeeded();
        for (std::int64_t s = 0; s < collection->numberOfSections(); ++s) {
            for (std::int64_t i = 0; i < collection->numberOfItems(s); ++i) {
                auto cell = collection->cellForItem({s, i});
                UIElement e;
                e.kind = UIElement::Kind::Item;
                cellTexts(cell, e.texts);
                e.text = joined(e.texts, " | ");
                e.accessibilityId = cell->accessibilityIdentifier();
                e.selected = cell->isSelected();
                e.indexPath = IndexPath{s, i};
                e.view = cell;
                e.collection = collection;
                cellWithControls(std::move(e), cell, indent + 1);
            }
        }
    }

    // The snapshot is filled in place, so it must outlive the builder.
    UIScreenSnapshot& snap_;
    bool touchable_ = true;
    std::shared_ptr<ViewController> screen_;  // the layer's visible screen
};

}  // namespace

// window_ is a reference, so the window must outlive the driver. The default constructor binds the
// key window at construction.
UIDriver::UIDriver() : window_(Window::key()) {}
UIDriver::UIDriver(Window& window) : window_(window) {}

std::shared_ptr<ViewController> UIDriver::visibleScreen() const { return window_.visibleViewController(); }

namespace {
/// Whether a screen change runs anywhere from `vc` up: its own (a push, pop, swipe back, presentation or
/// dismissal), one of its children's, or one of what it presents.
bool changeRuns(const std::shared_ptr<ViewController>& vc) {
    // Checks the screen's own unfinished transition, then each child's, recursively. Presented
    // screens are reached only from a root screen. For example, if a root navigation controller
    // presents a modal that is still pushing, the walk from the window's root finds it through
    // presentedViewController.
    if (!vc) return false;
    if (vc->transition() && !vc->transition()->isDone()) return true;
    for (const auto& child : vc->childViewControllers())
        if (changeRuns(child)) return true;
    if (vc->parentViewController()) return false;  // a root screen presents for its whole tree
    return changeRuns(vc->presentedViewController());
}
}  // namespace

// As on the phone, nothing on screen takes a touch while a screen change runs (the finger of a swipe back is
// on the screen, the rest of a push or pop slides), besides while the application ignores interaction events.
bool UIDriver::touchesIgnored() const {
    return Application::shared().isIgnoringInteractionEvents() || changeRuns(window_.rootViewController());
}

// Layers are gathered from the top down and pushed to the front, so they run from bottom to top.
// If A presents B over its context and B presents C full screen, only C is drawn. If C too
// presents over its context, [B, C] are drawn, with C touchable. The loop stops at a screen
// without a presenter.
UIScreenSnapshot UIDriver::snapshot() const {
    UIScreenSnapshot snap;
    snap.touchesIgnored = touchesIgnored();
    auto top = window_.topPresentedViewController();
    if (!top) return snap;
    std::deque<std::shared_ptr<ViewController>> layers{top};
    while (layers.front()->presentsOverContext()) {
        auto below = layers.front()->presentingViewController();
        if (!below) break;
        layers.push_front(below);
    }
    SnapshotBuilder builder(snap);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i > 0) builder.overlayStart();
        builder.layer(layers[i], i + 1 == layers.size());
    }
    return snap;
}

// Only numbered elements of the top layer, in number order.
std::vector<UIElement> UIDriver::elementsOfKind(UIElement::Kind kind) const {
    std::vector<UIElement> out;
    for (auto& e : snapshot().elements)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// The back button counts as a bar item here.
std::vector<UIElement> UIDriver::barItems() const {
    std::vector<UIElement> out;
    for (auto& e : snapshot().elements)
        if (e.kind == UIElement::Kind::BarItem || e.kind == UIElement::Kind::BackButton) out.push_back(e);
    return out;
}

// The first element in number order whose text or id matches wins. An empty id never matches, so
// find("") only finds an element with empty text.
std::optional<UIElement> UIDriver::find(const std::string& textOrId) const {
    for (auto& e : snapshot().elements)
        if (e.text == textOrId || (!e.accessibilityId.empty() && e.accessibilityId == textOrId)) return e;
    return std::nullopt;
}

namespace {
/// Whether `e` is a switch, slider or segmented control in a cell whose row or item shows `text` (one of its
/// texts, or all of them as the row reads): the name a user sees for it, whatever its accessibility id.
bool namedByItsRow(const UIScreenSnapshot& snap, const UIElement& e, const std::string& text) {
    // Only a switch, slider or segmented control that has a position and a container qualifies.
    // The first row or item at the same position in the same table or collection decides the
    // answer. Row texts {"Sound", "On"} match "Sound | On", "Sound" or "On".
    if (!isValueControl(e) || !e.indexPath || (!e.table && !e.collection)) return false;
    for (const auto& cell : snap.elements) {
        if (cell.kind != UIElement::Kind::Row && cell.kind != UIElement::Kind::Item) continue;
        if (cell.indexPath != e.indexPath || cell.table != e.table || cell.collection != e.collection) continue;
        if (cellLabel(cell.texts) == text) return true;
        for (const auto& t : cell.texts)
            if (t == text) return true;
        return false;
    }
    return false;
}
}  // namespace

// A text or id match among all elements of the wanted kinds wins over a row name, because the row
// pass runs only after the first pass over every element. An empty textOrId answers the first
// element of those kinds and never reaches the row pass.
std::optional<UIElement> UIDriver::findKind(const std::string& textOrId,
                                            std::initializer_list<UIElement::Kind> kinds) const {
    const auto snap = snapshot();
    for (auto& e : snap.elements) {
        bool kindOk = false;
        for (auto k : kinds) kindOk = kindOk || e.kind == k;
        if (!kindOk) continue;
        if (textOrId.empty() || e.text == textOrId || (!e.accessibilityId.empty() && e.accessibilityId == textOrId))
            return e;
    }
    if (textOrId.empty()) return std::nullopt;
    for (auto& e : snap.elements) {
        bool kindOk = false;
        for (auto k : kinds) kindOk = kindOk || e.kind == k;
        if (kindOk && namedByItsRow(snap, e, textOrId)) return e;
    }
    return std::nullopt;
}

std::optional<UIElement> UIDriver::findControl(const std::string& textOrId, UIElement::Kind kind) const {
    return findKind(textOrId, {kind});
}

// Always answers false, so callers can return fail(...) directly. lastFailure_ keeps the last
// reason.
bool UIDriver::fail(std::string why) const {
    lastFailure_ = std::move(why);
    return false;
}

namespace {
std::string noField(const std::string& textOrId) {
    return textOrId.empty() ? "no text field on this screen" : "no text field \"" + textOrId + "\"";
}
}  // namespace

// ok starts false, so the answer is false unless act runs and answers true.
bool UIDriver::deliverTo(const UIElement& e, const std::function<bool()>& act) {
    bool ok = false;
    ViewController::deliver(e.screen.get(), [&] { ok = act(); });
    return ok;
}

namespace {
/// What a finger's tap does to `e`; false when it takes none.
bool touch(const UIElement& e) {
    // The tap goes to what each kind names. A back button pops with animation and answers whether
    // something was popped. A search field begins editing and answers true whenever the view is a
    // search bar.
    switch (e.kind) {
        case UIElement::Kind::BackButton: return e.navigation && e.navigation->popViewController(true) != nullptr;
        case UIElement::Kind::BarItem: return e.barItem && e.barItem->performTap();
        case UIElement::Kind::Button: {
            auto button = std::dynamic_pointer_cast<Button>(e.view);
            return button && button->userTap();
        }
        case UIElement::Kind::Switch: {
            auto toggle = std::dynamic_pointer_cast<Switch>(e.view);
            return toggle && toggle->userToggle();
        }
        case UIElement::Kind::TextField: {
            auto field = std::dynamic_pointer_cast<TextField>(e.view);
            return field && field->becomeFirstResponder();
        }
        case UIElement::Kind::SearchField: {
            auto bar = std::dynamic_pointer_cast<SearchBar>(e.view);
            if (bar) bar->userBeginEditing();
            return bar != nullptr;
        }
        case UIElement::Kind::Row: return e.table && e.indexPath && e.table->userSelectRow(*e.indexPath);
        case UIElement::Kind::Item: return e.collection && e.indexPath && e.collection->userSelectItem(*e.indexPath);
        // Sliders and segmented controls need a value: moveSlider and pickSegment set one.
        case UIElement::Kind::Slider:
        case UIElement::Kind::SegmentedControl: return false;
    }
    return false;
}
}  // namespace

// lastFailure_ is cleared only after the touch and enabled checks pass. Those two failures, and
// the value-control refusal, never reach the screen.
bool UIDriver::perform(const UIElement& e) {
    if (touchesIgnored()) return fail("touches are ignored");
    if (!e.enabled) return fail(e.called() + " is disabled");
    lastFailure_.clear();
    if (e.kind == UIElement::Kind::Slider || e.kind == UIElement::Kind::SegmentedControl)
        return fail("a tap alone does not change " + e.called());
    return deliverTo(e, [&e] { return touch(e); }) ? true : fail(e.called() + " did not take the tap");
}

// The number is checked against a fresh snapshot: 0, negative numbers, or numbers past the count
// fail.
bool UIDriver::tap(int number) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto snap = snapshot();
    if (number < 1 || number > static_cast<int>(snap.elements.size()))
        return fail("no element numbered " + std::to_string(number));
    return perform(snap.elements[static_cast<std::size_t>(number - 1)]);
}

// An empty textOrId taps the first button.
bool UIDriver::tapButton(const std::string& textOrId) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind(textOrId, {UIElement::Kind::Button});
    return e ? perform(*e) : fail("no button \"" + textOrId + "\"");
}

bool UIDriver::tapBarItem(const std::string& textOrId) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind(textOrId, {UIElement::Kind::BackButton, UIElement::Kind::BarItem});
    return e ? perform(*e) : fail("no bar item \"" + textOrId + "\"");
}

bool UIDriver::tapBack() {
    if (touchesIgnored()) return fail("touches are ignored");
    const auto snap = snapshot();
    for (auto& e : snap.elements)
        if (e.kind == UIElement::Kind::BackButton) return perform(e);
    // A screen that puts its own Back item in the bar instead of the back button.
    for (auto& e : snap.elements)
        if (e.kind == UIElement::Kind::BarItem && (e.text == "Back" || e.accessibilityId == "backBarButtonItem"))
            return perform(e);
    return fail("no back button");
}

// Buttons are tried first, then rows, then bar items. A row matches when one of its texts equals
// the text, not its joined line.
bool UIDriver::tapText(const std::string& text) {
    if (touchesIgnored()) return fail("touches are ignored");
    if (auto e = findKind(text, {UIElement::Kind::Button})) return perform(*e);
    for (auto& e : snapshot().elements) {
        if (e.kind != UIElement::Kind::Row) continue;
        for (auto& t : e.texts)
            if (t == text) return perform(e);
    }
    if (auto e = findKind(text, {UIElement::Kind::BackButton, UIElement::Kind::BarItem})) return perform(*e);
    return fail("no button, row or bar item \"" + text + "\"");
}

// The first row at that index path is tapped, through perform(), so a hidden cell is refused as
// disabled.
bool UIDriver::tapRow(std::int64_t section, std::int64_t row) {
    if (touchesIgnored()) return fail("touches are ignored");
    for (auto& e : snapshot().elements)
        if (e.kind == UIElement::Kind::Row && e.indexPath == IndexPath{section, row}) return perform(e);
    return fail("no row " + IndexPath{section, row}.describe());
}

// A row must show the text as one of its own texts; the row, not a control inside it, gets the
// tap.
bool UIDriver::tapRowWithText(const std::string& text) {
    if (touchesIgnored()) return fail("touches are ignored");
    for (auto& e : snapshot().elements) {
        if (e.kind != UIElement::Kind::Row) continue;
        for (auto& t : e.texts)
            if (t == text) return perform(e);
    }
    return fail("no row showing \"" + text + "\"");
}

// Collection items are found by position only; text does not matter.
bool UIDriver::tapItem(std::int64_t section, std::int64_t item) {
    if (touchesIgnored()) return fail("touches are ignored");
    for (auto& e : snapshot().elements)
        if (e.kind == UIElement::Kind::Item && e.indexPath == IndexPath{section, item}) return perform(e);
    return fail("no item " + IndexPath{section, item}.describe());
}

// Only a loaded view is used; viewIfLoaded does not load it. Its tap recognizers are tried in
// order, and the first that fires ends the search.
bool UIDriver::tapOverlayBackground() {
    if (touchesIgnored()) return fail("touches are ignored");
    auto top = window_.topPresentedViewController();
    auto view = top ? top->viewIfLoaded() : nullptr;
    if (!view) return fail("no screen");
    for (auto& g : view->gestureRecognizers()) {
        auto tapGesture = std::dynamic_pointer_cast<TapGestureRecognizer>(g);
        if (!tapGesture) continue;
        bool fired = false;
        ViewController::deliver(top.get(), [&] { fired = tapGesture->fire(); });
        if (fired) return true;
    }
    return fail("the background does not take taps");
}

// The top presented screen is used when it is a navigation controller. Otherwise the navigation
// controller of the visible screen is used.
bool UIDriver::swipeBack(bool completed) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto top = window_.topPresentedViewController();
    auto nav = std::dynamic_pointer_cast<NavigationController>(top);
    if (!nav) {
        auto screen = visibleScreen();
        nav = screen ? screen->navigationController() : nullptr;
    }
    if (!nav) return fail("no navigation controller");
    // The swipe moves the top screen: what it starts and ends is that screen's.
    auto swiped = nav->topViewController();
    bool began = false;
    // Beginning and ending in one delivery lifts the finger at once. completed decides whether the
    // pop goes through or the swipe is abandoned.
    ViewController::deliver(swiped.get(), [&] {
        began = nav->beginInteractivePop();
        if (began) nav->endInteractivePop(completed);
    });
    return began ? true : fail("the swipe back did not begin");
}

// With a textOrId only text fields are searched, so a search field is reached only through the
// empty case.
std::optional<UIElement> UIDriver::fieldElement(const std::string& textOrId) const {
    if (textOrId.empty()) {
        // The keyboard types into the field being edited: a text field that is first responder, or a search
        // field being edited; else the first text field, else the first search field.
        auto snap = snapshot();
        const auto searchBar = [](const UIElement& e) {
            return e.kind == UIElement::Kind::SearchField ? std::dynamic_pointer_cast<SearchBar>(e.view) : nullptr;
        };
        // In one pass, whichever comes first in number order wins: a first-responder text field or
        // a search bar being edited.
        for (auto& e : snap.elements) {
            if (e.kind == UIElement::Kind::TextField && e.selected) return e;
            if (auto bar = searchBar(e); bar && bar->isEditing()) return e;
        }
        for (auto& e : snap.elements)
            if (e.kind == UIElement::Kind::TextField) return e;
        for (auto& e : snap.elements)
            if (searchBar(e)) return e;
        return std::nullopt;
    }
    return findKind(textOrId, {UIElement::Kind::TextField});
}

// A search field always answers true. A text field answers what userType answers.
bool UIDriver::typeText(const std::string& text, const std::string& textOrId) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = fieldElement(textOrId);
    if (auto bar = e ? std::dynamic_pointer_cast<SearchBar>(e->view) : nullptr) {
        // What is typed goes after what the search holds, and the search follows it.
        return deliverTo(*e, [&] {
            bar->userSetText(bar->text() + text);
            return true;
        });
    }
    auto field = e ? std::dynamic_pointer_cast<TextField>(e->view) : nullptr;
    if (!field) return fail(noField(textOrId));
    return deliverTo(*e, [&] { return field->userType(text); }) ? true
                                                                : fail("the field " + e->called() + " refused the text");
}

// As with typing, a search field answers true and a text field answers what it does with the
// clear.
bool UIDriver::clearText(const std::string& textOrId) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = fieldElement(textOrId);
    if (auto bar = e ? std::dynamic_pointer_cast<SearchBar>(e->view) : nullptr) {
        // The search field's clear button: the search emptied, still being edited.
        return deliverTo(*e, [&] {
            bar->userSetText("");
            return true;
        });
    }
    auto field = e ? std::dynamic_pointer_cast<TextField>(e->view) : nullptr;
    if (!field) return fail(noField(textOrId));
    return deliverTo(*e, [&] { return field->userClear(); }) ? true
                                                             : fail("the field " + e->called() + " refused to clear");
}

bool UIDriver::pressReturn(const std::string& textOrId) {
    // Reset before any check, so every failed call leaves returnTaken_ false.
    returnTaken_ = false;
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = fieldElement(textOrId);
    if (auto bar = e ? std::dynamic_pointer_cast<SearchBar>(e->view) : nullptr) {
        // The search field's return key is the keyboard's Search button.
        return deliverTo(*e, [&] {
            bar->userSearchButton();
            return true;
        });
    }
    auto field = e ? std::dynamic_pointer_cast<TextField>(e->view) : nullptr;
    if (!field) return fail(noField(textOrId));
    // The delegate is asked only by an enabled field; what listens to the ending is looked at before it runs.
    bool asked = false;
    bool heard = false;
    const bool ended = deliverTo(*e, [&] {
        asked = field->isEnabled() && field->delegate() != nullptr;
        heard = field->actionCount(ControlEvent::EditingDidEndOnExit) > 0;
        return field->userReturn();
    });
    // When editing ended, returnTaken_ says whether an action listened to the ending. When it did
    // not end, it says whether a delegate was asked. For example, an enabled field whose delegate
    // refuses gives ended false and asked true, so returnTaken_ is true and the call fails.
    returnTaken_ = ended ? heard : asked;
    return ended ? true : fail("the field " + e->called() + " refused return");
}

// Replaces the whole search text, unlike typeText, which appends. The first search field on the
// screen is used.
bool UIDriver::search(const std::string& text) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind("", {UIElement::Kind::SearchField});
    auto bar = e ? std::dynamic_pointer_cast<SearchBar>(e->view) : nullptr;
    if (!bar) return fail("no search field on this screen");
    return deliverTo(*e, [&] {
        bar->userSetText(text);
        return true;
    });
}

// Always answers true once a search bar is found; what cancelling does is the bar's own.
bool UIDriver::cancelSearch() {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind("", {UIElement::Kind::SearchField});
    auto bar = e ? std::dynamic_pointer_cast<SearchBar>(e->view) : nullptr;
    if (!bar) return fail("no search field on this screen");
    return deliverTo(*e, [&] {
        bar->userCancel();
        return true;
    });
}

// The slider may be named by its text, its id or its row. Whether the value is taken is decided by
// userMove.
bool UIDriver::moveSlider(const std::string& textOrId, float value) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind(textOrId, {UIElement::Kind::Slider});
    auto slider = e ? std::dynamic_pointer_cast<Slider>(e->view) : nullptr;
    if (!slider) return fail("no slider \"" + textOrId + "\"");
    return deliverTo(*e, [&] { return slider->userMove(value); }) ? true
                                                                  : fail("the slider " + e->called() + " is disabled");
}

bool UIDriver::pickSegment(const std::string& textOrId, std::int64_t index) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind(textOrId, {UIElement::Kind::SegmentedControl});
    auto segments = e ? std::dynamic_pointer_cast<SegmentedControl>(e->view) : nullptr;
    if (!segments) return fail("no segmented control \"" + textOrId + "\"");
    // The enabled state is read after the refusal, to tell a disabled control from a missing
    // segment.
    if (deliverTo(*e, [&] { return segments->userSelect(index); })) return true;
    return fail("the segmented control " + e->called() +
                (segments->isEnabled() ? " has no segment " + std::to_string(index) : " is disabled"));
}

// Goes through perform(), so a disabled switch is refused before it is toggled.
bool UIDriver::toggleSwitch(const std::string& textOrId) {
    if (touchesIgnored()) return fail("touches are ignored");
    auto e = findKind(textOrId, {UIElement::Kind::Switch});
    return e ? perform(*e) : fail("no switch \"" + textOrId + "\"");
}

// The first row at the path is used. The copy is delivered directly, not through perform(), so
// only touchesIgnored gates it.
bool UIDriver::copyRow(std::int64_t section, std::int64_t row) {
    if (touchesIgnored()) return fail("touches are ignored");
    for (auto& e : snapshot().elements)
        if (e.kind == UIElement::Kind::Row && e.indexPath == IndexPath{section, row})
            return deliverTo(e, [&e] { return e.table->userCopyRow(*e.indexPath); }) ? true
                                                                                     : fail("the row offers no Copy");
    return fail("no row " + IndexPath{section, row}.describe());
}

}  // namespace platform
