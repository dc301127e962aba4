#pragma once
// The library's resources (strings table, Info.json, images): the framework bundle as the library reads it, and
// the one ERROR line that tells the app when they are not where the library looks.
//
//   auto& bundle = KSFrameworkBundle();   // every read of the library's own resources goes through this
//
// Without its resources the library still runs, but every text is its key and frameworkVersion() is empty; the
// app hears it once, as an ERROR line naming the folders looked in and KESTRUNE_RESOURCES and saying whether the
// folder read does not exist or which files are missing in it, the first time the resources are read while its
// logger (KSClient's setClientLogger) is set.
#include <atomic>
#include <string>
#include <vector>

namespace platform {
class Bundle;
}

namespace kestrune {

/// platform::Bundle::framework(), reporting once when it holds no resources.
platform::Bundle& KSFrameworkBundle();

/// The check behind KSFrameworkBundle(), for any bundle.
class KSMissingResourcesReport {
public:
    /// `searched`: the folders looked in, in order; `fromEnvironment`: KESTRUNE_RESOURCES named them. Which
    /// resource files the bundle's folder lacks is read here, once.
    KSMissingResourcesReport(platform::Bundle& bundle, std::vector<std::string> searched, bool fromEnvironment);

    /// Logs the ERROR line when resources are missing, the line has not reached a host yet and a host logger
    /// is set now. Safe from any thread.
    void check();
    /// The files that are missing ("Info.json", "KSLocalizable.strings"), empty when the resources are there.
    const std::vector<std::string>& missingFiles() const { return missing_; }
    /// The ERROR line's text; empty when nothing is missing.
    const std::string& message() const { return message_; }

private:
    std::vector<std::string> missing_;
    std::string message_;
    std::atomic<bool> reported_{false};
};

}  // namespace kestrune
