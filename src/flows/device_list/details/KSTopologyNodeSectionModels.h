#pragma once
// The four section models of the node details table: connection-state card, configuration (name and icon),
// information rows and help links. Each keeps its own row ids over a KSTableModel and shares the details
// model's KSTopologyNodeViewItem (a name or icon changed on the item shows at the next reload).
//
//   auto information = std::make_shared<KSTopologyNodeInformationSectionModel>(item, services, "DeviceList/DeviceDetails");
//   information->numberOfCells();             // rows for the item as it is now
//   information->updateTopologyNodeViewItem(newItem);
//
// Traps: the information model makes the external address and LED pollers on first use (when their row is
// first drawn or copied) and keeps them while it lives; callbacks installed on cells hold the models weakly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDLDeviceDetailsExternalIPViewModel.h"
#include "flows/device_list/details/KSDLDeviceDetailsHXStatusLEDViewModel.h"
#include "flows/device_list/details/KSTopologyNodeViewItem.h"
#include "platform/ui/TableView.h"
#include "ui/KSTableModel.h"

namespace kestrune {

class KSServicesProvider;

enum KSTopologyNodeInformationCellId : std::int64_t {
    KSTopologyNodeInformationCellIdVidoraType = 0,
    KSTopologyNodeInformationCellIdDeviceType = 1,
    KSTopologyNodeInformationCellIdIPv4 = 2,
    KSTopologyNodeInformationCellIdIPv6 = 3,
    KSTopologyNodeInformationCellIdExternalIPv4 = 4,
    KSTopologyNodeInformationCellIdMacAddress = 5,
    KSTopologyNodeInformationCellIdConnectedTo = 6,
    KSTopologyNodeInformationCellIdConnection = 7,
    KSTopologyNodeInformationCellIdLastSeen = 8,
    KSTopologyNodeInformationCellIdStatusLED = 9,
};

enum KSTopologyNodeConfigurationCellId : std::int64_t {
    KSTopologyNodeConfigurationCellIdName = 0,
    KSTopologyNodeConfigurationCellIdIcon = 1,
    KSTopologyNodeConfigurationCellIdLedBrightness = 2,
};

enum KSTopologyNodeHelpCellId : std::int64_t {
    KSTopologyNodeHelpCellIdLink = 0,
    KSTopologyNodeHelpCellIdLedBehaviour = 1,
};

class KSTopologyNodeSectionModel {
public:
    explicit KSTopologyNodeSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item) : item(std::move(item)) {}
    virtual ~KSTopologyNodeSectionModel() = default;

    virtual std::optional<std::string> title() const { return std::nullopt; }
    std::int64_t numberOfCells() const { return tableModel.numberOfRowsInSection(0); }
    std::int64_t cellIdForIndex(std::int64_t index) const { return tableModel.cellIDForIndex(index); }
    virtual std::string reuseIdentifierForIndex(std::int64_t index) = 0;
    virtual void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) = 0;
    virtual bool isCopyableItemAtIndex(std::int64_t) { return false; }
    /// The text Copy puts on the pasteboard, when the row has one.
    virtual std::optional<std::string> copyTextForIndex(std::int64_t) { return std::nullopt; }
    virtual void selectItemAtIndexPath(std::int64_t row) {}
    /// Keeps the item and fills the rows again.
    void updateTopologyNodeViewItem(std::shared_ptr<KSTopologyNodeViewItem> newItem) {
        item = std::move(newItem);
        fillRows();
    }

    std::shared_ptr<KSTopologyNodeViewItem> item;

protected:
    virtual void fillRows() = 0;
    KSTableModel tableModel;
};

class KSTopologyNodeConnectionStatusCardSectionModel : public KSTopologyNodeSectionModel {
public:
    explicit KSTopologyNodeConnectionStatusCardSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item);
    std::string reuseIdentifierForIndex(std::int64_t) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) override;
    void selectItemAtIndexPath(std::int64_t) override;
    /// Whether a node shows the card: offline, an extender discovered but not paired, or weak Wi-Fi.
    static bool cardConditionHolds(const KSTopologyNodeViewItem& item);

    std::function<void()> onConnectionCardDidPress;

protected:
    void fillRows() override;
};

class KSTopologyNodeConfigurationSectionModel : public KSTopologyNodeSectionModel {
public:
    KSTopologyNodeConfigurationSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item,
                                            std::shared_ptr<KSServicesProvider> services);
    std::optional<std::string> title() const override;
    std::string reuseIdentifierForIndex(std::int64_t index) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) override;
    void selectItemAtIndexPath(std::int64_t row) override;
    static bool isConfigurable(const KSTopologyNodeViewItem& item);

    std::function<void()> onRenameDidPress;
    std::function<void()> onChangeIconDidPress;

protected:
    void fillRows() override;

private:
    std::shared_ptr<KSServicesProvider> services_;
};

class KSTopologyNodeInformationSectionModel : public KSTopologyNodeSectionModel,
                                              public std::enable_shared_from_this<KSTopologyNodeInformationSectionModel> {
public:
    KSTopologyNodeInformationSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item,
                                          std::shared_ptr<KSServicesProvider> services, std::string analyticsState);
    std::optional<std::string> title() const override;
    std::string reuseIdentifierForIndex(std::int64_t index) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) override;
    bool isCopyableItemAtIndex(std::int64_t) override { return true; }
    std::optional<std::string> copyTextForIndex(std::int64_t index) override;

    /// The row's value before the "-" fallback (IPv6 without the inserted spaces).
    std::optional<std::string> valueForCellId(std::int64_t cellId);
    /// Each ":" followed by a zero-width space, so the address can wrap.
    static std::string wrapIPv6Address(const std::string& address);
    void statusLEDSwitchDidChange(bool on);

    std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> externalIPViewModel();
    std::shared_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> ledViewModel();
    std::function<void()> onForceRefreshModel;

protected:
    void fillRows() override;

private:
    void forceRefresh();
    std::shared_ptr<KSServicesProvider> services_;
    std::string analyticsState_;
    std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> externalIPViewModel_;
    std::shared_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> ledViewModel_;
};

class KSTopologyNodeHelpSectionModel : public KSTopologyNodeSectionModel {
public:
    KSTopologyNodeHelpSectionModel(std::shared_ptr<KSTopologyNodeViewItem> item,
                                   std::shared_ptr<KSServicesProvider> services);
    std::optional<std::string> title() const override;
    std::string reuseIdentifierForIndex(std::int64_t) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index) override;
    void selectItemAtIndexPath(std::int64_t row) override;
    static bool hasHelp(const KSTopologyNodeViewItem& item);
    /// The help text key and address key for the item's type (and the gateway's model).
    std::pair<std::string, std::string> helpKeys() const;

    std::function<void(const std::string& address)> onHelpDidPress;
    std::function<void(std::uint64_t deviceType)> onLedBehaviourDidPress;

protected:
    void fillRows() override;

private:
    std::shared_ptr<KSServicesProvider> services_;
};

}  // namespace kestrune
