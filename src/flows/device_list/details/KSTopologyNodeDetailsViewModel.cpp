/*
 * Drives the details table of a topology node by section id: card, configuration, information and
 * help, each served by a lazily made section model that shares the current node item. fillModel
 * adds or removes sections and reports the inserted and deleted indexes, updateTopologyNode swaps
 * in a new item and chooses between a section update and a full reload, and the rename and icon
 * steps write their results back into the item shown when they end. Section models reach the
 * delegate only through callbacks that hold this model weakly.
 */
#include "flows/device_list/details/KSTopologyNodeDetailsViewModel.h"

#include <map>

#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "support/KSAnalytics.h"

namespace kestrune {

// The sections are only filled here, after construction; a model built directly has an empty table
// model until fillModel runs.
std::shared_ptr<KSTopologyNodeDetailsViewModel> KSTopologyNodeDetailsViewModel::make(
    const KSTopologyNode& node, std::shared_ptr<KSServicesProvider> services, std::string analyticsState) {
    auto model = std::make_shared<KSTopologyNodeDetailsViewModel>(node, std::move(services), std::move(analyticsState));
    model->fillModel();
    return model;
}

KSTopologyNodeDetailsViewModel::KSTopologyNodeDetailsViewModel(const KSTopologyNode& node,
                                                               std::shared_ptr<KSServicesProvider> services,
                                                               std::string analyticsState)
    : node_(std::make_shared<KSTopologyNodeViewItem>(node)), title_(node_->deviceName.value_or("")),
      analyticsState_(std::move(analyticsState)), services_(std::move(services)) {}

// Made on first use from the item current at that time; later items arrive through
// updateTopologyNodeViewItem.
std::shared_ptr<KSTopologyNodeConnectionStatusCardSectionModel> KSTopologyNodeDetailsViewModel::cardSectionModel() {
    if (!card_) card_ = std::make_shared<KSTopologyNodeConnectionStatusCardSectionModel>(node_);
    return card_;
}

// The callbacks are wired once, when the section model is made, and hold this model weakly.
std::shared_ptr<KSTopologyNodeConfigurationSectionModel> KSTopologyNodeDetailsViewModel::configurationSectionModel() {
    if (!configuration_) {
        configuration_ = std::make_shared<KSTopologyNodeConfigurationSectionModel>(node_, services_);
        std::weak_ptr<KSTopologyNodeDetailsViewModel> weakSelf = weak_from_this();
        configuration_->onRenameDidPress = [weakSelf] {
            if (auto self = weakSelf.lock()) self->renameDidPress();
        };
        configuration_->onChangeIconDidPress = [weakSelf] {
            if (auto self = weakSelf.lock()) self->changeIconDidPress();
        };
    }
    return configuration_;
}

std::shared_ptr<KSTopologyNodeInformationSectionModel> KSTopologyNodeDetailsViewModel::informationSectionModel() {
    if (!information_) {
        information_ = std::make_shared<KSTopologyNodeInformationSectionModel>(node_, services_, analyticsState_);
        std::weak_ptr<KSTopologyNodeDetailsViewModel> weakSelf = weak_from_this();
        information_->onForceRefreshModel = [weakSelf] {
            if (auto self = weakSelf.lock()) self->notifyChange();
        };
    }
    return information_;
}

std::shared_ptr<KSTopologyNodeHelpSectionModel> KSTopologyNodeDetailsViewModel::helpSectionModel() {
    if (!help_) {
        help_ = std::make_shared<KSTopologyNodeHelpSectionModel>(node_, services_);
        std::weak_ptr<KSTopologyNodeDetailsViewModel> weakSelf = weak_from_this();
        help_->onHelpDidPress = [weakSelf](const std::string& address) {
            auto self = weakSelf.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction("Help", self->analyticsState_);
            if (auto owner = self->delegate.lock()) owner->showHelp(address);
        };
        help_->onLedBehaviourDidPress = [weakSelf](std::uint64_t deviceType) {
            auto self = weakSelf.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportAction("LedBehaviour", self->analyticsState_);
            auto owner = self->delegate.lock();
            if (!owner) return;
            if (deviceType == KSTopologyNodeDeviceTypeSkyrel) owner->showHXLedBehaviour();
            else if (deviceType == KSTopologyNodeDeviceTypeMeshel) owner->showMZLedBehaviour();
        };
    }
    return help_;
}

void KSTopologyNodeDetailsViewModel::fillModel() {
    // The index sets are per call: deleted indexes are positions before this call, inserted ones
    // positions after it.
    inserted_.clear();
    deleted_.clear();
    const bool card = KSTopologyNodeConnectionStatusCardSectionModel::cardConditionHolds(*node_);
    const auto cardIndex = tableModel_.firstIndexForSectionWithId(KSTopologyNodeDetailsSectionIdCard);
    const bool hasCard = cardIndex != KSTableModelNotFound;
    // The card always sits at index 0 and is the only section that is ever removed again. Example:
    // a first fill with card, configuration and help gives inserted {0, 1, 2, 3}; a later fill
    // where the card condition fails gives deleted {0} and nothing inserted.
    if (card && !hasCard) {
        tableModel_.insertSectionWithId(KSTopologyNodeDetailsSectionIdCard, 0);
        inserted_.insert(0);
    } else if (!card && hasCard) {
        tableModel_.deleteSectionWithId(KSTopologyNodeDetailsSectionIdCard);
        deleted_.insert(cardIndex);
    }
    // Sections other than the card are only appended at the end, and only when their id is absent.
    const auto addWhenAbsent = [this](std::int64_t id) {
        if (tableModel_.firstIndexForSectionWithId(id) != KSTableModelNotFound) return;
        tableModel_.addSectionWithId(id);
        inserted_.insert(tableModel_.numberOfSections() - 1);
    };
    if (KSTopologyNodeConfigurationSectionModel::isConfigurable(*node_)) {
        addWhenAbsent(KSTopologyNodeDetailsSectionIdConfiguration);
    }
    addWhenAbsent(KSTopologyNodeDetailsSectionIdInformation);
    if (KSTopologyNodeHelpSectionModel::hasHelp(*node_)) addWhenAbsent(KSTopologyNodeDetailsSectionIdHelp);
    if (onViewModelDidAddRemoveData) {
        // The callback is called through a copy so it stays alive if it replaces itself.
        auto callback = onViewModelDidAddRemoveData;
        callback(platform::IndexSet(inserted_), platform::IndexSet(deleted_));
    }
}

void KSTopologyNodeDetailsViewModel::updateTopologyNode(const KSTopologyNode& node) {
    // Row counts of the sections as the screen shows them now, by section id.
    std::map<std::int64_t, std::int64_t> rowsBefore;
    for (std::int64_t i = 0; i < tableModel_.numberOfSections(); ++i) {
        // The counts come from the section models, which still hold the previous item.
        rowsBefore[tableModel_.sectionIdForIndex(i)] = numberOfRowsInSection(i);
    }
    node_ = std::make_shared<KSTopologyNodeViewItem>(node);
    // The section models take the new item first, so the rows match the sections filled below.
    if (KSTopologyNodeConnectionStatusCardSectionModel::cardConditionHolds(*node_)) {
        // Reaching a section model through its accessor makes it on demand, so a card or
        // configuration model may first appear here.
        cardSectionModel()->updateTopologyNodeViewItem(node_);
    }
    informationSectionModel()->updateTopologyNodeViewItem(node_);
    if (KSTopologyNodeConfigurationSectionModel::isConfigurable(*node_)) {
        configurationSectionModel()->updateTopologyNodeViewItem(node_);
    }
    bool rowsChanged = false;
    {
        KSTableModel probe = tableModel_;
        // The comparison covers the sections present before the update; the card is left out, so a
        // change of card rows alone never forces a full reload.
        for (std::int64_t i = 0; i < probe.numberOfSections(); ++i) {
            const auto id = probe.sectionIdForIndex(i);
            const auto before = rowsBefore.find(id);
            if (before != rowsBefore.end() && id != KSTopologyNodeDetailsSectionIdCard &&
                before->second != numberOfRowsInSection(i)) {
                rowsChanged = true;
            }
        }
    }
    if (rowsChanged) {
        // Rows of a section that stays changed: a section update would not match; reload everything now.
        auto sectionsChange = std::move(onViewModelDidAddRemoveData);
        onViewModelDidAddRemoveData = nullptr;
        fillModel();
        onViewModelDidAddRemoveData = std::move(sectionsChange);
        notifyChange();
    } else {
        fillModel();
    }
    // Every update also ends with a delayed full reload, bound to a weak reference to the model.
    platform::DispatchQueue::main()->after(
        kUpdateReloadDelay,
        ks_bindWeak(weak_from_this(), [](KSTopologyNodeDetailsViewModel& self) { self.notifyChange(); }));
}

void KSTopologyNodeDetailsViewModel::notifyChange() {
    if (onViewModelDidChange) {
        auto callback = onViewModelDidChange;
        callback();
    }
}

// An unknown id or an index out of range gives no model, and callers fall back to an empty reuse
// identifier, zero rows, no title or no action.
std::shared_ptr<KSTopologyNodeSectionModel> KSTopologyNodeDetailsViewModel::sectionModelForIndex(std::int64_t section) {
    switch (tableModel_.sectionIdForIndex(section)) {
        case KSTopologyNodeDetailsSectionIdCard: return cardSectionModel();
        case KSTopologyNodeDetailsSectionIdConfiguration: return configurationSectionModel();
        case KSTopologyNodeDetailsSectionIdInformation: return informationSectionModel();
        case KSTopologyNodeDetailsSectionIdHelp: return helpSectionModel();
        default: return nullptr;
    }
}

std::string KSTopologyNodeDetailsViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) {
    auto section = sectionModelForIndex(indexPath.section);
    return section ? section->reuseIdentifierForIndex(indexPath.row) : "";
}

