#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/UIReport.h"

namespace platform {

// --- cells ---

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        if (contentView_->superview().get() != this) addSubview(contentView_);
        textLabel_ = std::make_shared<Label>();
        contentView_->insertSubview(textLabel_, imageView_ ? 1 : 0);
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        textLabel();
        detailTextLabel_ = std::make_shared<Label>();
        auto& subs = contentView_->subviews();
        auto it = std::find(subs.begin(), subs.end(), textLabel_);
        contentView_->insertSubview(detailTextLabel_, static_cast<std::size_t>(it - subs.begin()) + 1);
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        if (contentView_->superview().get() != this) addSubview(contentView_);
        imageView_ = std::make_shared<ImageView>();
        contentView_->insertSubview(imageView_, 0);
    }
    return imageView_;
}

void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        addSubview(textLabel_);
    }
    return textLabel_;
}

// --- table ---

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& ds) {
    dataSource_ = ds;
    if (loaded_) reloadData();
}

void TableView::registerCell(const std::string& reuseIdentifier, CellMaker maker) {
    cellMakers_[reuseIdentifier] = std::move(maker);
}

void TableView::registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterMaker maker) {
    headerMakers_[reuseIdentifier] = std::move(maker);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto& pool = pool_[reuseIdentifier];
    if (pool.empty()) return nullptr;
    auto cell = pool.front();
    pool.erase(pool.begin());
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              const IndexPath& indexPath) {
    if (auto cell = dequeueReusableCell(reuseIdentifier)) return cell;
    auto it = cellMakers_.find(reuseIdentifier);
    std::shared_ptr<TableViewCell> cell;
    if (it != cellMakers_.end() && it->second) cell = it->second();
    if (!cell) {
        UIReport::record("cell", "Unable to dequeue a cell with identifier " + reuseIdentifier +
                                     " for row " + indexPath.describe() + ": nothing registered");
        cell = std::make_shared<TableViewCell>();
    }
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& id) {
    auto& pool = headerPool_[id];
    if (!pool.empty()) {
        auto view = pool.front();
        pool.erase(pool.begin());
        view->prepareForReuse();
        return view;
    }
    auto it = headerMakers_.find(id);
    if (it != headerMakers_.end() && it->second) return it->second();
    return std::make_shared<TableViewHeaderFooterView>(id);
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (!cell) return;
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& indexPath) {
    auto ds = dataSource();
    std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRow(*this, indexPath) : nullptr;
    if (!cell) {
        UIReport::record("cell", "The data source answered no cell for row " + indexPath.describe());
        cell = std::make_shared<TableViewCell>();
    }
    if (auto d = delegate()) d->willDisplayCell(*this, *cell, indexPath);
    return cell;
}

void TableView::loadIfNeeded() {
    if (!loaded_) reloadData();
}

void TableView::reloadData() {
    auto self = shared_from_this();
    for (auto& section : cells_)
        for (auto& cell : section) recycle(cell);
    for (auto& [s, v] : headers_)
        if (auto h = std::dynamic_pointer_cast<TableViewHeaderFooterView>(v); h && !h->reuseIdentifier().empty())
            headerPool_[h->reuseIdentifier()].push_back(h);
    cells_.clear();
    headers_.clear();
    footers_.clear();
    selected_.reset();
    loaded_ = true;
    ++reloadCount_;
    auto ds = dataSource();
    if (!ds) return;
    const std::int64_t sections = std::max<std::int64_t>(0, ds->numberOfSections(*this));
    cells_.resize(static_cast<std::size_t>(sections));
    for (std::int64_t s = 0; s < sections; ++s) {
        const std::int64_t rows = std::max<std::int64_t>(0, ds->numberOfRows(*this, s));
        for (std::int64_t r = 0; r < rows; ++r) cells_[s].push_back(makeCell(IndexPath{s, r}));
    }
}

std::int64_t TableView::numberOfSections() {
    loadIfNeeded();
    return static_cast<std::int64_t>(cells_.size());
}

