/*
 * Exercises the UI driver against real screens: each test builds view controllers, makes one the
 * key window's root, then works it through `ui` (taps, typing, switches, sliders, segments,
 * search, bar items) and checks the call's success, `ui.lastFailure()` and the controls' own state
 * and callbacks. `TextRenderer` turns the visible screen into numbered text lines that are
 * compared word for word, so element numbering, "| " line marks and "disabled" or "[-]" markers
 * are part of what is tested. Animated changes are driven with `env.runUntilIdle()` and
 * `env.fastForwardBy()`. `Application::shared()` and `Window::key()` are process-wide, so each
 * test sets its own root before acting.
 */
#include <functional>
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIDriver.h"
#include "platform_ui/UITestSupport.h"

using namespace platform;

namespace {

// Adds a driver to the UI fixture, so every `TEST_F` here reaches the screen through `ui`.
class PlatformUIDriver : public uitest::UIFixture {
public:
    UIDriver ui;
};

// Makes a button titled for the normal state; with `taps` given, each TouchUpInside adds one to
// `*taps`. The action keeps the raw pointer, so the counter must outlive the button.
std::shared_ptr<Button> button(const std::string& title, int* taps = nullptr) {
    auto b = Button::make();
    b->setTitle(title, kControlStateNormal);
    if (taps) b->addAction(ControlEvent::TouchUpInside, [taps](Control&) { ++*taps; });
    return b;
}

// Ignoring interaction is a nesting count rather than a flag: two begins and one end leave it at
// one, so taps are still refused until the second end brings it to zero.
TEST_F(PlatformUIDriver, IgnoringInteractionIsACounter) {
    int taps = 0;
    auto home = std::make_shared<ViewController>();
    home->view()->addSubview(button("Go", &taps));
    Window::key().setRootViewController(home);
    auto& app = Application::shared();
    // Two begins raise the count to 2; the end below lowers it to 1, which still ignores touches.
    app.beginIgnoringInteractionEvents();
    app.beginIgnoringInteractionEvents();
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(app.isIgnoringInteractionEvents());
    // The refused tap runs no action, which is why `taps` ends at 1 and not 2.
    EXPECT_FALSE(ui.tapButton("Go"));
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(ui.tapButton("Go"));
    EXPECT_EQ(taps, 1);
    // A third end finds the count at zero: the count stays 0 and the surplus end is tallied in
    // `unbalancedEnds()` instead.
    app.endIgnoringInteractionEvents();
    EXPECT_EQ(app.ignoringCount(), 0);
    EXPECT_EQ(app.unbalancedEnds(), 1);
}

// Touches reach nothing while a screen change runs, whoever started it; each row is one kind of change.
TEST_F(PlatformUIDriver, TouchesAreIgnoredWhileAScreenChangeRuns) {
    // One kind of screen change: `start` begins it on the navigation controller, and `duration` is
    // how long the test runs time forward before touches are expected back.
    struct Row {
        const char* name;
        std::function<void(NavigationController&, const std::shared_ptr<ViewController>& second)> start;
        TimeInterval duration;
    };
    const std::vector<Row> rows = {
        {"push", [](NavigationController& nav, auto& second) { nav.pushViewController(second, true); },
         kNavigationTransitionDuration},
        {"pop", [](NavigationController& nav, auto& second) {
             // Pop, swipe-back and dismissal rows first put the second screen up without
             // animation, so only the change under test is animated.
             nav.pushViewController(second, false);
             nav.popViewController(true);
         }, kNavigationTransitionDuration},
        {"completed swipe back", [](NavigationController& nav, auto& second) {
             nav.pushViewController(second, false);
             // An interactive pop begun and then ended: `true` completes it, `false` abandons it,
             // and the table gives both the full navigation duration before touches return.
             nav.beginInteractivePop();
             nav.endInteractivePop(true);
         }, kNavigationTransitionDuration},
        {"abandoned swipe back", [](NavigationController& nav, auto& second) {
             nav.pushViewController(second, false);
             nav.beginInteractivePop();
             nav.endInteractivePop(false);
         }, kNavigationTransitionDuration},
        {"presentation", [](NavigationController& nav, auto& second) { nav.present(second, true); },
         kModalTransitionDuration},
        {"dismissal", [](NavigationController& nav, auto& second) {
             nav.present(second, false);
             nav.dismiss(true);
         }, kModalTransitionDuration},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both screens carry a "Go" button sharing one counter, so whichever screen is visible
        // once the change ends, the single tap after it counts exactly once.
        int taps = 0;
        auto home = std::make_shared<ViewController>();
        auto second = std::make_shared<ViewController>();
        home->view()->addSubview(button("Go", &taps));
        second->view()->addSubview(button("Go", &taps));
        auto nav = NavigationController::make(home);
        Window::key().setRootViewController(nav);
        // Settles the root change first, so the only transition in flight when touches are checked
        // is the row's own.
        env.runUntilIdle();
        row.start(*nav, second);
        EXPECT_TRUE(ui.touchesIgnored());
        EXPECT_FALSE(ui.tapButton("Go"));
        // The refusal text names the cause, not a missing button: the button exists but cannot be
        // reached during the change.
        EXPECT_EQ(ui.lastFailure(), "touches are ignored");
        EXPECT_FALSE(Application::shared().isIgnoringInteractionEvents());  // the application's own count is not touched
        // After the change's whole duration has passed, touches are accepted again with no
        // explicit end call.
        env.fastForwardBy(row.duration);
        EXPECT_FALSE(ui.touchesIgnored());
        EXPECT_TRUE(ui.tapButton("Go"));
        EXPECT_EQ(taps, 1);
        // Clears the window and lets it settle so the next row starts from an empty screen.
        Window::key().setRootViewController(nullptr);
        env.runUntilIdle();
    }
}

// Copying one navigation item's right bar items into another's shares the item objects themselves,
// so a title or enabled change through either item is seen on the shown bar.
TEST_F(PlatformUIDriver, BarButtonItemsAreSharedByReference) {
    int taps = 0;
    auto content = std::make_shared<ViewController>();
    auto container = std::make_shared<ViewController>();
    auto done = BarButtonItem::make("Done", [&](BarButtonItem&) { ++taps; });
    content->navigationItem()->setRightBarButtonItem(done);
    // Only the container is ever shown; the content screen's item reaches the bar solely through
    // this copy.
    container->navigationItem()->setRightBarButtonItems(content->navigationItem()->rightBarButtonItems());
    Window::key().setRootViewController(NavigationController::make(container));

    // Renaming through the content screen's item changes the container's bar, because both hold
    // the same `done`.
    content->navigationItem()->rightBarButtonItem()->setTitle("Close");
    auto items = ui.barItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Close");
    // The driver's element refers to the very item created above, not a copy of it.
    EXPECT_EQ(items[0].barItem, done);
    done->setEnabled(false);
    // A disabled item is refused by its current title and runs no handler; re-enabling it lets the
    // next tap through, giving one tap in all.
    EXPECT_FALSE(ui.tapBarItem("Close"));
    done->setEnabled(true);
    EXPECT_TRUE(ui.tapBarItem("Close"));
    EXPECT_EQ(taps, 1);
}

// Only URLs the application can open are opened: the accepted one runs its completion with `true`
// and is recorded in `openedURLs()`, while the refused one leaves no record.
TEST_F(PlatformUIDriver, ApplicationDeviceAndPasteboard) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.canOpenURL(Application::kOpenSettingsURLString));
    EXPECT_FALSE(app.canOpenURL("tel:123"));
    bool opened = false;
    // The completion sets `opened` from its flag, so the later check also proves it ran.
    app.openURL("app-settings:", [&](bool ok) { opened = ok; });
    // Opened with no completion; it must not appear in `openedURLs()`.
    app.openURL("tel:123");
    EXPECT_TRUE(opened);
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"app-settings:"}));
    int active = 0;
    // Observes the did-become-active notification from any sender (null object); removing the
    // observer right after the post keeps the count at exactly one.
    auto token = NotificationCenter::defaultCenter().addObserver(Application::kDidBecomeActiveNotification, nullptr,
                                                                 [&](const Notification&) { ++active; });
    app.postDidBecomeActive();
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(active, 1);
    // The device name is settable and read back unchanged; the interface idiom is a phone.
    Device::current().setName("Anna's phone");
    EXPECT_EQ(Device::current().name(), "Anna's phone");
    EXPECT_EQ(Device::current().userInterfaceIdiom(), UserInterfaceIdiom::Phone);
}

