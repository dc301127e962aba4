/*
 * Implements the section and model lookups. Every index is range-checked before it touches a
 * vector, and misses answer KSTableModelNotFound, nullptr or nullopt. Id lookups scan the sections
 * in order, so the first section with an id wins. addCellId builds on that lookup and appends a
 * new section when none matches.
 */
#include "ui/KSTableModel.h"

namespace kestrune {

std::int64_t KSTableModelSection::cellIdForIndex(std::int64_t row) const {
    // Negative rows and rows at or past the count both miss. The check runs before the unsigned
    // cast, so -1 never wraps into a huge index.
    if (row < 0 || row >= numberOfCells()) return KSTableModelNotFound;
    return internalCellIds_[static_cast<std::size_t>(row)];
}

KSTableModel::Section KSTableModel::addSectionWithId(std::int64_t sectionId) {
    auto section = std::make_shared<KSTableModelSection>(sectionId);
    internalSections_.push_back(section);
    return section;
}

KSTableModel::Section KSTableModel::insertSectionWithId(std::int64_t sectionId, std::int64_t index) {
    // An index equal to the count is allowed and appends. With 2 sections, indexes 0..2 insert,
    // while 3 or -1 answer nullptr.
    if (index < 0 || index > numberOfSections()) return nullptr;
    auto section = std::make_shared<KSTableModelSection>(sectionId);
    internalSections_.insert(internalSections_.begin() + index, section);
    return section;
}

bool KSTableModel::deleteSectionWithId(std::int64_t sectionId) {
    const auto index = firstIndexForSectionWithId(sectionId);
    if (index == KSTableModelNotFound) return false;
    internalSections_.erase(internalSections_.begin() + index);
    return true;
}

std::int64_t KSTableModel::firstIndexForSectionWithId(std::int64_t sectionId) const {
    for (std::size_t i = 0; i < internalSections_.size(); ++i) {
        if (internalSections_[i]->sectionId() == sectionId) return static_cast<std::int64_t>(i);
    }
    return KSTableModelNotFound;
}

void KSTableModel::addCellId(std::int64_t cellId, std::int64_t sectionId) {
    const auto index = firstIndexForSectionWithId(sectionId);
    // A missing section is appended at the end, not placed at index 0. So addCellId(c, 0) on a
    // model that already has sections 1 and 2 makes section id 0 the third section.
    auto section = index == KSTableModelNotFound ? addSectionWithId(sectionId) : internalSections_[index];
    section->addCellWithId(cellId);
}

KSTableModel::Section KSTableModel::sectionForIndex(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    return internalSections_[static_cast<std::size_t>(section)];
}

std::int64_t KSTableModel::numberOfRowsInSection(std::int64_t section) const {
    auto s = sectionForIndex(section);
    return s ? s->numberOfCells() : 0;
}

std::int64_t KSTableModel::sectionIdForIndex(std::int64_t section) const {
    auto s = sectionForIndex(section);
    return s ? s->sectionId() : KSTableModelNotFound;
}

std::int64_t KSTableModel::cellIdForIndexPath(const platform::IndexPath& indexPath) const {
    auto s = sectionForIndex(indexPath.section);
    return s ? s->cellIdForIndex(indexPath.row) : KSTableModelNotFound;
}

std::vector<platform::IndexPath> KSTableModel::indexPathsForCellWithId(std::int64_t cellId) const {
    std::vector<platform::IndexPath> paths;
    for (std::size_t s = 0; s < internalSections_.size(); ++s) {
        // cellIds() answers the section's ids by value, so each section's list is copied once
        // here.
        const auto ids = internalSections_[s]->cellIds();
        for (std::size_t r = 0; r < ids.size(); ++r) {
            // Every match is collected, so a cell id used in two sections yields two paths,
            // ordered by section and then by row.
            if (ids[r] == cellId) paths.push_back({static_cast<std::int64_t>(s), static_cast<std::int64_t>(r)});
        }
    }
    return paths;
}

std::optional<platform::IndexPath> KSTableModel::firstIndexPathForCellWithId(std::int64_t cellId) const {
    auto paths = indexPathsForCellWithId(cellId);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

}  // namespace kestrune