std::int64_t TableView::numberOfRows(std::int64_t section) {
    loadIfNeeded();
    if (section < 0 || section >= static_cast<std::int64_t>(cells_.size())) return 0;
    return static_cast<std::int64_t>(cells_[section].size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& p) {
    if (p.row < 0 || p.row >= numberOfRows(p.section)) return nullptr;
    return cells_[p.section][p.row];
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    loadIfNeeded();
    for (std::size_t s = 0; s < cells_.size(); ++s)
        for (std::size_t r = 0; r < cells_[s].size(); ++r)
            if (cells_[s][r].get() == &cell) return IndexPath{std::int64_t(s), std::int64_t(r)};
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    loadIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& section : cells_) out.insert(out.end(), section.begin(), section.end());
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    loadIfNeeded();
    std::vector<IndexPath> out;
    for (std::size_t s = 0; s < cells_.size(); ++s)
        for (std::size_t r = 0; r < cells_[s].size(); ++r) out.push_back({std::int64_t(s), std::int64_t(r)});
    return out;
}

std::shared_ptr<View> TableView::headerView(std::int64_t section) {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    if (auto it = headers_.find(section); it != headers_.end()) return it->second;
    auto d = delegate();
    auto view = d ? d->viewForHeader(*this, section) : nullptr;
    if (view) headers_[section] = view;
    return view;
}

std::shared_ptr<View> TableView::footerView(std::int64_t section) {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    if (auto it = footers_.find(section); it != footers_.end()) return it->second;
    auto d = delegate();
    auto view = d ? d->viewForFooter(*this, section) : nullptr;
    if (view) footers_[section] = view;
    return view;
}

std::optional<std::string> TableView::headerTitle(std::int64_t section) {
    auto ds = dataSource();
    if (!ds || section < 0 || section >= numberOfSections()) return std::nullopt;
    return ds->titleForHeader(*this, section);
}

std::optional<std::string> TableView::footerTitle(std::int64_t section) {
    auto ds = dataSource();
    if (!ds || section < 0 || section >= numberOfSections()) return std::nullopt;
    return ds->titleForFooter(*this, section);
}

double TableView::heightForRow(const IndexPath& indexPath) {
    if (auto d = delegate())
        if (auto h = d->heightForRow(*this, indexPath)) return *h;
    return rowHeight_;
}

// --- updates ---

void TableView::beginUpdates() {
    if (updateDepth_++ == 0) batch_ = Batch{};
}

bool TableView::endUpdates() {
    if (updateDepth_ == 0) return true;
    if (--updateDepth_ > 0) return true;
    auto batch = std::move(batch_);
    batch_ = Batch{};
    return applyBatch(batch);
}

bool TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    beginUpdates();
    if (updates) updates();
    const bool ok = endUpdates();
    if (completion) completion(ok);
    return ok;
}

bool TableView::single(const std::function<void(Batch&)>& fill) {
    if (updateDepth_ > 0) {
        fill(batch_);
        return true;
    }
    Batch batch;
    fill(batch);
    return applyBatch(batch);
}

