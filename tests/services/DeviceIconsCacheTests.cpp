// The device-type table, analytics words and the icon lookup with the host's callback and the fallback.
#include <gtest/gtest.h>

#include "services/KSDeviceIconsCache.h"

using namespace kestrune;

namespace {

// Images are compared by what they show: the framework image is made afresh on each lookup.
std::string shown(const std::shared_ptr<platform::Image>& image) { return image ? image->describe() : "(null)"; }

TEST(ServiceIconsCacheTest, KeyTableIndexesAndAnalyticsWords) {
    KSDeviceIconsCache cache;
    ASSERT_EQ(cache.deviceTypes().size(), 27u);
    EXPECT_EQ(cache.deviceTypeByIndex(0), "generic");
    EXPECT_EQ(cache.deviceTypeByIndex(13), "wireless repeater");
    EXPECT_EQ(cache.deviceTypeByIndex(26), "meshel");
    EXPECT_EQ(cache.deviceTypeByIndex(27), std::nullopt);
    EXPECT_EQ(cache.deviceIndexForDeviceType("Laptop"), 2u);
    EXPECT_EQ(cache.deviceIndexForDeviceType("DECT Repeater"), 23u);
    EXPECT_EQ(cache.deviceIndexForDeviceType(""), KSDeviceIconsCache::kNotFound);
    EXPECT_EQ(cache.deviceIndexForDeviceType(std::nullopt), KSDeviceIconsCache::kNotFound);
    EXPECT_EQ(cache.deviceIndexForDeviceType("toaster"), KSDeviceIconsCache::kNotFound);
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(3), "Tv");
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(4), "Vidora");
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(13), "WirelessRepeater");
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(19), "HaSwitch");
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(26), "Meshel");
    EXPECT_EQ(cache.analyticsDeviceTypeByIndex(99), std::nullopt);
    EXPECT_STREQ(kKSDeviceIconDefaultType, "computer");
}

TEST(ServiceIconsCacheTest, LookupAsksTheHostOnceInLowerCaseAndFallsBack) {
    KSDeviceIconsCache cache;
    const auto fallback = platform::Image::named("computer");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(shown(cache.iconForDeviceType("tv")), shown(fallback));  // no callback: the fallback, nothing cached

    std::vector<std::string> asked;
    cache.setIconForTopologyNode([&](const std::string& type) -> std::shared_ptr<platform::Image> {
        asked.push_back(type);
        if (type == "printer") return nullptr;
        return platform::Image::hostImage(type);
    });
    auto laptop = cache.iconForDeviceType("Laptop");
    ASSERT_TRUE(laptop);
    EXPECT_NE(shown(laptop), shown(fallback));
    EXPECT_EQ(cache.iconForDeviceType("LAPTOP"), laptop);  // cached under the lower-case key
    EXPECT_EQ(cache.iconForDeviceTypeWithIndex(2), laptop);
    EXPECT_EQ(shown(cache.iconForDeviceType("printer")), shown(fallback));
    EXPECT_EQ(shown(cache.iconForDeviceType("printer")), shown(fallback));  // a null answer is asked again
    EXPECT_EQ(shown(cache.iconForDeviceType("")), shown(fallback));
    EXPECT_EQ(shown(cache.iconForDeviceTypeWithIndex(40)), shown(fallback));
    auto mine = platform::Image::hostImage("mine");
    EXPECT_EQ(cache.iconForDeviceType(std::nullopt, mine), mine);
    EXPECT_EQ(asked, (std::vector<std::string>{"laptop", "printer", "printer"}));

    cache.resetCache();  // the next flow asks the host afresh
    cache.iconForDeviceType("laptop");
    EXPECT_EQ(asked.back(), "laptop");
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_TRUE(cache.iconForTopologyNode());  // the callback stays

    cache.setIconForTopologyNode(nullptr);
    cache.resetCache();
    EXPECT_EQ(shown(cache.iconForDeviceType("laptop")), shown(fallback));
}

}  // namespace
