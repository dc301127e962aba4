#pragma once
// Everything that differs between the users of the rename step: the key of the thing to rename, its current
// name, the naming rules, the activity text and the three analytics states. Make it with a factory.
//
//   auto configurator = KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(key, name);
//   auto rename = std::make_shared<KSRenameViewCoordinator>(presenter, services, configurator);
//
// Trap: the extender details configurator reports the error state while the activity is shown and the
// activity state for the error overlay (the last path elements are swapped), as the extender flows expect.
#include <memory>
#include <string>

#include "flows/rename/KSRenameLogicProtocol.h"

namespace kestrune {

class KSRenameViewConfigurator {
public:
    KSRenameViewConfigurator(std::string nodeKey, std::string currentName,
                             std::shared_ptr<KSRenameLogicProtocol> renameLogic)
        : nodeKey(std::move(nodeKey)), currentName(std::move(currentName)), renameLogic(std::move(renameLogic)) {}

    // --- device list flow ---
    static std::shared_ptr<KSRenameViewConfigurator> configuratorForDeviceListFlowWithNodeKey(
        const std::string& nodeKey, const std::string& currentName);
    /// A handset is renamed by its line identifier, kept as `nodeKey`.
    static std::shared_ptr<KSRenameViewConfigurator> configuratorForDeviceListFlowWithHandsetLine(
        const std::string& handsetLine, const std::string& currentName);
    // --- extender flows ---
    static std::shared_ptr<KSRenameViewConfigurator> configuratorForMeshelInstallationCompleteFlowWithNodeKey(
        const std::string& nodeKey, const std::string& currentName);
    static std::shared_ptr<KSRenameViewConfigurator> configuratorForMeshelNodeDetailsFlowWithNodeKey(
        const std::string& nodeKey, const std::string& currentName);

    const std::string nodeKey;
    const std::string currentName;
    const std::shared_ptr<KSRenameLogicProtocol> renameLogic;
    /// Already localized.
    std::string renamingActivityTitle;
    std::string analyticsStateForRenameView;
    std::string analyticsStateForActivityView;
    std::string analyticsStateForErrorView;
};

}  // namespace kestrune
