/*
 * Builds the four rename configurators: each factory pairs the key and current name with a set of
 * naming rules, then fills in the activity title and the three analytics states through one shared
 * helper. Device-list nodes and both extender flows use the topology-device rules, and handsets
 * use the handset rules. The configurator is only filled here. The coordinator later reads its
 * fields when it starts, shows the activity and shows an error.
 */
#include "flows/rename/KSRenameViewConfigurator.h"

#include "flows/rename/KSRenameLogicHandset.h"
#include "flows/rename/KSRenameLogicTopologyDevice.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
// The logic is moved into the configurator, so each configurator gets its own new rules object
// from its factory. The title is localized once, here at creation, so renamingActivityTitle
// already holds display text.
std::shared_ptr<KSRenameViewConfigurator> make(const std::string& key, const std::string& name,
                                               std::shared_ptr<KSRenameLogicProtocol> logic, const char* activityKey,
                                               const char* renameState, const char* activityState,
                                               const char* errorState) {
    auto configurator = std::make_shared<KSRenameViewConfigurator>(key, name, std::move(logic));
    configurator->renamingActivityTitle = KSCommonViewControllersFactory::localizedString(activityKey);
    // The rename-view state goes to the screen when the coordinator starts. The activity state
    // goes to the loader overlay, and the error state goes to the error overlay and its retry
    // descriptor.
    configurator->analyticsStateForRenameView = renameState;
    configurator->analyticsStateForActivityView = activityState;
    configurator->analyticsStateForErrorView = errorState;
    return configurator;
}
}  // namespace

std::shared_ptr<KSRenameViewConfigurator> KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(
    const std::string& nodeKey, const std::string& currentName) {
    // A node in the device list uses the topology-device rules, so the new name must look like a
    // host name. It shares its activity title and all three state paths with the handset
    // configurator below.
    return make(nodeKey, currentName, std::make_shared<KSRenameLogicTopologyDevice>(),
                "deviceDetailsRenameActivityTitle", "DeviceList/DeviceDetails/ChangeName",
                "DeviceList/DeviceDetails/ChangeName/ChangingName",
                "DeviceList/DeviceDetails/ChangeName/ConnectionError");
}

std::shared_ptr<KSRenameViewConfigurator> KSRenameViewConfigurator::configuratorForDeviceListFlowWithHandsetLine(
    const std::string& handsetLine, const std::string& currentName) {
    // A handset is keyed by its line, which lands in nodeKey and is later passed as the key of the
    // rename request. Only its rules differ from the node configurator above.
    return make(handsetLine, currentName, std::make_shared<KSRenameLogicHandset>(),
                "deviceDetailsRenameActivityTitle", "DeviceList/DeviceDetails/ChangeName",
                "DeviceList/DeviceDetails/ChangeName/ChangingName",
                "DeviceList/DeviceDetails/ChangeName/ConnectionError");
}

std::shared_ptr<KSRenameViewConfigurator>
KSRenameViewConfigurator::configuratorForMeshelInstallationCompleteFlowWithNodeKey(const std::string& nodeKey,
                                                                                    const std::string& currentName) {
    // An extender that was just installed uses the same topology rules as a device-list node. It
    // gets the topology activity title and states under
    // MeshelInstallation/InstallationComplete/ChangeName.
    return make(nodeKey, currentName, std::make_shared<KSRenameLogicTopologyDevice>(),
                "topologyNodeRenameActivityTitle", "MeshelInstallation/InstallationComplete/ChangeName",
                "MeshelInstallation/InstallationComplete/ChangeName/ChangingName",
                "MeshelInstallation/InstallationComplete/ChangeName/ConnectionError");
}

// Because make takes its arguments in the order rename, activity, error, the ConnectionError path
// lands in analyticsStateForActivityView and the ChangingName path lands in
// analyticsStateForErrorView.
std::shared_ptr<KSRenameViewConfigurator> KSRenameViewConfigurator::configuratorForMeshelNodeDetailsFlowWithNodeKey(
    const std::string& nodeKey, const std::string& currentName) {
    // The activity and error states of this configurator are swapped on purpose (the extender flows' paths).
    return make(nodeKey, currentName, std::make_shared<KSRenameLogicTopologyDevice>(),
                "topologyNodeRenameActivityTitle", "MeshelDeviceList/DeviceInformation/ChangeName",
                "MeshelDeviceList/DeviceInformation/ChangeName/ConnectionError",
                "MeshelDeviceList/DeviceInformation/ChangeName/ChangingName");
}

}  // namespace kestrune
