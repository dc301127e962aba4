#pragma once
// The one way tests and the terminal host look at and work the screens: read the visible screen (title,
// texts, buttons, bar items, rows, collection items, images) and do what a finger does (tap, swipe back,
// type, search, move a slider, pick a segment, toggle a switch, copy a row).
//
//   platform::UIDriver ui;                       // over Window::key()
//   EXPECT_EQ(ui.title(), "My devices");
//   ui.tapButton("Continue");                    // by title or accessibility id
//   ui.tapRow(0, 2);
//   ui.tap(3);                                   // by the number the renderer shows
//   ui.swipeBack(true);  env.fastForwardBy(platform::kNavigationTransitionDuration);
//
// Numbering: every element of the screen the user can touch is numbered from 1 in reading order: the back
// button, left bar items, right bar items, then the screen's view tree depth first (buttons, switches,
// sliders, segmented controls, text fields, search fields; each table's rows in order, each followed by the
// controls in its cell, then the buttons of a section's footer view; and each collection's items in order). A
// control in a cell that has no name of its own (a switch, a slider) is named by the cell's texts: "Status
// light" finds the switch of the "Status light" row. Numbers are stable as long as the screen's content does
// not change. When an overlay is presented over the current context, only the overlay's elements are
// numbered; the screen below is read (and rendered) but cannot be touched.
//
// Every action answers whether it was delivered. It is refused (false, with lastFailure()) while the
// application ignores interaction events or a screen change runs in the window (a push, a pop, a swipe back
// still sliding, a presentation or a dismissal: as on the phone, touches reach nothing then), when the element is not found, disabled or hidden, or when the
// screen refuses (a will-select that answers nothing, a pop gesture whose delegate says no).
//
// Every action is delivered to the screen the element is on (a back swipe to the top screen of its navigation
// controller), through that screen's owner (ScreenOwner.h), as the phone delivers a touch to the window that holds
// the view.
//
// Trap: animated changes end on the clock; after an action that starts one, tests move the clock
// (TaskEnvironment::fastForwardBy) before reading the next screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

namespace platform {

class BarButtonItem;
class CollectionView;
class NavigationController;
class ViewController;
class Window;

struct UIElement {
    enum class Kind { BackButton, BarItem, Button, Switch, Slider, SegmentedControl, TextField, SearchField, Row, Item };

    int number = 0;  // 0: shown but not touchable (below an overlay)
    Kind kind = Kind::Button;
    std::string text;  // title, field text or placeholder, row texts joined by " | "
    std::string accessibilityId;
    /// What names it on the screen as the renderer draws it, for messages: a control in a cell goes by its row's
    /// texts ("Light brightness"), whatever its accessibility id; a field or segmented control outside a cell by
    /// the id drawn after its kind ("field name"); anything else by its text. May be empty (a slider with neither).
    std::string name;
    bool enabled = true;
    bool selected = false;
    std::string value;                  // switch "on"/"off", slider value, segments, field "text" or "(placeholder)"
    std::vector<std::string> texts;     // rows and items: every text of the cell
    std::optional<IndexPath> indexPath;  // rows and items, and the controls in their cells

    std::shared_ptr<ViewController> screen;  // the screen it is on: what it does is delivered to that screen
    std::shared_ptr<View> view;
    std::shared_ptr<BarButtonItem> barItem;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<TableView> table;
    std::shared_ptr<CollectionView> collection;

    /// The element as a message names it: its name in quotes ("\"Light brightness\""), else its number ("[4]").
    std::string called() const {
        return name.empty() ? "[" + std::to_string(number) + "]" : "\"" + name + "\"";
    }
};

struct UILine {
    enum class Kind { Title, BarItems, Text, Image, Progress, Element, SectionHeader, SectionFooter, OverlayStart };
    Kind kind = Kind::Text;
    std::string text;
    std::vector<std::size_t> elements;  // indexes into UIScreenSnapshot::allElements
    int indent = 0;
};

struct UIScreenSnapshot {
    std::string screenName;  // the visible screen's debugName(), "" when the window is empty
    std::string title;
    bool touchesIgnored = false;
    std::vector<UIElement> allElements;  // touchable and not
    std::vector<UIElement> elements;     // the numbered ones, number i at index i - 1
    std::vector<std::string> texts;      // labels of the touchable layer, in order (not rows, not buttons)
    std::vector<std::string> images;     // image descriptions of the touchable layer
    std::vector<UILine> lines;           // everything, in reading order, for the renderer
};

class UIDriver {
public:
    UIDriver();
    explicit UIDriver(Window& window);

