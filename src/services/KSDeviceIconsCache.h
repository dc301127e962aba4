#pragma once
// The device-type keys the framework offers (27, fixed order: the index is what icon pickers use), their
// analytics words, and the icon of a key: asked from the host app once per flow run through the installed
// callback and kept until resetCache(); the framework image "computer" is the fallback.
//
//   auto& cache = *services->deviceIconsCache();
//   cache.setIconForTopologyNode([host](const std::string& type) { return host->iconForDeviceType(type); });
//   auto icon = cache.iconForDeviceType(node->iconDeviceType());   // never null while "computer" exists
//   cache.deviceIndexForDeviceType("Laptop");                       // 2 (case ignored)
//   cache.analyticsDeviceTypeByIndex(19);                           // "HaSwitch"
//
// Traps: used on the main thread (the icon dictionary takes no lock; the callback accessors do). A host answer
// of null is not cached: the host is asked again next time. Keys are looked up, asked for and cached in lower
// case.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace kestrune {

/// The default key of the icon pickers, and the name of the fallback icon.
inline constexpr const char* kKSDeviceIconDefaultType = "computer";

class KSDeviceIconsCache {
public:
    using IconCallback = std::function<std::shared_ptr<platform::Image>(const std::string& deviceType)>;
    static constexpr std::uint64_t kNotFound = INT64_MAX;

    KSDeviceIconsCache() = default;

    const std::vector<std::string>& deviceTypes() const;
    std::optional<std::string> deviceTypeByIndex(std::uint64_t index) const;
    /// The index of the key equal to the lower-cased argument; kNotFound for an empty or unknown key.
    std::uint64_t deviceIndexForDeviceType(const std::optional<std::string>& deviceType) const;
    std::optional<std::string> analyticsDeviceTypeByIndex(std::uint64_t index) const;

    std::shared_ptr<platform::Image> iconForDeviceType(const std::optional<std::string>& deviceType,
                                                       const std::shared_ptr<platform::Image>& fallbackIcon);
    std::shared_ptr<platform::Image> iconForDeviceType(const std::optional<std::string>& deviceType);
    std::shared_ptr<platform::Image> iconForDeviceTypeWithIndex(std::uint64_t index);
    void resetCache();

    IconCallback iconForTopologyNode() const;
    void setIconForTopologyNode(IconCallback callback);

private:
    mutable std::mutex callbackMutex_;
    IconCallback iconForTopologyNode_;
    std::map<std::string, std::shared_ptr<platform::Image>> iconsCache_;
};

}  // namespace kestrune