// Controls are found by accessibility identifier and changed only through the driver, then checked
// on the controls themselves.
TEST_F(PlatformUIDriver, ControlsAreWorkedThroughTheDriver) {
    auto screen = std::make_shared<ViewController>();
    auto field = std::make_shared<TextField>();
    field->setPlaceholder("Name");
    field->setAccessibilityIdentifier("name");
    int edits = 0;
    field->addAction(ControlEvent::EditingChanged, [&](Control&) { ++edits; });
    auto toggle = std::make_shared<Switch>();
    toggle->setAccessibilityIdentifier("wifi");
    auto slider = std::make_shared<Slider>();
    slider->setAccessibilityIdentifier("level");
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"2.4 GHz", "5 GHz"});
    segments->setAccessibilityIdentifier("band");
    for (std::shared_ptr<View> v : std::vector<std::shared_ptr<View>>{field, toggle, slider, segments})
        screen->view()->addSubview(v);
    Window::key().setRootViewController(screen);

    // Typing into a field named by its identifier makes it first responder; the next `typeText`
    // with no name goes to that same field and appends.
    EXPECT_TRUE(ui.typeText("Living", "name"));
    EXPECT_TRUE(ui.typeText(" room"));
    EXPECT_EQ(field->text(), "Living room");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui.clearText());
    // Three EditingChanged events: one for each of the two typings and one for the clearing.
    EXPECT_EQ(edits, 3);
    EXPECT_TRUE(ui.pressReturn());
    EXPECT_TRUE(ui.toggleSwitch("wifi"));
    EXPECT_TRUE(toggle->isOn());
    // The default slider range ends at 1 (the renderer elsewhere shows a fresh slider as
    // 0.00..1.00), so 1.5 is clamped to 1.0.
    EXPECT_TRUE(ui.moveSlider("level", 1.5f));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped";
    // Segments count from zero: with two titles, index 1 is the last one and index 2 is refused,
    // leaving the selection at 1.
    EXPECT_TRUE(ui.pickSegment("band", 1));
    EXPECT_FALSE(ui.pickSegment("band", 2));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    // Elements follow the order the views were added, so the segmented control is the fourth; its
    // value lists every title with the selected one in angle brackets.
    auto elements = ui.elements();
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[3].value, "2.4 GHz | <5 GHz>");
}

