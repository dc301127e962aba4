#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#ifndef KS_RESOURCES_DIR
#define KS_RESOURCES_DIR "resources"
#endif
#ifndef KS_INSTALLED_RESOURCES_DIR
#define KS_INSTALLED_RESOURCES_DIR KS_RESOURCES_DIR
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<nlohmann::json> readJsonFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// A name or relative path that stays inside its directory.
bool isSafeRelativePath(const std::string& relative) {
    if (relative.empty()) return false;
    const fs::path p(relative);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool Bundle::resourcesDirectoryFromEnvironment() {
    const char* env = std::getenv("KESTRUNE_RESOURCES");
    return env && *env;
}

std::vector<std::string> Bundle::searchedResourcesDirectories() {
    const char* env = std::getenv("KESTRUNE_RESOURCES");
    if (env && *env) return {env};
    if (std::string(KS_RESOURCES_DIR) == KS_INSTALLED_RESOURCES_DIR) return {KS_RESOURCES_DIR};
    return {KS_RESOURCES_DIR, KS_INSTALLED_RESOURCES_DIR};
}

std::string Bundle::defaultResourcesDirectory() {
    const char* env = std::getenv("KESTRUNE_RESOURCES");
    if (env && *env) return env;
    // The build tree's resources while the library is used from its build (the tests, the terminal host), else
    // the installed ones: an installed library does not depend on the checkout it was built from.
    std::error_code ec;
    if (fs::is_regular_file(fs::path(KS_RESOURCES_DIR) / "Info.json", ec)) return KS_RESOURCES_DIR;
    return KS_INSTALLED_RESOURCES_DIR;
}

Bundle& Bundle::framework() {
    static Bundle* bundle = new Bundle(defaultResourcesDirectory());  // lives for the process
    return *bundle;
}

Bundle::Bundle(std::string resourcesDirectory) : root_(std::move(resourcesDirectory)) {}

const nlohmann::json& Bundle::infoDictionary() {
    std::lock_guard lock(mutex_);
    if (!info_) {
        auto parsed = readJsonFile(fs::path(root_) / "Info.json");
        info_ = std::make_shared<const nlohmann::json>((parsed && parsed->is_object()) ? std::move(*parsed)
                                                                                      : nlohmann::json::object());
    }
    return *info_;
}

std::optional<std::string> Bundle::objectForInfoDictionaryKey(const std::string& key) {
    const auto& info = infoDictionary();
    auto it = info.find(key);
    if (it == info.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const StringsTable& Bundle::table(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    if (it == tables_.end()) {
        StringsTable loaded;
        if (isSafeRelativePath(name)) loaded = StringsTable::load((fs::path(root_) / (name + ".strings")).string());
        it = tables_.emplace(name, std::move(loaded)).first;
    }
    return it->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& defaultValue,
                                    const std::string& tableName) {
    const std::string name = tableName.empty() ? "Localizable" : tableName;
    if (auto value = table(name).lookup(key)) return *value;
    return defaultValue.empty() ? key : defaultValue;
}

void Bundle::loadImageCatalogue() {
    std::map<std::string, std::string> images;
    if (auto catalogue = readJsonFile(fs::path(root_) / "images" / "catalogue.json"); catalogue && catalogue->is_object()) {
        for (const auto& [name, file] : catalogue->items()) {
            if (file.is_string() && isSafeRelativePath(file.get<std::string>())) images[name] = file.get<std::string>();
        }
    }
    images_ = std::move(images);
}

std::optional<std::string> Bundle::imagePath(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!images_) loadImageCatalogue();
    auto it = images_->find(name);
    if (it == images_->end()) return std::nullopt;
    return (fs::path(root_) / "images" / it->second).string();
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) {
    const std::string file = type.empty() ? name : name + "." + type;
    if (!isSafeRelativePath(file)) return std::nullopt;
    const fs::path path = fs::path(root_) / file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path.string();
}

std::string formatLocalized(const std::string& text, const std::vector<LocalizedArgument>& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t next = 0;  // the next value for a placeholder without a position
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[n$][l|ll](@|d|i|u|s)
        std::size_t j = i + 1;
        std::optional<std::size_t> position;
        std::size_t digitsEnd = j;
        while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
        if (digitsEnd > j && digitsEnd < text.size() && text[digitsEnd] == '$' && digitsEnd - j <= 3) {
            const std::size_t n = std::stoul(text.substr(j, digitsEnd - j));
            if (n >= 1) {
                position = n - 1;
                j = digitsEnd + 1;
            }
        }
        std::size_t k = j;
        if (k < text.size() && text[k] == 'l') {
            ++k;
            if (k < text.size() && text[k] == 'l') ++k;
        }
        const bool known = k < text.size() && (text[k] == '@' || text[k] == 'd' || text[k] == 'i' || text[k] == 'u' ||
                                               text[k] == 's') &&
                           !(text[k] == '@' && k != j) && !(text[k] == 's' && k != j);
        if (!known) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t index = position ? *position : next++;
        if (index < values.size()) {
            out += values[index].text();
        } else {
            out.append(text, i, k + 1 - i);
        }
        i = k + 1;
    }
    return out;
}

}  // namespace platform
