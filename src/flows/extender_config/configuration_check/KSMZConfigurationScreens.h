#pragma once
// Makes the screens of the Wi-Fi configuration check: the issue screen (storyboard "Meshel", identifier
// "configurationResolver") and the merge confirmation (its own nib, named after its class).
//
//   auto screen = KSMZConfigurationScreens::configurationResolverViewController();   // view not loaded yet
#include <memory>

namespace kestrune {

class KSMZConfigurationResolverViewController;
class KSIssueResolverConfirmationViewController;

class KSMZConfigurationScreens {
public:
    static std::shared_ptr<KSMZConfigurationResolverViewController> configurationResolverViewController();
    static std::shared_ptr<KSIssueResolverConfirmationViewController> issueResolverConfirmationViewController();
    /// Registers both under their names (once).
    static void registerScreens();
};

}  // namespace kestrune