    // --- reading ---
    UIScreenSnapshot snapshot() const;
    std::shared_ptr<ViewController> visibleScreen() const;
    std::string title() const { return snapshot().title; }
    std::vector<std::string> texts() const { return snapshot().texts; }
    std::vector<std::string> images() const { return snapshot().images; }
    std::vector<UIElement> elements() const { return snapshot().elements; }
    std::vector<UIElement> elementsOfKind(UIElement::Kind kind) const;
    std::vector<UIElement> buttons() const { return elementsOfKind(UIElement::Kind::Button); }
    /// Back button first, then the bar items.
    std::vector<UIElement> barItems() const;
    std::vector<UIElement> rows() const { return elementsOfKind(UIElement::Kind::Row); }
    std::vector<UIElement> items() const { return elementsOfKind(UIElement::Kind::Item); }
    /// The first touchable element whose text or accessibility id is `textOrId`.
    std::optional<UIElement> find(const std::string& textOrId) const;
    /// The control of `kind` (a slider, segmented control or switch) that moveSlider, pickSegment or
    /// toggleSwitch act on for `textOrId`: by its title or id, else by its row's texts. Read it to learn what
    /// the control takes (a slider's range, the number of segments) before acting.
    std::optional<UIElement> findControl(const std::string& textOrId, UIElement::Kind kind) const;
    bool touchesIgnored() const;

    // --- acting ---
    bool tap(int number);
    bool tapButton(const std::string& textOrId);
    /// A bar item by title or id; "Back" (or the back item's title) taps the back button.
    bool tapBarItem(const std::string& textOrId);
    /// The Back the screen shows: the back button, else the bar item a screen puts there as its own Back
    /// (titled "Back", or identified "backBarButtonItem").
    bool tapBack();
    /// What a finger on `text` reaches: the first button with that title or id, else the first row showing
    /// that text, else the first bar item with that title or id. Refused for the reason of the element found.
    bool tapText(const std::string& text);
    bool tapRow(std::int64_t section, std::int64_t row);
    /// The first row one of whose texts equals `text`.
    bool tapRowWithText(const std::string& text);
    bool tapItem(std::int64_t section, std::int64_t item);
    /// A tap on the top screen's own background (its tap gesture recogniser), as on an overlay.
    bool tapOverlayBackground();
    /// The interactive pop: completed or abandoned half-way. The change ends after the duration on the clock.
    bool swipeBack(bool completed = true);
    /// Into `textOrId`'s text field, or (empty) the field being edited (a text field that is first responder, a
    /// search field being edited), else the first text field, else the first search field. In a search field the
    /// text goes after what it holds, clearing empties it (still being edited) and return is the keyboard's Search
    /// button; each change of its text reaches its delegate and its controller, as the user's typing does.
    bool typeText(const std::string& text, const std::string& textOrId = "");
    bool clearText(const std::string& textOrId = "");
    /// In a text field, refused when the field's delegate answers no to the field's own ending (see returnTaken()).
    bool pressReturn(const std::string& textOrId = "");
    /// Whether the screen took the last pressReturn() in a text field: the field's delegate answered no to the
    /// field's own ending (the screen acts on the key itself, as a screen whose return is its Done does, whether
    /// or not it then accepts the text), or the ending (EditingDidEndOnExit) reached an action. False after a
    /// return in a search field, which has no such answer, and after a return that reached no field.
    bool returnTaken() const { return returnTaken_; }
    /// The element the keyboard's keys reach when typeText(), clearText() and pressReturn() name no field (the
    /// field being edited, else the first text field, else the first search field); nothing when there is none.
    std::optional<UIElement> keyboardField() const { return fieldElement(""); }
    /// Types into the first search field (replacing its text), as a user searching.
    bool search(const std::string& text);
    bool cancelSearch();
    /// A slider, segmented control or switch by its title or id, or, in a cell, by its row's texts ("Light
    /// brightness" finds the slider of the "Light brightness" row, whatever the slider's id).
    bool moveSlider(const std::string& textOrId, float value);
    bool pickSegment(const std::string& textOrId, std::int64_t index);
    bool toggleSwitch(const std::string& textOrId);
    bool copyRow(std::int64_t section, std::int64_t row);

    /// Why the last refused action was refused; "touches are ignored" while touches reach nothing, whether or
    /// not the element asked for is on the screen. An element is named as the screen shows it (UIElement::name),
    /// or by its number when nothing names it; a field or search field asked for without a name that is not
    /// there is "no text field on this screen".
    const std::string& lastFailure() const { return lastFailure_; }

private:
    bool perform(const UIElement& element);
    /// Runs `act` delivered to `element`'s screen.
    static bool deliverTo(const UIElement& element, const std::function<bool()>& act);
    std::optional<UIElement> fieldElement(const std::string& textOrId) const;
    bool fail(std::string why) const;
    std::optional<UIElement> findKind(const std::string& textOrId, std::initializer_list<UIElement::Kind> kinds) const;

    Window& window_;
    mutable std::string lastFailure_;
    bool returnTaken_ = false;
};

}  // namespace platform
