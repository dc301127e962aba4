#pragma once
// The content of a table screen: an ordered list of sections, each with an integer section id and an ordered
// list of integer cell ids (small enums that each feature defines). The data source answers its counts and
// builds its cells from the model; the model is rebuilt whenever the data changes.
//
//   KSTableModel model;
//   model.addCellId(CellName);                          // section 0 is made when missing
//   model.addSectionWithId(SectionPorts)->addCellWithId(CellPort);
//   model.numberOfRowsInSection(1);                     // 1
//   model.cellIdForIndexPath({1, 0});                   // CellPort
//   model.cellIdForIndexPath({5, 0});                   // NSNotFound
//
// Misses answer NSNotFound (INT64_MAX) for ids and indexes, nullptr for sections, nullopt for index paths.
// Several sections may share an id; lookups by id take the first. Main thread only, no lock.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/TableView.h"

namespace kestrune {

inline constexpr std::int64_t KSTableModelNotFound = INT64_MAX;
/// The section id of the single-section conveniences.
inline constexpr std::int64_t KSTableModelSectionIdDefault = 0;

class KSTableModelSection {
public:
    KSTableModelSection() : KSTableModelSection(0) {}
    explicit KSTableModelSection(std::int64_t sectionId, std::vector<std::int64_t> cellIds = {})
        : sectionId_(sectionId), internalCellIds_(std::move(cellIds)) {}

    std::int64_t sectionId() const { return sectionId_; }
    void setSectionId(std::int64_t id) { sectionId_ = id; }
    /// Free for the feature's use; 0 when made.
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    std::vector<std::int64_t> cellIds() const { return internalCellIds_; }
    std::int64_t numberOfCells() const { return static_cast<std::int64_t>(internalCellIds_.size()); }
    void setCellIds(std::vector<std::int64_t> cellIds) { internalCellIds_ = std::move(cellIds); }
    void addCellWithId(std::int64_t cellId) { internalCellIds_.push_back(cellId); }
    void clearCellIds() { internalCellIds_.clear(); }
    /// The id at `row`, or NSNotFound.
    std::int64_t cellIdForIndex(std::int64_t row) const;

private:
    std::int64_t sectionId_ = 0;
    std::int64_t tag_ = 0;
    std::vector<std::int64_t> internalCellIds_;
};

class KSTableModel {
public:
    using Section = std::shared_ptr<KSTableModelSection>;

    std::vector<Section> sections() const { return internalSections_; }
    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(internalSections_.size()); }

    Section addSectionWithId(std::int64_t sectionId);
    /// At 0..count (count appends); any other index inserts nothing and answers nullptr.
    Section insertSectionWithId(std::int64_t sectionId, std::int64_t index);
    /// Removes the first section with the id; false when there is none.
    bool deleteSectionWithId(std::int64_t sectionId);
    std::int64_t firstIndexForSectionWithId(std::int64_t sectionId) const;
    std::int64_t indexOfFirstSectionWithId(std::int64_t sectionId) const { return firstIndexForSectionWithId(sectionId); }
    /// Appends to the first section with the id, or to a new section with that id at the end.
    void addCellId(std::int64_t cellId, std::int64_t sectionId);
    void addCellId(std::int64_t cellId) { addCellId(cellId, KSTableModelSectionIdDefault); }
    void clear() { internalSections_.clear(); }

    /// 0 for an index out of range.
    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    Section sectionForIndex(std::int64_t section) const;
    std::int64_t sectionIdForIndex(std::int64_t section) const;
    std::int64_t cellIdForIndexPath(const platform::IndexPath& indexPath) const;
    /// The row's cell id in the first section.
    std::int64_t cellIDForIndex(std::int64_t row) const {
        return cellIdForIndexPath(platform::IndexPath{KSTableModelSectionIdDefault, row});
    }
    std::vector<platform::IndexPath> indexPathsForCellWithId(std::int64_t cellId) const;
    std::optional<platform::IndexPath> firstIndexPathForCellWithId(std::int64_t cellId) const;
    bool isFirstSectionWithIndex(std::int64_t index) const { return index == 0 && !internalSections_.empty(); }
    bool isLastSectionWithIndex(std::int64_t index) const {
        return !internalSections_.empty() && index == numberOfSections() - 1;
    }

private:
    std::vector<Section> internalSections_;
};

}  // namespace kestrune