// The segment titles' attributes are kept per control state, as set: one state's never stands in for another's.
TEST(PlatformUISegmentedControl, TitleAttributesArePerState) {
    // A fresh control has no attributes for any state, so a get returns `std::nullopt` rather than
    // a default.
    SegmentedControl segments(std::vector<std::string>{"Plugging", "Unplugging"});
    EXPECT_EQ(segments.titleTextAttributes(kControlStateNormal), std::nullopt);
    // Only the font is given; the colour stays unset within these attributes.
    const TitleTextAttributes normal{Font{"Kestrune Sans SemiLight", 18, false}, std::nullopt};
    segments.setTitleTextAttributes(normal, kControlStateNormal);
    EXPECT_EQ(segments.titleTextAttributes(kControlStateNormal), normal);
    EXPECT_EQ(segments.titleTextAttributes(kControlStateSelected), std::nullopt) << "the selected state stays unset";
    // The selected state's attributes set a colour and no font, so they differ in every field from
    // the normal ones.
    const TitleTextAttributes selected{std::nullopt, Color::white(1)};
    segments.setTitleTextAttributes(selected, kControlStateSelected);
    EXPECT_EQ(segments.titleTextAttributes(kControlStateSelected), selected);
    EXPECT_EQ(segments.titleTextAttributes(kControlStateNormal), normal);
    // Passing `std::nullopt` clears that one state's attributes.
    segments.setTitleTextAttributes(std::nullopt, kControlStateNormal);
    EXPECT_EQ(segments.titleTextAttributes(kControlStateNormal), std::nullopt) << "cleared";
    EXPECT_EQ(segments.titleTextAttributes(kControlStateSelected), selected) << "the other state is kept";
}

// A screen that is both the search results updater and the search bar's delegate, logging each
// call as a short string in `events` so tests can check the exact order of calls.
class SearchScreen : public ViewController, public SearchResultsUpdating, public SearchBarDelegate {
public:
    std::shared_ptr<SearchController> search = SearchController::make();
    std::vector<std::string> events;
    void viewDidLoad() override {
        // `shared_from_this()` requires the screen to be owned by a `shared_ptr` already, as
        // `std::make_shared` gives in the tests.
        auto self = std::dynamic_pointer_cast<SearchScreen>(shared_from_this());
        search->setSearchResultsUpdater(self);
        search->searchBar()->setDelegate(self);
        search->searchBar()->setPlaceholder("Search");
        // Putting the search bar in the view is what lets the driver find a search field on this
        // screen.
        view()->addSubview(search->searchBar());
    }
    void updateSearchResults(SearchController& c) override {
        // Logs the bar's current text, adding ", active" while the controller is active;
        // `update()` is the inactive form with empty text.
        events.push_back("update(" + c.searchBar()->text() + (c.isActive() ? ", active)" : ")"));
    }
    void searchBarTextDidBeginEditing(SearchBar&) override { events.push_back("begin"); }
    void searchBarTextDidChange(SearchBar&, const std::string& t) override { events.push_back("change(" + t + ")"); }
    void searchBarCancelButtonClicked(SearchBar&) override { events.push_back("cancel"); }
    void searchBarSearchButtonClicked(SearchBar&) override { events.push_back("search button"); }
};

// One search then a cancel: beginning editing activates the search and updates with empty text,
// the typed text yields a change and an active update, and cancelling yields cancel and an
// inactive update.
TEST_F(PlatformUIDriver, SearchTellsTheBarDelegateAndTheUpdater) {
    auto screen = std::make_shared<SearchScreen>();
    Window::key().setRootViewController(screen);
    EXPECT_TRUE(ui.search("tv"));
    EXPECT_TRUE(ui.cancelSearch());
    EXPECT_EQ(screen->events, (std::vector<std::string>{"begin", "update(, active)", "change(tv)",
                                                        "update(tv, active)", "cancel", "update()"}));
}

