#pragma once
// The framework bundle: the resources directory that ships with the library, holding the information
// dictionary (Info.json), the strings tables (<table>.strings), the image catalogue (images/catalogue.json)
// and plain resource files such as the spinner GIF.
//
//   auto& bundle = platform::Bundle::framework();
//   auto version = bundle.objectForInfoDictionaryKey("KSFrameworkVersion");      // "1.0.0", or nullopt
//   std::string title = bundle.localizedString("deviceListVCTitle", "", "KSLocalizable");
//   auto icon = bundle.imagePath("computer");                                      // nullopt for an unknown name
//   auto gif = bundle.pathForResource("loader", "gif");
//   std::string text = platform::formatLocalized(
//       bundle.localizedString("deviceListTelephonePortName", "", "KSLocalizable"), {3});
//
// Where the resources are: the environment variable KESTRUNE_RESOURCES when set and not empty, else the build
// tree's resources folder (KS_RESOURCES_DIR) while it holds Info.json, else where `cmake --install` puts them
// (KS_INSTALLED_RESOURCES_DIR: <prefix>/share/kestrune/resources for the prefix the build was configured with).
// framework() reads this once per process.
// Tests that need other contents make their own Bundle over a directory of their choosing.
//
// Traps:
// - A missing key answers the default value, or the key itself when the default is empty, as the platform
//   does; so a typo in a key shows up on screen as the key, never as an empty label.
// - A strings file with a syntax error counts as empty (every key answers itself).
// - A localized text that takes a value goes through formatLocalized(), never through printf: the text
//   comes from a resource file and must never be trusted as a format.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/StringsTable.h"

namespace platform {

class Bundle {
public:
    /// The library's own bundle, made once.
    static Bundle& framework();
    /// The directory framework() is rooted at: KESTRUNE_RESOURCES, else the build tree's, else the installed one.
    static std::string defaultResourcesDirectory();
    /// Where defaultResourcesDirectory() looks, in order: only the folder KESTRUNE_RESOURCES names when it is set
    /// and not empty; else the build tree's folder and the installed one (one entry when they are the same).
    static std::vector<std::string> searchedResourcesDirectories();
    /// Whether KESTRUNE_RESOURCES chooses the folder (set and not empty).
    static bool resourcesDirectoryFromEnvironment();

    explicit Bundle(std::string resourcesDirectory);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& resourcesDirectory() const { return root_; }

    /// The contents of Info.json; an empty object when the file is missing or is not a JSON object.
    const nlohmann::json& infoDictionary();
    /// The text under `key` of the information dictionary; nullopt when missing or not a text.
    std::optional<std::string> objectForInfoDictionaryKey(const std::string& key);

    /// The text of `key` in the strings table `table` (file <table>.strings). When the key is missing:
    /// `defaultValue` when it is not empty, else the key.
    std::string localizedString(const std::string& key, const std::string& defaultValue = "",
                                const std::string& table = "Localizable");

    /// The file of the image named `name` in the image catalogue, or nullopt when the catalogue has no such
    /// name. The catalogue maps names to files relative to images/.
    std::optional<std::string> imagePath(const std::string& name);

    /// The path of the resource file "<name>.<type>" (just <name> when `type` is empty), or nullopt when
    /// there is no such file.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type);

private:
    const StringsTable& table(const std::string& name);
    void loadImageCatalogue();

    const std::string root_;
    std::recursive_mutex mutex_;
    std::shared_ptr<const nlohmann::json> info_;  // null until read
    std::map<std::string, StringsTable> tables_;
    std::optional<std::map<std::string, std::string>> images_;
};

/// One value for formatLocalized(): a text or an integer.
class LocalizedArgument {
public:
    LocalizedArgument(std::string text) : text_(std::move(text)) {}
    LocalizedArgument(const char* text) : text_(text ? text : "(null)") {}
    template <typename T>
        requires std::is_integral_v<T>
    LocalizedArgument(T value) : text_(std::is_same_v<T, bool> ? (value ? "1" : "0") : std::to_string(value)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// Fills the placeholders of a localized text with `values`, by substitution: "%@", "%d", "%i", "%u", "%ld",
/// "%lu", "%lld", "%llu" and "%s" take the next value in order; "%1$@", "%2$ld" and so on take the value at
/// that position (counted from 1); "%%" is a percent sign. A placeholder without a value, and anything else
/// after a "%", are kept as written. Values are inserted as they are, never read as a format.
std::string formatLocalized(const std::string& text, const std::vector<LocalizedArgument>& values);

}  // namespace platform