std::int64_t KSTopologyNodeDetailsViewModel::numberOfRowsInSection(std::int64_t section) {
    auto model = sectionModelForIndex(section);
    return model ? model->numberOfCells() : 0;
}

void KSTopologyNodeDetailsViewModel::setupCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                               const platform::IndexPath& indexPath) {
    if (auto section = sectionModelForIndex(indexPath.section)) section->setupCell(cell, indexPath.row);
}

std::optional<std::string> KSTopologyNodeDetailsViewModel::titleForSection(std::int64_t section) {
    const auto id = tableModel_.sectionIdForIndex(section);
    // The card has no section header.
    if (id == KSTopologyNodeDetailsSectionIdCard || id == KSTableModelNotFound) return std::nullopt;
    auto model = sectionModelForIndex(section);
    return model ? model->title() : std::nullopt;
}

bool KSTopologyNodeDetailsViewModel::isSelectableItemAtIndexPath(const platform::IndexPath& indexPath) {
    const auto id = tableModel_.sectionIdForIndex(indexPath.section);
    // Information rows are not selectable; they are the only copyable ones.
    return id == KSTopologyNodeDetailsSectionIdCard || id == KSTopologyNodeDetailsSectionIdConfiguration ||
           id == KSTopologyNodeDetailsSectionIdHelp;
}