// Without a text field on the screen, the keyboard's keys reach the search field: typing adds to the search,
// clearing empties it and return is the Search button; a text field, when there is one, still comes first.
TEST_F(PlatformUIDriver, TheKeyboardReachesTheSearchFieldWhereNoTextFieldIs) {
    auto screen = std::make_shared<SearchScreen>();
    Window::key().setRootViewController(screen);
    // No text field is on this screen, so the typed text goes to the search bar, and a second
    // typing appends to the first.
    EXPECT_TRUE(ui.typeText("li"));
    EXPECT_TRUE(ui.typeText("ght"));
    EXPECT_EQ(screen->search->searchBar()->text(), "light");
    // Return on the search field is its Search button; the later clearing yields a change to empty
    // text while the search stays active.
    EXPECT_TRUE(ui.pressReturn());
    EXPECT_TRUE(ui.clearText());
    EXPECT_TRUE(screen->search->isActive());
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"begin", "update(, active)", "change(li)", "update(li, active)", "change(light)",
                                        "update(light, active)", "search button", "change()", "update(, active)"}));
    // A field named is a text field: the search field is no such field.
    EXPECT_FALSE(ui.typeText("x", "Search"));
    EXPECT_EQ(ui.lastFailure(), "no text field \"Search\"");

    // A text field added while the search field is being edited does not take the keyboard from
    // it.
    auto field = std::make_shared<TextField>();
    screen->view()->addSubview(field);
    EXPECT_TRUE(ui.typeText("tv"));  // the search field is being edited
    EXPECT_EQ(screen->search->searchBar()->text(), "tv");
    // Cancelling ends the search editing, so the next typing goes to the first text field and the
    // search text is left empty.
    EXPECT_TRUE(ui.cancelSearch());
    EXPECT_TRUE(ui.typeText("name"));  // then the text field, the first one
    EXPECT_EQ(field->text(), "name");
    EXPECT_EQ(screen->search->searchBar()->text(), "");
}

