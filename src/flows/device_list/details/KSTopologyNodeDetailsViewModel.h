#pragma once
// The model of the node details table: up to four sections (connection-state card, configuration,
// information, help), each kept by its own section model, over a flat copy of the node.
//
//   auto model = KSTopologyNodeDetailsViewModel::make(node, services, "DeviceList/DeviceDetails");
//   model->delegate = coordinator;              // held weakly: rename, icon change, help, LED behaviour
//   screen->viewModel = model;
//   model->updateTopologyNode(newerNode);       // each topology update
//
// Sections: the card (id 0) comes and goes with the card condition, always at index 0; configuration (1),
// information (2) and help (6) are added at the first fill and stay.
//
// Traps:
// - An update hands the new item to the section models before the sections are filled again, so the
//   section change the screen is told about always matches the rows the model answers. When the rows of a
//   section that stays change too, the model asks for a full reload at once instead of a section update.
// - The table reloads again 1.0 s after each update (a delayed call that holds the model weakly).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDeviceDetailsViewModelProtocol.h"
#include "flows/device_list/details/KSTopologyNodeSectionModels.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSServicesProvider;

enum KSTopologyNodeDetailsSectionId : std::int64_t {
    KSTopologyNodeDetailsSectionIdCard = 0,
    KSTopologyNodeDetailsSectionIdConfiguration = 1,
    KSTopologyNodeDetailsSectionIdInformation = 2,
    KSTopologyNodeDetailsSectionIdHelp = 6,
};

class KSTopologyNodeDetailsViewModelDelegate {
public:
    using NameCompletion = std::function<void(std::optional<std::string>)>;
    virtual ~KSTopologyNodeDetailsViewModelDelegate() = default;
    virtual void showRenameWithCurrentName(const std::string& currentName, const std::string& deviceKey,
                                           NameCompletion completion) = 0;
    virtual void showChangeTypeWithCurrentType(const std::string& currentType, const std::string& deviceKey,
                                               NameCompletion completion) = 0;
    virtual void showHelp(const std::string& address) = 0;
    virtual void showMZLedBehaviour() = 0;
    virtual void showHXLedBehaviour() = 0;
};

class KSTopologyNodeDetailsViewModel : public KSDeviceDetailsViewModelProtocol,
                                       public std::enable_shared_from_this<KSTopologyNodeDetailsViewModel> {
public:
    static constexpr double kUpdateReloadDelay = 1.0;

    static std::shared_ptr<KSTopologyNodeDetailsViewModel> make(const KSTopologyNode& node,
                                                                std::shared_ptr<KSServicesProvider> services,
                                                                std::string analyticsState);
    KSTopologyNodeDetailsViewModel(const KSTopologyNode& node, std::shared_ptr<KSServicesProvider> services,
                                   std::string analyticsState);

    void updateTopologyNode(const KSTopologyNode& node);

    // --- KSDeviceDetailsViewModelProtocol ---
    std::string reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(std::int64_t section) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) override;
    std::optional<std::string> titleForSection(std::int64_t section) override;
    bool isLastSection(std::int64_t section) override { return tableModel_.isLastSectionWithIndex(section); }
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    void copyItemAtIndexPath(const platform::IndexPath& indexPath) override;
    std::string title() const override { return title_; }
    std::string analyticsState() const override { return analyticsState_; }
    void setOnViewModelDidChange(std::function<void()> callback) override { onViewModelDidChange = std::move(callback); }
    void setOnViewModelDidAddRemoveData(SectionsChange callback) override {
        onViewModelDidAddRemoveData = std::move(callback);
    }
    std::int64_t numberOfSections() override { return tableModel_.numberOfSections(); }
    bool respondsToIsSelectableItemAtIndexPath() const override { return true; }
    bool isSelectableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    bool respondsToSelectItemAtIndexPath() const override { return true; }
    void selectItemAtIndexPath(const platform::IndexPath& indexPath) override;

    const std::shared_ptr<KSTopologyNodeViewItem>& node() const { return node_; }
    std::int64_t sectionIdForIndex(std::int64_t section) const { return tableModel_.sectionIdForIndex(section); }
    const platform::IndexSet& insertedSectionsIndexPaths() const { return inserted_; }
    const platform::IndexSet& deletedSectionsIndexPaths() const { return deleted_; }
    std::shared_ptr<KSTopologyNodeInformationSectionModel> informationSectionModel();

    std::weak_ptr<KSTopologyNodeDetailsViewModelDelegate> delegate;
    std::function<void()> onViewModelDidChange;
    SectionsChange onViewModelDidAddRemoveData;

private:
    void fillModel();
    void notifyChange();
    std::shared_ptr<KSTopologyNodeSectionModel> sectionModelForIndex(std::int64_t section);
    std::shared_ptr<KSTopologyNodeConnectionStatusCardSectionModel> cardSectionModel();
    std::shared_ptr<KSTopologyNodeConfigurationSectionModel> configurationSectionModel();
    std::shared_ptr<KSTopologyNodeHelpSectionModel> helpSectionModel();
    void renameDidPress();
    void changeIconDidPress();
    /// The item shown now when it is the node with `key`, else null.
    std::shared_ptr<KSTopologyNodeViewItem> shownItemWithKey(const std::optional<std::string>& key) const;

    std::shared_ptr<KSTopologyNodeViewItem> node_;
    std::string title_;
    std::string analyticsState_;
    std::shared_ptr<KSServicesProvider> services_;
    KSTableModel tableModel_;
    std::shared_ptr<KSTopologyNodeConnectionStatusCardSectionModel> card_;
    std::shared_ptr<KSTopologyNodeConfigurationSectionModel> configuration_;
    std::shared_ptr<KSTopologyNodeInformationSectionModel> information_;
    std::shared_ptr<KSTopologyNodeHelpSectionModel> help_;
    platform::IndexSet inserted_;
    platform::IndexSet deleted_;
};

}  // namespace kestrune
