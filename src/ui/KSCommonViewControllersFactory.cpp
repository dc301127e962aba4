/*
 * Builds the framework's shared screens from the storyboard "Common" and the confirmation dialog
 * from its nib, and always registers the makers before any lookup. Storyboard screens go through
 * instantiate, which registers, fetches the storyboard and casts the result to the expected type.
 * A nullptr answer therefore means no storyboard, an identifier nobody registered, or a controller
 * of another type. Localized texts come from the framework bundle's strings table.
 */
#include "ui/KSCommonViewControllersFactory.h"

#include <mutex>

#include "support/KSResources.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"

namespace kestrune {

namespace {
template <typename T>
std::shared_ptr<T> instantiate(const char* identifier) {
    // Registering first lets any maker be the first one called. Later calls return at once through
    // call_once.
    KSCommonViewControllersFactory::registerCommonScreens();
    auto board = KSCommonViewControllersFactory::storyboard();
    // Without a storyboard every maker answers nullptr.
    if (!board) return nullptr;
    // The dynamic cast turns an identifier registered to an unrelated controller type into
    // nullptr, not a wrongly typed pointer.
    return std::dynamic_pointer_cast<T>(board->instantiateViewController(identifier));
}
}  // namespace

void KSCommonViewControllersFactory::registerCommonScreens() {
    // The function-local once_flag with call_once runs the registrations exactly once, even when
    // first uses race on several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::Storyboard;
        // Each maker returns a new controller per instantiation. These identifiers must match the
        // ones the makers below ask for.
        Storyboard::registerMaker(kStoryboardName, "container", [] { return std::make_shared<KSContainerViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "informationView", [] { return std::make_shared<KSInformationViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "activityView", [] { return std::make_shared<KSActivityViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "error", [] { return std::make_shared<KSErrorScreenViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "confirmationView", [] { return std::make_shared<KSConfirmationViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "successView", [] { return std::make_shared<KSSuccessViewController>(); });
        Storyboard::registerMaker(kStoryboardName, "progressView", [] { return std::make_shared<KSProgressViewController>(); });
        // The dialog is registered with Nib, not the storyboard, so
        // confirmationDialogViewController looks it up there and bypasses instantiate.
        platform::Nib::registerViewController("KSConfirmationDialogViewController",
                                              [] { return std::make_shared<KSConfirmationDialogViewController>(); });
    });
}

platform::Bundle& KSCommonViewControllersFactory::bundle() { return KSFrameworkBundle(); }

std::shared_ptr<platform::Storyboard> KSCommonViewControllersFactory::storyboard() {
    // Registering here as well means a caller that takes the storyboard directly still finds this
    // folder's screens.
    registerCommonScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::string KSCommonViewControllersFactory::localizedString(const std::string& key) {
    // The lookup uses the framework bundle and the kStringsTable table, not the app's default
    // table.
    return bundle().localizedString(key, "", kStringsTable);
}

std::shared_ptr<KSContainerViewController> KSCommonViewControllersFactory::containerViewController() {
    auto container = instantiate<KSContainerViewController>("container");
    // The load is done only when instantiation succeeded, so a nullptr passes straight through.
    if (container) container->loadViewIfNeeded();
    return container;
}
std::shared_ptr<KSInformationViewController> KSCommonViewControllersFactory::informationViewController() {
    return instantiate<KSInformationViewController>("informationView");
}
std::shared_ptr<KSActivityViewController> KSCommonViewControllersFactory::activityViewController() {
    return instantiate<KSActivityViewController>("activityView");
}
std::shared_ptr<KSErrorScreenViewController> KSCommonViewControllersFactory::errorViewController() {
    return instantiate<KSErrorScreenViewController>("error");
}
std::shared_ptr<KSConfirmationViewController> KSCommonViewControllersFactory::confirmationViewController() {
    return instantiate<KSConfirmationViewController>("confirmationView");
}
std::shared_ptr<KSSuccessViewController> KSCommonViewControllersFactory::successViewController() {
    return instantiate<KSSuccessViewController>("successView");
}
std::shared_ptr<KSProgressViewController> KSCommonViewControllersFactory::progressViewController() {
    return instantiate<KSProgressViewController>("progressView");
}
std::shared_ptr<platform::ViewController> KSCommonViewControllersFactory::renameViewController() {
    // The result is typed as a plain view controller, so the cast accepts any controller
    // registered under this identifier.
    return instantiate<platform::ViewController>("rename");
}
std::shared_ptr<platform::ViewController> KSCommonViewControllersFactory::deviceDetailsViewController() {
    return instantiate<platform::ViewController>("deviceDetails");
}
std::shared_ptr<platform::ViewController> KSCommonViewControllersFactory::deviceDetailsContainerViewController() {
    return instantiate<platform::ViewController>("deviceDetailsContainer");
}
std::shared_ptr<KSConfirmationDialogViewController> KSCommonViewControllersFactory::confirmationDialogViewController() {
    // Registration is called explicitly because this path skips instantiate.
    registerCommonScreens();
    return std::dynamic_pointer_cast<KSConfirmationDialogViewController>(
        platform::Nib::instantiateViewController("KSConfirmationDialogViewController"));
}

}  // namespace kestrune
