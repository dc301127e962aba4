#include "flows/extender_config/configuration_check/KSMZConfigurationScreens.h"

#include <mutex>

#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"
#include "platform/ui/Storyboard.h"

namespace kestrune {

namespace {
constexpr const char* kStoryboard = "Meshel";
constexpr const char* kResolverIdentifier = "configurationResolver";
constexpr const char* kConfirmationNib = "KSIssueResolverConfirmationViewController";
}  // namespace

void KSMZConfigurationScreens::registerScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Storyboard::registerMaker(kStoryboard, kResolverIdentifier,
                                            [] { return std::make_shared<KSMZConfigurationResolverViewController>(); });
        platform::Nib::registerViewController(kConfirmationNib,
                                              [] { return std::make_shared<KSIssueResolverConfirmationViewController>(); });
    });
}

std::shared_ptr<KSMZConfigurationResolverViewController> KSMZConfigurationScreens::configurationResolverViewController() {
    registerScreens();
    auto board = platform::Storyboard::named(kStoryboard);
    return board ? std::dynamic_pointer_cast<KSMZConfigurationResolverViewController>(
                       board->instantiateViewController(kResolverIdentifier))
                 : nullptr;
}

std::shared_ptr<KSIssueResolverConfirmationViewController> KSMZConfigurationScreens::issueResolverConfirmationViewController() {
    registerScreens();
    return std::dynamic_pointer_cast<KSIssueResolverConfirmationViewController>(
        platform::Nib::instantiateViewController(kConfirmationNib));
}

}  // namespace kestrune