// Whether the screen took the return key: its field's delegate answered no to the field's own ending (the screen
// acts on it itself, as a screen whose return is its Done does), or the ending reached an action. A field whose
// ending nothing hears leaves it untaken, a disabled field asks no one, and a search field's Search key has no such
// answer. The keyboard's field is the text field, else the search field.
TEST_F(PlatformUIDriver, ReturnIsTakenByTheScreenWhenItsDelegateActsOrItsEndingIsHeard) {
    // A field delegate that counts how often it is asked about return and always gives the same
    // answer.
    class Answering : public TextFieldDelegate {
    public:
        explicit Answering(bool answer) : answer_(answer) {}
        bool textFieldShouldReturn(TextField&) override {
            ++asked;
            return answer_;
        }
        int asked = 0;

    private:
        const bool answer_;
    };
    // Each case sets whether a delegate exists and what it answers, whether an action hears the
    // ending, and whether the field is enabled; `delivered` is `pressReturn()`'s result and
    // `taken` is `returnTaken()`. For example, a delegate answering no gives delivered false but
    // taken true.
    const struct {
        const char* name;
        std::optional<bool> delegateAnswers;  // none: no delegate
        bool heard;                           // an action for the field's ending
        bool enabled;
        bool delivered;
        bool taken;
    } cases[] = {
        {"no delegate, nothing hears the ending", std::nullopt, false, true, true, false},
        {"a delegate that lets the field end, nothing hears it", true, false, true, true, false},
        {"a delegate that acts itself and answers no", false, false, true, false, true},
        {"an action hears the ending", std::nullopt, true, true, true, true},
        {"a delegate that lets the field end, an action hears it", true, true, true, true, true},
        {"a disabled field", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ViewController>();
        auto field = std::make_shared<TextField>();
        field->setEnabled(c.enabled);
        // No delegate at all when the case has none, so the field's own default applies.
        auto delegate = c.delegateAnswers ? std::make_shared<Answering>(*c.delegateAnswers) : nullptr;
        field->setDelegate(delegate);
        int ended = 0;
        if (c.heard) field->addAction(ControlEvent::EditingDidEndOnExit, [&](Control&) { ++ended; });
        screen->view()->addSubview(field);
        Window::key().setRootViewController(screen);
        // `value_or` gives an empty element when there is no keyboard field, so the kind check
        // fails instead of reading an empty optional.
        ASSERT_EQ(ui.keyboardField().value_or(UIElement{}).kind, UIElement::Kind::TextField);
        EXPECT_EQ(ui.pressReturn(), c.delivered);
        EXPECT_EQ(ui.returnTaken(), c.taken);
        // With no delegate there is nothing to count, so 1 stands in; those cases are all enabled
        // and expect one ask, while the disabled field's delegate must not be asked at all.
        EXPECT_EQ(delegate ? delegate->asked : 1, c.enabled ? 1 : 0);
        // The ending action runs only when the return was delivered: a delegate answering no stops
        // it, and so does a disabled field.
        EXPECT_EQ(ended, c.heard && c.delivered ? 1 : 0);
    }

    auto screen = std::make_shared<SearchScreen>();
    Window::key().setRootViewController(screen);
    // The search screen has no text field, so the keyboard's field is its search field.
    ASSERT_EQ(ui.keyboardField().value_or(UIElement{}).kind, UIElement::Kind::SearchField);
    // Return reaches the Search button, yet nothing counts as the screen taking it.
    EXPECT_TRUE(ui.pressReturn());
    EXPECT_FALSE(ui.returnTaken());
    Window::key().setRootViewController(std::make_shared<ViewController>());
    // A screen with neither kind of field has no keyboard field, so the optional is empty.
    EXPECT_FALSE(ui.keyboardField());
}

// A table's one section: its header, and a row for each text and detail (leading on when `leadsOn`).
class SectionRows : public TableViewDataSource {
public:
    SectionRows(std::string header, std::vector<std::pair<std::string, std::string>> rows, bool leadsOn = false)
        : header_(std::move(header)), rows_(std::move(rows)), leadsOn_(leadsOn) {}
    // Every section reports the same rows; the section index is ignored.
    std::int64_t numberOfRows(TableView&, std::int64_t) override { return static_cast<std::int64_t>(rows_.size()); }
    // Dequeues with the "row" identifier, which `table()` registers; a table built without that
    // registration has no cell of that kind to give.
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCell("row", p);
        // `at` throws for a row past the end of `rows_` rather than reading out of bounds.
        cell->textLabel()->setText(rows_.at(static_cast<std::size_t>(p.row)).first);
        cell->detailTextLabel()->setText(rows_.at(static_cast<std::size_t>(p.row)).second);
        if (leadsOn_) cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    // Every section gets the same header, one per section asked for.
    std::optional<std::string> titleForHeader(TableView&, std::int64_t) override { return header_; }

    /// A table showing `rows`.
    static std::shared_ptr<TableView> table(const std::shared_ptr<SectionRows>& rows) {
        auto table = std::make_shared<TableView>();
        // The cell maker must be registered before the data source is set, since the data source
        // dequeues by this identifier.
        table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
        table->setDataSource(rows);
        return table;
    }

private:
    const std::string header_;
    const std::vector<std::pair<std::string, std::string>> rows_;
    const bool leadsOn_;
};

// A text of several lines shows each line after its first after "| " wherever it stands: a title, a bar item, a
// row's detail (a device's IP, then its MAC), a section's header.
TEST_F(PlatformUIDriver, EveryFurtherLineOfATextIsMarkedWhereverItStands) {
    // The header and the row's detail each hold two lines, to show the marking of a further line
    // in both places.
    auto rows = std::make_shared<SectionRows>(
        "Connected\n[9] by Wi-Fi",
        std::vector<std::pair<std::string, std::string>>{{"Kitchen tablet", "IP 192.168.1.28\nMAC 2C:BE:08:7A:10:04"}});
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("Meshel\n[host] ended");
    screen->view()->addSubview(SectionRows::table(rows));
    auto nav = NavigationController::make(screen);
    Window::key().setRootViewController(nav);
    screen->navigationItem()->setRightBarButtonItem(BarButtonItem::make("Edit\n== Title =="));
    // The title is framed by "== " and " ==" around all its lines, the bar item and the row take
    // numbers [1] and [2], the header is framed by "-- ", and each second line starts with "| ",
    // so a further line such as "== Title ==" cannot pass for a title.
    EXPECT_EQ(TextRenderer().render(),
              "== Meshel\n"
              "| [host] ended ==\n"
              "[1] Edit\n"
              "| == Title ==\n"
              "-- Connected\n"
              "| [9] by Wi-Fi --\n"
              "  [2] Kitchen tablet | IP 192.168.1.28\n"
              "  | MAC 2C:BE:08:7A:10:04\n");
}

// Counts how many times the web page screen reports that it finished.
class PageDelegate : public SafariViewControllerDelegate {
public:
    int finished = 0;
    void safariViewControllerDidFinish(SafariViewController&) override { ++finished; }
};

TEST_F(PlatformUIDriver, WebPageDoneClosesItAndThenTellsTheDelegate) {
    auto home = std::make_shared<ViewController>();
    Window::key().setRootViewController(home);
    // A file URL yields no page; only a web address makes one.
    EXPECT_EQ(SafariViewController::make("file:///etc/passwd"), nullptr);
    auto page = SafariViewController::make("https://help.example.com/a");
    auto delegate = std::make_shared<PageDelegate>();
    page->setDelegate(delegate);
    // Presented without animation, so the page is the visible screen at once.
    home->present(page, false);
    EXPECT_EQ(ui.visibleScreen(), page);
    // The page shows as a single text naming the address it was made with.
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Web page: https://help.example.com/a"}));
    // Tapping Done starts an animated dismissal; the delegate is told only once it has run its
    // full modal duration.
    EXPECT_TRUE(ui.tapBarItem("Done"));
    EXPECT_EQ(delegate->finished, 0) << "after the page is gone";
    env.fastForwardBy(kModalTransitionDuration);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_EQ(ui.visibleScreen(), home);
}

TEST_F(PlatformUIDriver, StoryboardsMakeScreensByStoryboardAndIdentifier) {
    // Makers are keyed by storyboard name and identifier, so the same identifier in two
    // storyboards gives two separate makers.
    Storyboard::registerMaker("TestCommon", "rename", [] {
        auto vc = std::make_shared<ViewController>();
        vc->setTitle("common");
        return vc;
    });
    Storyboard::registerMaker("TestMeshel", "rename", [] {
        auto vc = std::make_shared<ViewController>();
        vc->setTitle("meshel");
        return vc;
    });
    EXPECT_EQ(Storyboard::named("TestCommon")->instantiateViewController("rename")->title(), "common");
    EXPECT_EQ(Storyboard::named("TestMeshel")->instantiateViewController("rename")->title(), "meshel");
    // An unknown identifier in a known storyboard gives no screen, and an unknown storyboard name
    // gives no storyboard.
    EXPECT_EQ(Storyboard::named("TestMeshel")->instantiateViewController("missing"), nullptr);
    EXPECT_EQ(Storyboard::named("NoSuchStoryboard"), nullptr);
    EXPECT_EQ(UIReport::count("storyboard"), 2u);
}

// A screen meant to sit over another: a tap recogniser on its whole view counts taps on the
// background, and it shows a message label and a Retry button with no action.
class OverlayScreen : public ViewController {
public:
    int backgroundTaps = 0;
    void viewDidLoad() override {
        // The handler captures `this`; the recogniser belongs to this screen's own view, so it
        // runs only while the screen is alive.
        view()->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](TapGestureRecognizer&) {
            ++backgroundTaps;
        }));
        auto label = std::make_shared<Label>();
        label->setText("Something went wrong");
        view()->addSubview(label);
        view()->addSubview(button("Retry"));
    }
};

