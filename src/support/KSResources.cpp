/*
 * Checks once whether the framework bundle lacks its two resource files and, when it does, builds
 * one ERROR text naming the folders searched, whether KESTRUNE_RESOURCES chose them, and what is
 * wrong with the folder read. check() logs that text at most once, and only while a host logger
 * would receive it. KSFrameworkBundle builds the report on its first call and checks on every
 * call, so an app that sets its logger late still hears it.
 */
#include "support/KSResources.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Bundle.h"
#include "support/KSLogger.h"

namespace kestrune {

KSMissingResourcesReport::KSMissingResourcesReport(platform::Bundle& bundle, std::vector<std::string> searched,
                                                   bool fromEnvironment) {
    if (!bundle.pathForResource("Info", "json")) missing_.push_back("Info.json");
    if (!bundle.pathForResource("KSLocalizable", "strings")) missing_.push_back("KSLocalizable.strings");
    // With both files found, message_ stays empty and every later check() returns at once.
    if (missing_.empty()) return;
    if (searched.empty()) searched.push_back(bundle.resourcesDirectory());
    std::string folders;
    for (std::size_t i = 0; i < searched.size(); ++i) {
        // Commas between folders and " and " before the last: folders a, b, c give "a", "b" and
        // "c".
        if (i > 0) folders += i + 1 == searched.size() ? " and " : ", ";
        folders += "\"" + searched[i] + "\"";
    }
    // Plainly what is wrong with the folder the library reads: not there at all, or there without these files.
    const std::string directory = bundle.resourcesDirectory();
    // The error_code overloads do not throw; a failing exists() is reported as a folder that does
    // not exist.
    std::error_code ec;
    std::string what;
    if (!std::filesystem::exists(directory, ec)) {
        what = KSFormat("the folder \"%@\" does not exist", directory);
    } else if (!std::filesystem::is_directory(directory, ec)) {
        what = KSFormat("\"%@\" is not a folder", directory);
    } else {
        std::string files = missing_[0];
        for (std::size_t i = 1; i < missing_.size(); ++i) files += " and " + missing_[i];
        what = KSFormat("the folder \"%@\" is there but %@ %@ missing in it", directory, files,
                        missing_.size() > 1 ? "are" : "is");
    }
    message_ = KSFormat(
        "The library's resources are not found: looked in %@ (%@), and %@. Every text shows its key and the "
        "framework version is empty until KESTRUNE_RESOURCES names the folder that holds them "
        "(share/kestrune/resources under the prefix the library is installed in).",
        folders, fromEnvironment ? "the folder KESTRUNE_RESOURCES names" : "KESTRUNE_RESOURCES is not set", what);
}

void KSMissingResourcesReport::check() {
    if (missing_.empty() || reported_.load(std::memory_order_acquire)) return;
    const auto& logger = KSLogger::sharedInstance();
    // Only a line a host receives counts: an app that sets its logger after an early read still hears it.
    if (!logger->wantsLevel(KSLogLevelError)) return;
    // Only the thread that flips reported_ logs; returning at the level test above leaves it
    // false, so a later call can still report.
    if (reported_.exchange(true, std::memory_order_acq_rel)) return;
    logger->logWithLevel(KSLogLevelError, "KSFrameworkBundle", message_);
}

platform::Bundle& KSFrameworkBundle() {
    auto& bundle = platform::Bundle::framework();
    // A function-local static, built once on the first call even when several threads call
    // together.
    static KSMissingResourcesReport* report = new KSMissingResourcesReport(
        bundle, platform::Bundle::searchedResourcesDirectories(), platform::Bundle::resourcesDirectoryFromEnvironment());
    report->check();
    return bundle;
}

}  // namespace kestrune
