#pragma once
// A table of sections and rows, filled by a data source and steered by a delegate, with cell reuse.
//
//   class DeviceListScreen : public platform::TableViewController {
//       std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override { return items_.size(); }
//       std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
//                                                           const platform::IndexPath& path) override {
//           auto cell = table.dequeueReusableCell("deviceCell", path);
//           cell->textLabel()->setText(items_[path.row]);
//           return cell;
//       }
//   };
//   table->registerCell("deviceCell", [] { return std::make_shared<DeviceCell>(); });
//
// Behaviour:
// - Every row is "visible" (there is no screen to scroll): the table asks for a cell for every row when it
//   loads (first read of rows, a layout pass, or reloadData()), and keeps those cells.
// - reloadData() hands every cell back to the reuse pool and asks again; a cell taken from the pool gets
//   prepareForReuse() before dequeue answers it.
// - insertSections/deleteSections/insertRows/deleteRows/reloadRows, alone or between beginUpdates() and
//   endUpdates() (or in performBatchUpdates()), are checked against the data source's new counts as the
//   platform checks them. An inconsistent update is reported to UIReport ("tableUpdate") with the platform's
//   explanation, the table reloads in full from the data source, and the update answers false.
//   Rows that survive an update keep their cells; inserted and reloaded rows get new ones.
// - A tap (userSelectRow(), what the UI driver calls) asks willSelectRow (which may refuse or redirect),
//   selects the row and calls didSelectRow; a selected row tapped again stays selected.
// - The edit menu: shouldShowMenuForRow, canPerformAction(Copy), performAction(Copy): userCopyRow().
// - Data source and delegate are held weakly.
//
// Trap: dequeueReusableCell(id, path) for an identifier nobody registered reports "cell" and answers a
// plain cell, where the platform would raise.
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;

    std::int64_t item() const { return row; }
    static IndexPath forItem(std::int64_t item, std::int64_t section) { return IndexPath{section, item}; }
    auto operator<=>(const IndexPath&) const = default;
    std::string describe() const { return std::to_string(section) + "." + std::to_string(row); }
};

using IndexSet = std::set<std::int64_t>;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class EditAction { Copy };

class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = "");

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    /// Where cell content goes; textLabel, detailTextLabel and imageView live inside it, made on first use.
    std::shared_ptr<View> contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    TableViewCellAccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(TableViewCellAccessoryType a) { accessory_ = a; }
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated) { highlighted_ = highlighted; }
    /// Called when the cell is taken from the reuse pool again. The base clears the selection.
    virtual void prepareForReuse();

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessory_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
};

class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = "") : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<Label> textLabel();
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
    std::shared_ptr<Label> textLabel_;
};

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfSections(TableView&) { return 1; }
    virtual std::int64_t numberOfRows(TableView&, std::int64_t section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeader(TableView&, std::int64_t section) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, std::int64_t section) { return std::nullopt; }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// nullopt: the table's rowHeight.
    virtual std::optional<double> heightForRow(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeader(TableView&, std::int64_t section) { return std::nullopt; }
    virtual std::optional<double> heightForFooter(TableView&, std::int64_t section) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, std::int64_t section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, std::int64_t section) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    /// The row to select instead, or nullopt to refuse the selection.
    virtual std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual void didDeselectRow(TableView&, const IndexPath&) {}
    virtual bool shouldShowMenuForRow(TableView&, const IndexPath&) { return false; }
    virtual bool canPerformAction(TableView&, EditAction, const IndexPath&) { return false; }
    virtual void performAction(TableView&, EditAction, const IndexPath&) {}
};

class TableView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<TableViewCell>()>;
    using HeaderFooterMaker = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}
    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& ds);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& d) { delegate_ = d; }

    void registerCell(const std::string& reuseIdentifier, CellMaker maker);
    void registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterMaker maker);
    /// A pooled cell (after prepareForReuse), or nullptr when the pool has none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    /// A pooled cell, else a new registered one; never nullptr (see the trap above).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& reuseIdentifier);

    void reloadData();
    /// Loads the rows when they were never loaded (reads do this themselves).
    void loadIfNeeded();
    std::int64_t numberOfSections();
    std::int64_t numberOfRows(std::int64_t section);
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    /// The section's header view from the delegate, or nullptr.
    std::shared_ptr<View> headerView(std::int64_t section);
    std::shared_ptr<View> footerView(std::int64_t section);
    std::optional<std::string> headerTitle(std::int64_t section);
    std::optional<std::string> footerTitle(std::int64_t section);
    double heightForRow(const IndexPath& indexPath);

    // --- updates ---
    void beginUpdates();
    /// Answers whether the batch was consistent.
    bool endUpdates();
    bool performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = nullptr);
    bool insertSections(const IndexSet& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    bool deleteSections(const IndexSet& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    bool reloadSections(const IndexSet& sections, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    bool insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    bool deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    bool reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::Automatic);

    // --- selection ---
    /// Programmatic: no delegate calls. nullopt clears the selection.
    void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);
    std::optional<IndexPath> lastScrolledRow() const { return lastScrolled_; }

    // --- what a finger does (the UI driver calls these) ---
    bool userSelectRow(const IndexPath& indexPath);
    std::vector<EditAction> editMenuActions(const IndexPath& indexPath);
    bool userCopyRow(const IndexPath& indexPath);

    // --- looks ---
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }
    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> v) { tableHeaderView_ = std::move(v); }
    std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> v) { tableFooterView_ = std::move(v); }

    std::size_t reloadCount() const { return reloadCount_; }
    void layoutSubviews() override { loadIfNeeded(); }

protected:
    /// Loads only when its own layout is asked for; keeps its own content size.
    bool laysOutInEveryPass() const override { return false; }

private:
    struct Batch {
        IndexSet insertedSections, deletedSections, reloadedSections;
        std::vector<IndexPath> insertedRows, deletedRows, reloadedRows;
    };
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    bool applyBatch(const Batch& batch);
    bool checkBatch(const Batch& batch, const std::vector<std::int64_t>& newCounts, std::string& why) const;
    bool single(const std::function<void(Batch&)>& fill);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::map<std::string, CellMaker> cellMakers_;
    std::map<std::string, HeaderFooterMaker> headerMakers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerPool_;
    bool loaded_ = false;
    std::vector<std::vector<std::shared_ptr<TableViewCell>>> cells_;  // [section][row]
    std::map<std::int64_t, std::shared_ptr<View>> headers_, footers_;
    int updateDepth_ = 0;
    Batch batch_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> lastScrolled_;
    bool allowsSelection_ = true;
    double rowHeight_ = 44;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_ = 28;
    double sectionFooterHeight_ = 28;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::shared_ptr<View> backgroundView_, tableHeaderView_, tableFooterView_;
    std::size_t reloadCount_ = 0;
};

/// A screen whose view is a table, with itself as data source and delegate.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}
    std::shared_ptr<TableView> tableView();
    void loadView() override;
    std::int64_t numberOfRows(TableView&, std::int64_t) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override { return nullptr; }
    void viewWillAppear(bool animated) override;

private:
    TableViewStyle style_;
    std::shared_ptr<TableView> table_;
};

}  // namespace platform
