/*
 * Tests a data-driven table view against one model that acts as both its data source and its
 * delegate. The model counts each data callback, so tests can see when the table asks and how
 * often. The fixture registers a cell factory under "cell" and records every cell it builds in
 * made, which separates newly built cells from reused ones. Each test drives the table directly
 * (loading, reloading, selecting, copying, updating) or, in the last test, through the UI driver
 * from a window's root screen. Results are checked by comparing the displayed texts of the visible
 * cells with the expected rows.
 */
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UIDriver.h"
#include "platform_ui/UITestSupport.h"

using namespace platform;

namespace {

// Counts how often the table hands this cell back for reuse; the base prepareForReuse runs first
// so its own reset still happens before the count goes up.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    int reuses = 0;
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
};

// Rows are read as sections[section][row]. calls counts each data-source callback by key,
// refuseRow makes willSelectRow veto one row number in any section, and selected records each
// confirmed selection in order.
class Model : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections{{"a", "b"}, {"c"}};
    std::map<std::string, int> calls;
    std::optional<std::int64_t> refuseRow;
    std::vector<IndexPath> selected;

    std::int64_t numberOfSections(TableView&) override {
        ++calls["sections"];
        return std::int64_t(sections.size());
    }
    std::int64_t numberOfRows(TableView&, std::int64_t s) override {
        ++calls["rows"];
        // Indexes without a range check, so it relies on the table passing only sections below the
        // count returned by numberOfSections.
        return std::int64_t(sections[s].size());
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& p) override {
        ++calls["cell"];
        // Dequeues through the table so the factory or the reuse pool supplies the cell. The text
        // is set on every call because a reused cell may still carry an earlier row's text.
        auto cell = table.dequeueReusableCell("cell", p);
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& p) override {
        // Only the row number is compared, so with refuseRow = 1 both {0,1} and {1,1} are refused;
        // returning nullopt cancels the selection.
        if (refuseRow && p.row == *refuseRow) return std::nullopt;
        return p;
    }
    void didSelectRow(TableView&, const IndexPath& p) override { selected.push_back(p); }
    // Only section 1 gets an edit menu, so with the default data only row "c" can be copied.
    bool shouldShowMenuForRow(TableView&, const IndexPath& p) override { return p.section == 1; }
    // Copy is the only action this delegate allows, for any row that shows a menu.
    bool canPerformAction(TableView&, EditAction a, const IndexPath&) override { return a == EditAction::Copy; }
    void performAction(TableView&, EditAction, const IndexPath& p) override {
        // Writes the row's text to the shared pasteboard, which the tests read back to confirm the
        // copy arrived.
        Pasteboard::general().setString(sections[p.section][p.row]);
    }
};

class PlatformUITableView : public uitest::UIFixture {
public:
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    // Every cell the factory built, in creation order; its size counts the cells the pool could
    // not supply, and each entry exposes its reuse count.
    std::vector<std::shared_ptr<CountingCell>> made;

    PlatformUITableView() {
        // Each call appends the new cell to made and also returns it, so made grows only when the
        // table asks the factory instead of reusing a cell.
        table->registerCell("cell", [this] {
            made.push_back(std::make_shared<CountingCell>());
            return made.back();
        });
        table->setDataSource(model);
        table->setDelegate(model);
    }
    // Reads the displayed text of each visible cell in the order visibleCells gives them; the
    // tests expect that order to be section first, then row.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto& cell : table->visibleCells()) out.push_back(cell->textLabel()->displayedText());
        return out;
    }
};