TEST_F(PlatformUIDriver, RendersAScreenWithATableAndAnOverlayOnTop) {
    auto rows = std::make_shared<SectionRows>(
        "Extenders", std::vector<std::pair<std::string, std::string>>{{"Living room", "Connected"}, {"Kitchen", "Offline"}},
        true);
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("My home");
    auto label = std::make_shared<Label>();
    label->setText("Two devices\nfound");
    screen->view()->addSubview(label);
    screen->view()->addSubview(button("Add"));
    auto remove = button("Remove");
    remove->setEnabled(false);
    screen->view()->addSubview(remove);
    screen->view()->addSubview(SectionRows::table(rows));
    // The navigation root is an empty screen, so pushing `screen` onto it gives a Back item to
    // draw and number.
    auto nav = NavigationController::make(std::make_shared<ViewController>());
    Window::key().setRootViewController(nav);
    nav->pushViewController(screen, false);
    screen->navigationItem()->setRightBarButtonItem(BarButtonItem::make("Edit"));

    TextRenderer renderer;
    // Numbers go to the bar items first, then to the views in the order they were added, then to
    // the table rows; a disabled button is still numbered and marked "disabled".
    EXPECT_EQ(renderer.render(),
              "== My home ==\n"
              "[1] < Back   [2] Edit\n"
              "| Two devices\n"
              "| found\n"
              "[3] ( Add )\n"
              "[4] ( Remove ) disabled\n"
              "-- Extenders --\n"
              "  [5] Living room | Connected >\n"
              "  [6] Kitchen | Offline >\n");

    auto overlay = std::make_shared<OverlayScreen>();
    // Over-current-context keeps the screen below drawn beneath the overlay, which is what the
    // second render checks.
    overlay->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    screen->present(overlay, false);
    Application::shared().beginIgnoringInteractionEvents();
    std::string text;
    // `renderIfChanged` fills `text` and returns true only when the output differs from the last
    // render. Elements under the overlay lose their numbers to "[-]", numbering starts again at
    // [1] in the overlay, and a closing line reports that touches are ignored.
    ASSERT_TRUE(renderer.renderIfChanged(text));
    EXPECT_EQ(text,
              "== My home ==\n"
              "[-] < Back   [-] Edit\n"
              "| Two devices\n"
              "| found\n"
              "[-] ( Add )\n"
              "[-] ( Remove ) disabled\n"
              "-- Extenders --\n"
              "  [-] Living room | Connected >\n"
              "  [-] Kitchen | Offline >\n"
              "--- overlay ---\n"
              "| Something went wrong\n"
              "[1] ( Retry )\n"
              "~~ touches ignored ~~\n");
    // A second call with nothing changed returns false.
    EXPECT_FALSE(renderer.renderIfChanged(text)) << "nothing changed";
    // The background tap is refused while interaction is ignored, and succeeds only after the
    // matching end.
    EXPECT_FALSE(ui.tapOverlayBackground());
    Application::shared().endIgnoringInteractionEvents();
    EXPECT_TRUE(ui.tapOverlayBackground());
    EXPECT_EQ(overlay->backgroundTaps, 1);
    // Rows under the overlay stay out of reach even once touches are accepted again.
    EXPECT_FALSE(ui.tapRow(0, 0)) << "rows below the overlay cannot be touched";
}

