#pragma once
// Makes the framework's shared screens of the storyboard "Common" (and the confirmation dialog's nib), and
// gives the framework bundle and its localized texts.
//
//   auto container = KSCommonViewControllersFactory::containerViewController();   // view already loaded
//   auto activity = KSCommonViewControllersFactory::activityViewController();
//   std::string done = KSCommonViewControllersFactory::localizedString("txtDone");
//
// The screens of this folder are registered under "Common" the first time the factory is used. The device
// list registers "rename", "deviceDetails" and "deviceDetailsContainer" itself; until it has, those methods
// answer nullptr (the toolkit reports the missing identifier).
//
// Trap: only containerViewController() loads the view before answering; the others load on first display.
#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

namespace kestrune {

class KSContainerViewController;
class KSInformationViewController;
class KSActivityViewController;
class KSErrorScreenViewController;
class KSConfirmationViewController;
class KSSuccessViewController;
class KSProgressViewController;
class KSConfirmationDialogViewController;

class KSCommonViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "Common";
    static constexpr const char* kStringsTable = "KSLocalizable";

    static platform::Bundle& bundle();
    static std::shared_ptr<platform::Storyboard> storyboard();
    /// The text of `key` in the framework's strings table (the key itself when it is missing).
    static std::string localizedString(const std::string& key);

    static std::shared_ptr<KSContainerViewController> containerViewController();
    static std::shared_ptr<KSInformationViewController> informationViewController();
    static std::shared_ptr<KSActivityViewController> activityViewController();
    static std::shared_ptr<KSErrorScreenViewController> errorViewController();
    static std::shared_ptr<KSConfirmationViewController> confirmationViewController();
    static std::shared_ptr<KSSuccessViewController> successViewController();
    static std::shared_ptr<KSProgressViewController> progressViewController();
    static std::shared_ptr<platform::ViewController> renameViewController();
    static std::shared_ptr<platform::ViewController> deviceDetailsViewController();
    static std::shared_ptr<platform::ViewController> deviceDetailsContainerViewController();
    static std::shared_ptr<KSConfirmationDialogViewController> confirmationDialogViewController();

    /// Registers this folder's screens under "Common" (done once; the makers above call it).
    static void registerCommonScreens();
};

}  // namespace kestrune