void KSTopologyNodeDetailsViewModel::selectItemAtIndexPath(const platform::IndexPath& indexPath) {
    if (!isSelectableItemAtIndexPath(indexPath)) return;
    if (auto section = sectionModelForIndex(indexPath.section)) section->selectItemAtIndexPath(indexPath.row);
}

bool KSTopologyNodeDetailsViewModel::isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) {
    return tableModel_.sectionIdForIndex(indexPath.section) == KSTopologyNodeDetailsSectionIdInformation;
}

// Overrides the base copy: the text comes from the information section model by row.
void KSTopologyNodeDetailsViewModel::copyItemAtIndexPath(const platform::IndexPath& indexPath) {
    if (!isCopyableItemAtIndexPath(indexPath)) return;
    if (auto value = informationSectionModel()->copyTextForIndex(indexPath.row)) {
        platform::Pasteboard::general().setString(*value);
    }
}

std::shared_ptr<KSTopologyNodeViewItem> KSTopologyNodeDetailsViewModel::shownItemWithKey(
    const std::optional<std::string>& key) const {
    // Both keys absent also count as equal, so an item without a key matches a step started
    // without one.
    return node_ && node_->key == key ? node_ : nullptr;
}

void KSTopologyNodeDetailsViewModel::renameDidPress() {
    // The action is reported before the delegate is checked.
    KSAnalytics::sharedInstance()->reportAction("ChangeName", analyticsState_);
    auto owner = delegate.lock();
    if (!owner) return;
    std::weak_ptr<KSTopologyNodeDetailsViewModel> weakSelf = weak_from_this();
    const auto key = node_->key;
    // The step takes seconds; a topology update may replace the shown item meanwhile. The new name goes to the
    // item shown when the step ends.
    owner->showRenameWithCurrentName(node_->deviceName.value_or(""), key.value_or(""),
                                     [weakSelf, key](std::optional<std::string> name) {
                                         auto self = weakSelf.lock();
                                         if (!self || !name || name->empty()) return;
                                         // Example: a rename started for key a, with an update
                                         // meanwhile showing another item with key a, names the
                                         // new item; if the shown item now has a different key,
                                         // the name is dropped.
                                         auto item = self->shownItemWithKey(key);
                                         if (!item) return;
                                         // The item is changed in place; the title taken at
                                         // construction stays as it was.
                                         item->deviceName = name;
                                         self->notifyChange();
                                     });
}

void KSTopologyNodeDetailsViewModel::changeIconDidPress() {
    KSAnalytics::sharedInstance()->reportAction("ChangeIcon", analyticsState_);
    auto owner = delegate.lock();
    if (!owner) return;
    std::weak_ptr<KSTopologyNodeDetailsViewModel> weakSelf = weak_from_this();
    const auto key = node_->key;
    // Same pattern as renaming: cancelling or an empty type leaves the item unchanged, and the
    // result goes only to an item shown with the same key.
    owner->showChangeTypeWithCurrentType(node_->iconDeviceType.value_or(""), key.value_or(""),
                                         [weakSelf, key](std::optional<std::string> type) {
                                             auto self = weakSelf.lock();
                                             if (!self || !type || type->empty()) return;
                                             auto item = self->shownItemWithKey(key);
                                             if (!item) return;
                                             item->iconDeviceType = type;
                                             self->notifyChange();
                                         });
}

}  // namespace kestrune