// Every line of a label begins with "| ", and every line of an element's text after its first (which begins with
// its number), so nothing in the text can start a line that reads as a row, a title or an overlay; tabs are blanks
// up to the next stop of four columns, so the items of a list stand aligned.
TEST_F(PlatformUIDriver, TextsOfSeveralLinesAreMarkedAndTheirTabsAreBlanks) {
    auto screen = std::make_shared<ViewController>();
    // Adds a label with the given text to the screen; the labels appear in the order of these
    // calls.
    const auto label = [&](const std::string& text) {
        auto l = std::make_shared<Label>();
        l->setText(text);
        screen->view()->addSubview(l);
    };
    label("Have these at hand");
    // Tab stops fall every four columns: "1." takes two columns, so its tab becomes two blanks,
    // while "10." takes three and gets one; the empty line is drawn as "|" with no trailing blank.
    label("1.\tYour Meshel\n2.\tIts power supply\n\n10.\tAccess to your Harbex");
    // The bullet takes one column, so its tab fills three blanks; the accented word takes three,
    // so one blank.
    label("\xe2\x80\xa2\tPlace it\n\xc3\xa9t\xc3\xa9\tnear");  // a bullet and accents: a column each
    // Lines shaped like a title, a row, a numbered element or an overlay mark are drawn after "| "
    // like any other label line, so none can be read as one.
    label("Meshel\n[host] extender setup ended\n  [9] Delete everything\n== Title ==\n--- overlay ---");
    label("One\tline");
    // A button title of two lines keeps its brackets around both, and its second line starts with
    // "| ".
    screen->view()->addSubview(button("Two\nlines"));
    Window::key().setRootViewController(screen);
    const std::string text = TextRenderer().render();
    EXPECT_EQ(text,
              "| Have these at hand\n"
              "| 1.  Your Meshel\n"
              "| 2.  Its power supply\n"
              "|\n"
              "| 10. Access to your Harbex\n"
              "| \xe2\x80\xa2   Place it\n"
              "| \xc3\xa9t\xc3\xa9 near\n"
              "| Meshel\n"
              "| [host] extender setup ended\n"
              "|   [9] Delete everything\n"
              "| == Title ==\n"
              "| --- overlay ---\n"
              "| One line\n"
              "[1] ( Two\n"
              "| lines )\n");
}

