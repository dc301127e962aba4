/*
 * Checks DateFormatter's fixed-pattern parsing and formatting, TimeZone lookup by name and offset,
 * and the short and relative English display helpers. Most tests use one ISO-like pattern made of
 * quoted literals and numeric fields, read in GMT with a POSIX locale, and compare results as
 * seconds since the epoch. Parsing must match the whole text exactly and reject impossible
 * calendar dates, while formatting drops fractional seconds. The last test runs under
 * TaskEnvironment, whose mock clock drives Date::now, and sets the current zone, so relative
 * display can be checked without the real clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace platform;

namespace {

// Quoted parts are literal text and unquoted letters are fields, so the 'Z' here is only a
// character to match and print, not a zone field.
constexpr const char* kTopologyPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'";
constexpr double kJan2At150405 = 1767366245.0;  // 2026-01-02T15:04:05Z

// Builds a fresh formatter for each test, fixed to GMT so results do not depend on the machine's
// zone.
DateFormatter topologyFormatter() { return DateFormatter(kTopologyPattern, "en_US_POSIX", TimeZone::gmt()); }

// Only the exact shape is accepted: every field has its fixed digit count, each value must be in
// range and form a real date, and nothing may come before or after. 1900 has no 29 February
// because it is a century year not divisible by 400.
TEST(PlatformDateFormatter, ParsesOnlyExactMatches) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"valid", "2026-01-02T15:04:05Z", kJan2At150405},
        {"epoch", "1970-01-01T00:00:00Z", 0.0},
        {"before the epoch", "1969-12-31T23:59:59Z", -1.0},
        {"leap day", "2024-02-29T12:00:00Z", 1709208000.0},
        {"last second of a year", "2025-12-31T23:59:59Z", 1767225599.0},
        {"no leap day in 2023", "2023-02-29T12:00:00Z", std::nullopt},
        {"no leap day in 1900", "1900-02-29T00:00:00Z", std::nullopt},
        {"April has 30 days", "2026-04-31T00:00:00Z", std::nullopt},
        {"blank instead of T", "2026-01-02 15:04:05Z", std::nullopt},
        {"slashes instead of dashes", "2026/01/02T15:04:05Z", std::nullopt},
        {"no Z", "2026-01-02T15:04:05", std::nullopt},
        {"lower-case z", "2026-01-02T15:04:05z", std::nullopt},
        {"offset instead of Z", "2026-01-02T15:04:05+00:00", std::nullopt},
        {"fraction of a second", "2026-01-02T15:04:05.123Z", std::nullopt},
        {"month 13", "2026-13-02T15:04:05Z", std::nullopt},
        {"month 0", "2026-00-02T15:04:05Z", std::nullopt},
        {"day 0", "2026-01-00T15:04:05Z", std::nullopt},
        {"day 32", "2026-01-32T15:04:05Z", std::nullopt},
        {"hour 24", "2026-01-02T24:00:00Z", std::nullopt},
        {"minute 60", "2026-01-02T15:60:05Z", std::nullopt},
        {"second 60", "2026-01-02T15:04:60Z", std::nullopt},
        {"year 0", "0000-01-02T15:04:05Z", std::nullopt},
        {"one-digit month", "2026-1-02T15:04:05Z", std::nullopt},
        {"two-digit year", "26-01-02T15:04:05Z", std::nullopt},
        {"five-digit year", "20260-01-02T15:04:05Z", std::nullopt},
        {"sign in a field", "2026-+1-02T15:04:05Z", std::nullopt},
        {"letter in a field", "2026-0a-02T15:04:05Z", std::nullopt},
        {"trailing text", "2026-01-02T15:04:05Zjunk", std::nullopt},
        {"trailing blank", "2026-01-02T15:04:05Z ", std::nullopt},
        {"leading blank", " 2026-01-02T15:04:05Z", std::nullopt},
        {"cut short", "2026-01-02T15:04", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // hasUsableFormat is asserted first, because an unusable formatter would return nullopt for
    // every row and pass all the rejections for the wrong reason.
    const auto formatter = topologyFormatter();
    ASSERT_TRUE(formatter.hasUsableFormat());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto date = formatter.dateFromString(c.text);
        // Presence is asserted before the value, so the value is only read when both sides have
        // one.
        ASSERT_EQ(date.has_value(), c.expected.has_value());
        if (date) {
            EXPECT_EQ(date->timeIntervalSince1970, *c.expected);
        }
    }
    // A NUL inside the text is text, not an end.
    EXPECT_FALSE(formatter.dateFromString(std::string_view("2026-01-02T15:04:05Z\0", 21)).has_value());
}

// Each text must format back to itself. This includes years 1 and 9999, so four-digit years at
// both ends of the range survive the round trip in both directions.
TEST(PlatformDateFormatter, RoundTripsAndFloorsFractions) {
    const auto formatter = topologyFormatter();
    for (const char* text : {"2026-01-02T15:04:05Z", "1970-01-01T00:00:00Z", "1969-12-31T23:59:59Z",
                             "2024-02-29T23:59:59Z", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        SCOPED_TRACE(text);
        auto date = formatter.dateFromString(text);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(formatter.stringFromDate(*date), text);
    }
    // 0.999 seconds past the second still prints :05, because fractions are dropped, not rounded.
    EXPECT_EQ(formatter.stringFromDate(Date{kJan2At150405 + 0.999}), "2026-01-02T15:04:05Z");
    // Negative times floor toward minus infinity: -0.5 falls in the last second of 1969, not at
    // the epoch.
    EXPECT_EQ(formatter.stringFromDate(Date{-0.5}), "1969-12-31T23:59:59Z");
}

TEST(PlatformDateFormatter, TimeZoneShiftsBothWays) {
    // The zone is fixed at +7200 s. Parsing reads the text as time in that zone, so the instant is
    // two hours earlier than in GMT: 1767366245 - 7200. Formatting goes the other way and prints
    // 17:04:05. The quoted 'Z' does not force GMT.
    DateFormatter formatter(kTopologyPattern, "en_US_POSIX", TimeZone::withSecondsFromGMT(2 * 3600));
    auto date = formatter.dateFromString("2026-01-02T15:04:05Z");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->timeIntervalSince1970, kJan2At150405 - 7200);
    EXPECT_EQ(formatter.stringFromDate(Date{kJan2At150405}), "2026-01-02T17:04:05Z");
    // A fixed-offset zone is named GMT followed by a sign and four digits.
    EXPECT_EQ(formatter.timeZone().name(), "GMT+0200");
}

TEST(PlatformDateFormatter, PatternsWithPlainLiteralsAndQuotes) {
    // Unquoted punctuation and blanks are literals too, so the pattern needs no quotes at all.
    DateFormatter plain("yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(plain.hasUsableFormat());
    EXPECT_EQ(plain.stringFromDate(Date{kJan2At150405}), "2026-01-02 15:04:05");
    EXPECT_EQ(plain.dateFromString("2026-01-02 15:04:05"), Date{kJan2At150405});

    // Two single quotes stand for one quote character. The pattern has no seconds field, so
    // parsing yields 15:04:00, which is five seconds before the constant.
    DateFormatter quoted("dd'.'MM'.'yyyy 'at' HH'h' ''mm''");
    ASSERT_TRUE(quoted.hasUsableFormat());
    EXPECT_EQ(quoted.stringFromDate(Date{kJan2At150405}), "02.01.2026 at 15h '04'");
    EXPECT_EQ(quoted.dateFromString("02.01.2026 at 15h '04'"), Date{kJan2At150405 - 5});
}

TEST(PlatformDateFormatter, UnsupportedPatternsAreUnusable) {
    // Each pattern is rejected: 12-hour hh, two-digit yy, an unterminated quote, day and month
    // names, an empty pattern, and a zone field. An unusable formatter parses nothing and formats
    // every date as empty text.
    for (const char* pattern : {"yyyy-MM-dd hh:mm", "yy-MM-dd", "yyyy-MM-dd'T", "EEE, dd MMM yyyy", "", "HH:mm Z"}) {
        SCOPED_TRACE(pattern);
        DateFormatter formatter(pattern);
        EXPECT_FALSE(formatter.hasUsableFormat());
        EXPECT_FALSE(formatter.dateFromString("2026-01-02").has_value());
        EXPECT_EQ(formatter.stringFromDate(Date{kJan2At150405}), "");
    }
}

// Accepted names are GMT or UTC, alone or followed by a sign and a two-digit hour, with optional
// minutes written with or without a colon. For example, GMT-0530 gives -(5*3600 + 30*60) = -19800.
// A one-digit hour, an out-of-range offset, an abbreviation like CET and the empty name all fail.
TEST(PlatformDateFormatter, TimeZoneNames) {
    struct Case {
        const char* name;
        std::optional<int> offset;
    };
    const std::vector<Case> cases = {
        {"GMT", 0},           {"UTC", 0},         {"GMT+02:00", 7200}, {"GMT-0530", -19800},
        {"UTC+01", 3600},     {"CET", std::nullopt}, {"GMT+2", std::nullopt}, {"GMT+25:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto zone = TimeZone::withName(c.name);
        ASSERT_EQ(zone.has_value(), c.offset.has_value());
        if (zone) {
            // The offset is read at the epoch; these zones are fixed offsets, so the date chosen
            // here does not matter.
            EXPECT_EQ(zone->secondsFromGMT(Date{0}), *c.offset);
        }
    }
}

// The short form is month/day/two-digit year with a 12-hour clock and no leading zero on the hour.
// 1767225600 is midnight starting 1 January 2026, which is one day before the start of
// kJan2At150405's day; midnight shows as 12:00 AM and noon as 12:00 PM.
TEST(PlatformDateFormatter, ShortDisplayInEnglish) {
    const auto gmt = TimeZone::gmt();
    EXPECT_EQ(DateFormatter::shortDateTimeString(Date{kJan2At150405}, gmt), "1/2/26, 3:04 PM");
    EXPECT_EQ(DateFormatter::shortDateString(Date{kJan2At150405}, gmt), "1/2/26");
    EXPECT_EQ(DateFormatter::shortTimeString(Date{1767225600.0}, gmt), "12:00 AM");           // midnight
    EXPECT_EQ(DateFormatter::shortTimeString(Date{1767225600.0 + 12 * 3600}, gmt), "12:00 PM");  // noon
    EXPECT_EQ(DateFormatter::shortTimeString(Date{1767225600.0 + 11 * 3600 + 59 * 60}, gmt), "11:59 AM");
    // 946684800 is the start of 2000, and its two-digit year prints as 00 with the zero kept.
    EXPECT_EQ(DateFormatter::shortDateString(Date{946684800.0}, gmt), "1/1/00");                 // 2000
    // +9 h moves 15:04 on 2 January to 00:04 on 3 January, so the date changes along with the
    // time.
    EXPECT_EQ(DateFormatter::shortDateTimeString(Date{kJan2At150405}, TimeZone::withSecondsFromGMT(9 * 3600)),
              "1/3/26, 12:04 AM");
}

// Days are compared as calendar days in the given zone, not by 24-hour distance. 1767312000 is
// kJan2At150405 minus 15 h 4 min 5 s (54245 s), which is the start of today; one second earlier is
// already yesterday. A day before that, the date is printed in short form, and the same rule holds
// going forward for tomorrow.
TEST(PlatformDateFormatter, RelativeDisplayNamesNearbyDays) {
    const auto gmt = TimeZone::gmt();
    const Date now{kJan2At150405};  // Friday 2 January 2026, 15:04:05
    struct Case {
        const char* name;
        double date;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"same moment", kJan2At150405, "Today, 3:04 PM"},
        {"start of today", 1767312000.0, "Today, 12:00 AM"},
        {"last second of yesterday", 1767311999.0, "Yesterday, 11:59 PM"},
        {"start of yesterday", 1767225600.0, "Yesterday, 12:00 AM"},
        {"two days ago", 1767225599.0, "12/31/25, 11:59 PM"},
        {"tomorrow", 1767398400.0, "Tomorrow, 12:00 AM"},
        {"in two days", 1767484800.0, "1/4/26, 12:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateFormatter::relativeDateTimeString(Date{c.date}, now, gmt), c.expected);
    }
}

// The steps depend on their order. The environment starts Date::now at kDefaultWallStart, and
// advancing by one day plus 15:04:05 lands exactly on kJan2At150405, so that start is 1767225600.
// Called without a reference time or zone, relativeDateTimeString uses Date::now and the current
// zone. setCurrent(nullopt) goes back to the local zone, which also keeps later tests from
// inheriting GMT.
TEST(PlatformDateFormatter, CurrentZoneAndNowFollowTheTestEnvironment) {
    TaskEnvironment env;
    TimeZone::setCurrent(TimeZone::gmt());
    EXPECT_EQ(Date::now().timeIntervalSince1970, TaskEnvironment::kDefaultWallStart);
    env.fastForwardBy(86400 + 15 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(Date::now(), Date{kJan2At150405});
    EXPECT_EQ(DateFormatter::relativeDateTimeString(Date{kJan2At150405 - 3600}), "Today, 2:04 PM");
    EXPECT_EQ(TimeZone::current().name(), "GMT");
    TimeZone::setCurrent(std::nullopt);
    EXPECT_EQ(TimeZone::current().name(), "local");
}

}  // namespace
