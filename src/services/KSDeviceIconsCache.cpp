#include "services/KSDeviceIconsCache.h"

#include <cctype>

namespace kestrune {
namespace {
std::string lowercased(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

const std::vector<std::string>& KSDeviceIconsCache::deviceTypes() const {
    static const std::vector<std::string> kTypes = {
        "generic",     "computer",          "laptop",      "tv",         "vidora",        "dect",
        "ule",         "smartphone",        "ipad",        "tablette",   "imaging",       "liveradio",
        "camera",      "wireless repeater", "gameconsole", "storage",    "homeplug",      "printer",
        "miscellaneous", "ha-switch",       "avplayer",    "bulb",       "chromecast",    "dect repeater",
        "ethernet switch", "speaker",       "meshel"};
    return kTypes;
}

std::optional<std::string> KSDeviceIconsCache::deviceTypeByIndex(std::uint64_t index) const {
    const auto& types = deviceTypes();
    if (index >= types.size()) return std::nullopt;
    return types[index];
}

std::uint64_t KSDeviceIconsCache::deviceIndexForDeviceType(const std::optional<std::string>& deviceType) const {
    if (!deviceType || deviceType->empty()) return kNotFound;
    const std::string key = lowercased(*deviceType);
    const auto& types = deviceTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == key) return i;
    return kNotFound;
}

std::optional<std::string> KSDeviceIconsCache::analyticsDeviceTypeByIndex(std::uint64_t index) const {
    const auto key = deviceTypeByIndex(index);
    if (!key) return std::nullopt;
    // Capitalise word by word, then drop every hyphen and blank: "ha-switch" -> "HaSwitch".
    std::string word;
    bool startOfWord = true;
    for (char c : *key) {
        if (c == '-' || c == ' ') {
            startOfWord = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        word += static_cast<char>(startOfWord ? std::toupper(u) : std::tolower(u));
        startOfWord = false;
    }
    return word;
}

std::shared_ptr<platform::Image> KSDeviceIconsCache::iconForDeviceType(const std::optional<std::string>& deviceType,
                                                                       const std::shared_ptr<platform::Image>& fallbackIcon) {
    if (!deviceType || deviceType->empty()) return fallbackIcon;
    const std::string key = lowercased(*deviceType);
    if (auto cached = iconsCache_.find(key); cached != iconsCache_.end()) return cached->second;
    const IconCallback callback = iconForTopologyNode();
    if (!callback) return fallbackIcon;
    auto icon = callback(key);
    if (!icon) return fallbackIcon;
    iconsCache_[key] = icon;
    return icon;
}

std::shared_ptr<platform::Image> KSDeviceIconsCache::iconForDeviceType(const std::optional<std::string>& deviceType) {
    return iconForDeviceType(deviceType, platform::Image::named(kKSDeviceIconDefaultType));
}

std::shared_ptr<platform::Image> KSDeviceIconsCache::iconForDeviceTypeWithIndex(std::uint64_t index) {
    return iconForDeviceType(deviceTypeByIndex(index));
}

void KSDeviceIconsCache::resetCache() { iconsCache_.clear(); }

KSDeviceIconsCache::IconCallback KSDeviceIconsCache::iconForTopologyNode() const {
    std::lock_guard lock(callbackMutex_);
    return iconForTopologyNode_;
}

void KSDeviceIconsCache::setIconForTopologyNode(IconCallback callback) {
    std::lock_guard lock(callbackMutex_);
    iconForTopologyNode_ = std::move(callback);
}

}  // namespace kestrune