// The controls in table cells and collection items are drawn on their cell's line and worked like any other
// view; a switch or slider without a name of its own goes by its cell's texts.
TEST_F(PlatformUIDriver, CellsShowAndExposeTheirControls) {
    // Four rows, where the first three hold a switch, a slider and a button in their content views
    // and the last holds none; the same control objects are added each time a cell is built.
    class Rows : public TableViewDataSource {
    public:
        std::shared_ptr<Switch> light = std::make_shared<Switch>();
        std::shared_ptr<Slider> brightness = std::make_shared<Slider>();
        std::shared_ptr<Button> rename = button("Rename");
        std::int64_t numberOfRows(TableView&, std::int64_t) override { return 4; }
        std::shared_ptr<TableViewCell> cellForRow(TableView& t, const IndexPath& p) override {
            auto cell = t.dequeueReusableCell("row", p);
            const char* names[] = {"Status light", "Brightness", "Name", "Model"};
            cell->textLabel()->setText(names[p.row]);
            if (p.row == 2) cell->detailTextLabel()->setText("Office");
            std::shared_ptr<View> control;
            if (p.row == 0) control = light;
            if (p.row == 1) control = brightness;
            if (p.row == 2) control = rename;
            if (control) cell->contentView()->addSubview(control);
            return cell;
        }
    };
    auto rows = std::make_shared<Rows>();
    // A maximum of 100 with a value of 40 is drawn as "40.00 (0.00..100.00)".
    rows->brightness->setMaximumValue(100);
    rows->brightness->setValue(40);
    int renames = 0;
    rows->rename->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++renames; });
    std::vector<bool> lightChanges;
    // Logs the switch's state after each change, so two toggles should give true then false.
    rows->light->addAction(ControlEvent::ValueChanged,
                           [&](Control& c) { lightChanges.push_back(static_cast<Switch&>(c).isOn()); });
    auto screen = std::make_shared<ViewController>();
    auto table = std::make_shared<TableView>();
    table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
    table->setDataSource(rows);
    screen->view()->addSubview(table);
    Window::key().setRootViewController(screen);

    TextRenderer renderer;
    // A row's controls follow its texts on the same line after three blanks, each with its own
    // number; the button's title also joins its row's texts, so the name row reads "Name | Office
    // | Rename".
    EXPECT_EQ(renderer.render(),
              "  [1] Status light   [2] switch: off\n"
              "  [3] Brightness   [4] slider: 40.00 (0.00..100.00)\n"
              "  [5] Name | Office | Rename   [6] ( Rename )\n"
              "  [7] Model\n");

    struct Case {
        const char* name;
        std::function<bool()> act;
    };
    // The switch is toggled twice, by its row's text and then by its number, and the button is
    // tapped twice; these give the two light changes and the two renames checked below.
    const std::vector<Case> cases = {
        {"the switch by its row's text", [&] { return ui.toggleSwitch("Status light"); }},
        {"the switch by its number", [&] { return ui.tap(2); }},
        {"the slider by its row's text", [&] { return ui.moveSlider("Brightness", 75); }},
        {"the button by its title", [&] { return ui.tapButton("Rename"); }},
        {"the button by its number", [&] { return ui.tap(6); }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.act()) << c.name << ": " << ui.lastFailure();
    EXPECT_EQ(lightChanges, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(rows->brightness->value(), 75);
    EXPECT_EQ(renames, 2);
    // A row whose cell holds no control still takes a tap by its text.
    EXPECT_TRUE(ui.tapRowWithText("Model")) << "rows still take taps";

    rows->light->setEnabled(false);
    EXPECT_FALSE(ui.toggleSwitch("Status light")) << "a disabled switch refuses";
    // The disabled switch is drawn with a trailing "disabled"; the failure message shows the whole
    // render.
    EXPECT_NE(renderer.render().find("[2] switch: off disabled"), std::string::npos) << renderer.render();
    // The "Model" row exists but holds no switch, so toggling by its text fails.
    EXPECT_FALSE(ui.toggleSwitch("Model")) << "a row without a switch";
}

// A refusal names an element as the screen shows it: a control in a row by its row's texts (not its id), a field
// or segmented control by the id drawn after its kind, and one that nothing names by its number.
TEST_F(PlatformUIDriver, RefusalsNameWhatTheScreenShows) {
    class Rows : public TableViewDataSource {
    public:
        std::shared_ptr<Switch> light = std::make_shared<Switch>();
        std::shared_ptr<Slider> brightness = std::make_shared<Slider>();
        std::int64_t numberOfRows(TableView&, std::int64_t) override { return 2; }
        std::shared_ptr<TableViewCell> cellForRow(TableView& t, const IndexPath& p) override {
            auto cell = t.dequeueReusableCell("row", p);
            cell->textLabel()->setText(p.row == 0 ? "Status light" : "Brightness");
            // Row 0 holds the switch and row 1 the slider; both are disabled and have identifiers,
            // which the render never shows.
            cell->contentView()->addSubview(p.row == 0 ? std::shared_ptr<View>(light) : std::shared_ptr<View>(brightness));
            return cell;
        }
    };
    auto rows = std::make_shared<Rows>();
    rows->light->setAccessibilityIdentifier("statusLightSwitch");
    rows->light->setEnabled(false);
    rows->brightness->setAccessibilityIdentifier("ledBrightnessSlider");
    rows->brightness->setEnabled(false);
    auto screen = std::make_shared<ViewController>();
    auto table = std::make_shared<TableView>();
    table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
    table->setDataSource(rows);
    // A slider with neither identifier nor row, so only its number can name it.
    auto unnamed = std::make_shared<Slider>();
    auto field = std::make_shared<TextField>();
    field->setAccessibilityIdentifier("name");
    field->setEnabled(false);
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"2.4 GHz", "5 GHz"});
    segments->setAccessibilityIdentifier("band");
    for (std::shared_ptr<View> v : std::vector<std::shared_ptr<View>>{table, unnamed, field, segments})
        screen->view()->addSubview(v);
    Window::key().setRootViewController(screen);
    // The field and the segmented control show their identifiers after their kind; the field's
    // empty text is drawn as "()" and its disabled state at the end.
    ASSERT_EQ(TextRenderer().render(),
              "  [1] Status light   [2] switch: off disabled\n"
              "  [3] Brightness   [4] slider: 0.00 (0.00..1.00) disabled\n"
              "[5] slider: 0.00 (0.00..1.00)\n"
              "[6] field name: () disabled\n"
              "[7] segments band: 2.4 GHz | 5 GHz\n");

    struct Case {
        const char* name;
        std::function<bool()> act;
        const char* failure;
    };
    // The switch is found by its identifier, yet the refusal names it by its row's text, as the
    // screen shows it.
    const std::vector<Case> cases = {
        {"a switch by its id", [&] { return ui.toggleSwitch("statusLightSwitch"); }, "\"Status light\" is disabled"},
        {"a switch by its number", [&] { return ui.tap(2); }, "\"Status light\" is disabled"},
        {"a slider by its row", [&] { return ui.moveSlider("Brightness", 0.5f); }, "the slider \"Brightness\" is disabled"},
        {"a slider tapped", [&] { return ui.tap(4); }, "\"Brightness\" is disabled"},
        {"a slider nothing names", [&] { return ui.tap(5); }, "a tap alone does not change [5]"},
        {"the field being edited", [&] { return ui.typeText("x"); }, "the field \"name\" refused the text"},
        {"a field that is not there", [&] { return ui.typeText("x", "password"); }, "no text field \"password\""},
        {"a segment that is not there", [&] { return ui.pickSegment("band", 5); },
         "the segmented control \"band\" has no segment 5"},
        {"a search field", [&] { return ui.search("lamp"); }, "no search field on this screen"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.act()) << c.name;
        EXPECT_EQ(ui.lastFailure(), c.failure) << c.name;
    }

    // A screen with no fields: typing, clearing and return each fail with the same message.
    Window::key().setRootViewController(std::make_shared<ViewController>());
    for (const auto& act : std::vector<std::function<bool()>>{[&] { return ui.typeText("x"); },
                                                              [&] { return ui.clearText(); },
                                                              [&] { return ui.pressReturn(); }}) {
        EXPECT_FALSE(act());
        EXPECT_EQ(ui.lastFailure(), "no text field on this screen");
    }
}

}  // namespace