bool TableView::insertSections(const IndexSet& sections, TableViewRowAnimation) {
    return single([&](Batch& b) { b.insertedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::deleteSections(const IndexSet& sections, TableViewRowAnimation) {
    return single([&](Batch& b) { b.deletedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::reloadSections(const IndexSet& sections, TableViewRowAnimation) {
    return single([&](Batch& b) { b.reloadedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return single([&](Batch& b) { b.insertedRows.insert(b.insertedRows.end(), rows.begin(), rows.end()); });
}
bool TableView::deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return single([&](Batch& b) { b.deletedRows.insert(b.deletedRows.end(), rows.begin(), rows.end()); });
}
bool TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return single([&](Batch& b) { b.reloadedRows.insert(b.reloadedRows.end(), rows.begin(), rows.end()); });
}

bool TableView::checkBatch(const Batch& b, const std::vector<std::int64_t>& newCounts, std::string& why) const {
    const auto oldS = static_cast<std::int64_t>(cells_.size());
    const auto newS = static_cast<std::int64_t>(newCounts.size());
    auto s = [](std::int64_t v) { return std::to_string(v); };
    for (auto d : b.deletedSections)
        if (d < 0 || d >= oldS) {
            why = "attempt to delete section " + s(d) + ", but there are only " + s(oldS) + " sections before the update";
            return false;
        }
    for (auto d : b.reloadedSections)
        if (d < 0 || d >= oldS) {
            why = "attempt to reload section " + s(d) + ", but there are only " + s(oldS) + " sections before the update";
            return false;
        }
    for (auto i : b.insertedSections)
        if (i < 0 || i >= newS) {
            why = "attempt to insert section " + s(i) + " but there are only " + s(newS) + " sections after the update";
            return false;
        }
    const auto inserted = static_cast<std::int64_t>(b.insertedSections.size());
    const auto deleted = static_cast<std::int64_t>(b.deletedSections.size());
    if (newS != oldS + inserted - deleted) {
        why = "Invalid update: invalid number of sections. The number of sections contained in the table view after "
              "the update (" + s(newS) + ") must be equal to the number of sections contained in the table view "
              "before the update (" + s(oldS) + "), plus or minus the number of sections inserted or deleted (" +
              s(inserted) + " inserted, " + s(deleted) + " deleted).";
        return false;
    }
    std::set<IndexPath> insertedRows(b.insertedRows.begin(), b.insertedRows.end());
    std::set<IndexPath> deletedRows(b.deletedRows.begin(), b.deletedRows.end());
    for (const auto& p : deletedRows) {
        if (p.section < 0 || p.section >= oldS || b.deletedSections.count(p.section) || p.row < 0 ||
            p.row >= static_cast<std::int64_t>(cells_[p.section].size())) {
            why = "attempt to delete row " + s(p.row) + " from section " + s(p.section) + " which only contains " +
                  s(p.section >= 0 && p.section < oldS ? std::int64_t(cells_[p.section].size()) : 0) +
                  " rows before the update";
            return false;
        }
    }
    for (const auto& p : insertedRows) {
        if (p.section < 0 || p.section >= newS || b.insertedSections.count(p.section) || p.row < 0 ||
            p.row >= newCounts[p.section]) {
            why = "attempt to insert row " + s(p.row) + " into section " + s(p.section) + ", but there are only " +
                  s(p.section >= 0 && p.section < newS ? newCounts[p.section] : 0) + " rows in section " +
                  s(p.section) + " after the update";
            return false;
        }
    }
    // Surviving old sections map, in order, onto the new sections that were not inserted.
    std::int64_t o = 0;
    for (std::int64_t n = 0; n < newS; ++n) {
        if (b.insertedSections.count(n)) continue;
        while (b.deletedSections.count(o)) ++o;
        if (!b.reloadedSections.count(o)) {
            std::int64_t ins = 0, del = 0;
            for (const auto& p : insertedRows) ins += p.section == n;
            for (const auto& p : deletedRows) del += p.section == o;
            const auto before = static_cast<std::int64_t>(cells_[o].size());
            if (newCounts[n] != before + ins - del) {
                why = "Invalid update: invalid number of rows in section " + s(n) + ". The number of rows contained in "
                      "an existing section after the update (" + s(newCounts[n]) + ") must be equal to the number of "
                      "rows contained in that section before the update (" + s(before) + "), plus or minus the "
                      "number of rows inserted or deleted from that section (" + s(ins) + " inserted, " + s(del) +
                      " deleted).";
                return false;
            }
        }
        ++o;
    }
    return true;
}

bool TableView::applyBatch(const Batch& b) {
    auto self = shared_from_this();
    auto ds = dataSource();
    if (!loaded_ || !ds) {
        reloadData();
        return true;
    }
    std::vector<std::int64_t> newCounts;
    const std::int64_t newS = std::max<std::int64_t>(0, ds->numberOfSections(*this));
    for (std::int64_t s = 0; s < newS; ++s) newCounts.push_back(std::max<std::int64_t>(0, ds->numberOfRows(*this, s)));
    std::string why;
    if (!checkBatch(b, newCounts, why)) {
        UIReport::record("tableUpdate", why);
        reloadData();
        return false;
    }
    std::set<IndexPath> insertedRows(b.insertedRows.begin(), b.insertedRows.end());
    std::set<IndexPath> deletedRows(b.deletedRows.begin(), b.deletedRows.end());
    std::set<IndexPath> reloadedRows(b.reloadedRows.begin(), b.reloadedRows.end());
    auto old = std::move(cells_);
    cells_.assign(static_cast<std::size_t>(newS), {});
    std::vector<bool> oldUsed(old.size(), false);
    std::int64_t o = 0;
    for (std::int64_t n = 0; n < newS; ++n) {
        auto& out = cells_[n];
        if (b.insertedSections.count(n)) {
            for (std::int64_t r = 0; r < newCounts[n]; ++r) out.push_back(makeCell({n, r}));
            continue;
        }
        while (b.deletedSections.count(o)) ++o;
        oldUsed[o] = true;
        auto& before = old[o];
        if (b.reloadedSections.count(o)) {
            for (auto& c : before) recycle(c);
            for (std::int64_t r = 0; r < newCounts[n]; ++r) out.push_back(makeCell({n, r}));
            ++o;
            continue;
        }
        std::vector<std::pair<std::int64_t, std::shared_ptr<TableViewCell>>> survivors;
        for (std::int64_t r = 0; r < std::int64_t(before.size()); ++r) {
            if (deletedRows.count({o, r})) {
                recycle(before[r]);
            } else {
                survivors.emplace_back(r, before[r]);
            }
        }
        std::size_t next = 0;
        for (std::int64_t r = 0; r < newCounts[n]; ++r) {
            if (insertedRows.count({n, r}) || next >= survivors.size()) {
                out.push_back(makeCell({n, r}));
                continue;
            }
            auto [oldRow, cell] = survivors[next++];
            if (reloadedRows.count({o, oldRow})) {
                recycle(cell);
                cell = makeCell({n, r});
            }
            out.push_back(cell);
        }
        ++o;
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!oldUsed[i])
            for (auto& c : old[i]) recycle(c);
    headers_.clear();
    footers_.clear();
    selected_.reset();
    return true;
}

// --- selection ---

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position) {
    if (selected_)
        if (auto cell = cellForRow(*selected_)) cell->setSelected(false, animated);
    selected_.reset();
    if (!indexPath) return;
    if (auto cell = cellForRow(*indexPath)) {
        cell->setSelected(true, animated);
        selected_ = indexPath;
        if (position != TableViewScrollPosition::None) lastScrolled_ = indexPath;
    }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    if (selected_ != indexPath) return;
    if (auto cell = cellForRow(indexPath)) cell->setSelected(false, animated);
    selected_.reset();
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition, bool) { lastScrolled_ = indexPath; }

bool TableView::userSelectRow(const IndexPath& indexPath) {
    if (!allowsSelection_ || !cellForRow(indexPath)) return false;
    auto self = shared_from_this();
    auto d = delegate();
    std::optional<IndexPath> target = indexPath;
    if (d) target = d->willSelectRow(*this, indexPath);
    if (!target || !cellForRow(*target)) return false;
    if (selected_ && *selected_ != *target) {
        const auto previous = *selected_;
        deselectRow(previous, false);
        if (d) d->didDeselectRow(*this, previous);
    }
    selectRow(target, false, TableViewScrollPosition::None);
    if (d) d->didSelectRow(*this, *target);
    return true;
}

std::vector<EditAction> TableView::editMenuActions(const IndexPath& indexPath) {
    auto d = delegate();
    if (!d || !cellForRow(indexPath) || !d->shouldShowMenuForRow(*this, indexPath)) return {};
    std::vector<EditAction> actions;
    if (d->canPerformAction(*this, EditAction::Copy, indexPath)) actions.push_back(EditAction::Copy);
    return actions;
}

bool TableView::userCopyRow(const IndexPath& indexPath) {
    auto actions = editMenuActions(indexPath);
    if (std::find(actions.begin(), actions.end(), EditAction::Copy) == actions.end()) return false;
    auto self = shared_from_this();
    if (auto d = delegate()) d->performAction(*this, EditAction::Copy, indexPath);
    return true;
}

// --- table screen ---

std::shared_ptr<TableView> TableViewController::tableView() {
    view();
    return table_;
}

void TableViewController::loadView() {
    table_ = std::make_shared<TableView>(style_);
    setView(table_);
    auto self = std::dynamic_pointer_cast<TableViewController>(shared_from_this());
    table_->setDataSource(self);
    table_->setDelegate(self);
}

void TableViewController::viewWillAppear(bool animated) {
    if (table_) table_->loadIfNeeded();
}

}  // namespace platform