// Expects lazy loading. The first numberOfSections call triggers one sections query, one rows
// query per section (2) and one cell per row (2 + 1 = 3).
TEST_F(PlatformUITableView, LoadsOnFirstReadAndAsksForEveryRow) {
    EXPECT_TRUE(model->calls.empty()) << "nothing is asked before the table is read";
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(model->calls["sections"], 1);
    EXPECT_EQ(model->calls["rows"], 2);
    EXPECT_EQ(model->calls["cell"], 3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
    // An out-of-range section or row is expected to give 0 rows and a null cell, without reaching
    // the model's unchecked indexing.
    EXPECT_EQ(table->numberOfRows(5), 0);
    EXPECT_EQ(table->cellForRow({0, 9}), nullptr);
}

// Three cells exist after the first load. Reloading with four rows is expected to run
// prepareForReuse on all three pooled cells and build one new one, without raising any "cell"
// report for the registered identifier.
TEST_F(PlatformUITableView, ReloadReusesCellsAfterPreparingThem) {
    table->loadIfNeeded();
    ASSERT_EQ(made.size(), 3u);
    model->sections = {{"x", "y", "z", "w"}};
    table->reloadData();
    EXPECT_EQ(made.size(), 4u) << "three cells come back from the pool, one is new";
    int reused = 0;
    for (auto& cell : made) reused += cell->reuses;
    EXPECT_EQ(reused, 3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(UIReport::count("cell"), 0u);

    // An unregistered identifier still yields a cell, but it is expected to add exactly one "cell"
    // report.
    auto unknown = table->dequeueReusableCell("nobody", {0, 0});
    EXPECT_NE(unknown, nullptr);
    EXPECT_EQ(UIReport::count("cell"), 1u);
}

TEST_F(PlatformUITableView, SelectionAsksWillSelectWhichMayRefuse) {
    // With refuseRow = 1, row {0,0} is selected and row {0,1} is refused, so didSelectRow only
    // ever sees {0,0}.
    model->refuseRow = 1;
    EXPECT_TRUE(table->userSelectRow({0, 0}));
    EXPECT_FALSE(table->userSelectRow({0, 1}));
    EXPECT_EQ(model->selected, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
    EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());
    // Deselecting is expected to clear both the table's selected path and the cell's own selected
    // state.
    table->deselectRow({0, 0}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_FALSE(table->cellForRow({0, 0})->isSelected());
}

TEST_F(PlatformUITableView, CopyIsOfferedWhereTheDelegateSaysAndGoesToThePasteboard) {
    // Row {0,0} is in section 0, where shouldShowMenuForRow returns false, so no actions are
    // offered and the copy fails; row {1,0} offers Copy and puts "c" on the pasteboard.
    EXPECT_TRUE(table->editMenuActions({0, 0}).empty());
    EXPECT_FALSE(table->userCopyRow({0, 0}));
    EXPECT_EQ(table->editMenuActions({1, 0}), (std::vector<EditAction>{EditAction::Copy}));
    EXPECT_TRUE(table->userCopyRow({1, 0}));
    EXPECT_EQ(Pasteboard::general().string(), "c");
}

// One update scenario: the model's data after the change, the update call, whether the table
// should accept it against the new counts, and the texts visible afterwards.
struct UpdateCase {
    const char* name;
    std::vector<std::vector<std::string>> after;
    std::function<bool(TableView&)> update;
    bool consistent;
    std::vector<std::string> texts;  // what the table shows afterwards
};

// In every case, accepted or rejected, the expected texts equal the after data. So a rejected
// update is expected to end with the table showing the data source's current contents and one
// "tableUpdate" report. For example, "rows counted wrong" inserts into section 1 while the data
// grew section 0 from 2 to 3 rows.
TEST_F(PlatformUITableView, UpdatesAreCheckedAgainstTheNewCounts) {
    const std::vector<UpdateCase> cases = {
        {"insert a section", {{"a", "b"}, {"n"}, {"c"}}, [](TableView& t) { return t.insertSections({1}); }, true,
         {"a", "b", "n", "c"}},
        {"delete a section", {{"c"}}, [](TableView& t) { return t.deleteSections({0}); }, true, {"c"}},
        {"insert without a new section", {{"a", "b"}, {"c"}}, [](TableView& t) { return t.insertSections({1}); },
         false, {"a", "b", "c"}},
        {"delete but the data kept it", {{"a", "b"}, {"c"}}, [](TableView& t) { return t.deleteSections({1}); },
         false, {"a", "b", "c"}},
        {"delete a section out of range", {{"a", "b"}}, [](TableView& t) { return t.deleteSections({2}); }, false,
         {"a", "b"}},
        {"insert and delete rows in one batch", {{"a", "n"}, {"c", "m"}},
         [](TableView& t) {
             // Counts per section: section 0 goes from 2 to 2 (one deleted, one inserted) and
             // section 1 goes from 1 to 2. Both match the after data, so the batch is accepted.
             return t.performBatchUpdates([&] {
                 t.deleteRows({{0, 1}});
                 t.insertRows({{0, 1}, {1, 1}});
             });
         },
         true, {"a", "n", "c", "m"}},
        {"rows counted wrong", {{"a", "b", "x"}, {"c"}}, [](TableView& t) { return t.insertRows({{1, 1}}); }, false,
         {"a", "b", "x", "c"}},
        {"nested begin and end apply once", {{"a", "b"}},
         [](TableView& t) {
             // Only the outer endUpdates is expected to apply and check. Removing section 1 leaves
             // one section, matching the after data, so the last call returns true.
             t.beginUpdates();
             t.beginUpdates();
             t.deleteSections({1});
             t.endUpdates();
             return t.endUpdates();
         },
         true, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIReport::reset();
        model->sections = {{"a", "b"}, {"c"}};
        table->reloadData();
        // Kept so that accepted cases whose first row is still "a" can check that the surviving
        // row holds the same cell object, not a rebuilt one.
        const auto kept = table->cellForRow({0, 0});
        model->sections = c.after;
        EXPECT_EQ(c.update(*table), c.consistent);
        // Streams the last report message so a failing case shows why the table accepted or
        // rejected the update.
        EXPECT_EQ(UIReport::count("tableUpdate"), c.consistent ? 0u : 1u) << UIReport::lastMessage();
        EXPECT_EQ(texts(), c.texts);
        // "delete a section" leaves "c" first, so the same-cell check is skipped there.
        if (c.consistent && c.after.front().front() == "a") {
            EXPECT_EQ(table->cellForRow({0, 0}), kept) << "a row that survives keeps its cell";
        }
    }
    // The table knows 2 sections while the data now has 3, so reloadSections is expected to fail
    // the section-count check and report a message about the number of sections.
    UIReport::reset();
    model->sections = {{"a", "b"}, {"c"}};
    table->reloadData();
    model->sections = {{"a", "b"}, {"c"}, {"d"}};
    table->reloadSections({0});
    EXPECT_NE(UIReport::lastMessage("tableUpdate").find("invalid number of sections"), std::string::npos);
}

TEST_F(PlatformUITableView, RowsAreReadAndTappedThroughTheDriver) {
    // Installs the table in a root screen so the driver can find its rows; the driver lists all
    // three rows in order, with their index paths.
    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(table);
    Window::key().setRootViewController(screen);
    UIDriver ui;
    auto rows = ui.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].text, "c");
    EXPECT_EQ(rows[2].indexPath, (IndexPath{1, 0}));
    // Tapping "b" selects {0,1}; no row is refused in this test.
    EXPECT_TRUE(ui.tapRowWithText("b"));
    EXPECT_EQ(model->selected, (std::vector<IndexPath>{{0, 1}}));
    // While the application ignores interaction events, the tap is expected to fail with this
    // reason; ending the ignore lets the copy of {1,0} through.
    Application::shared().beginIgnoringInteractionEvents();
    EXPECT_FALSE(ui.tapRow(0, 0));
    EXPECT_EQ(ui.lastFailure(), "touches are ignored");
    Application::shared().endIgnoringInteractionEvents();
    EXPECT_TRUE(ui.copyRow(1, 0));
    EXPECT_EQ(Pasteboard::general().string(), "c");
}

}  // namespace
