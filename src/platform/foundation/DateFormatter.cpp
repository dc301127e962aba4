/*
 * Converts between Date seconds and calendar fields with pure integer day arithmetic; only a local
 * TimeZone asks the C library, through localtime_r, for its offset. setDateFormat compiles a
 * pattern once into a token list, and dateFromString and stringFromDate both walk that list in
 * order. A pattern that fails to compile leaves the list empty, so both methods answer nullopt or
 * an empty text. The static display helpers ignore patterns and build English short forms straight
 * from civilInZone. The current-zone override is process-wide state guarded by one mutex.
 */
#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/foundation/Clock.h"

namespace platform {
namespace {

// Every day is exactly this long in the arithmetic below, so leap seconds never appear.
constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years counted from March put the leap day at the end of the year, so January and February
    // belong to the previous year. 146097 is the day count of 400 Gregorian years (400*365+97).
    // Worked: 1970-01-01 gives y=1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097+135080 =
    // 719468, which the last line subtracts so that this date is day 0.
    y -= m <= 2;
    // Floors the era for negative years: year -1 gives (-1-399)/400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year: March 1 gives 0 and January 1 gives (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Calendar fields of one moment, already shifted into a zone: hour 0-23, minute and second 0-59.
struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
    unsigned hour;
    unsigned minute;
    unsigned second;
};

// Inverse of daysFromCivil, with the same March-based years and 400-year eras.
Civil civilFromSeconds(std::int64_t seconds) {
    // Floor division, so a moment before 1970 lands on the earlier day with a non-negative second
    // of day: -1 gives day -1 and second 86399, that is 1969-12-31 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
    // Moves day 0 to 0000-03-01 (daysFromCivil gives that date -719468), so the eras line up with
    // the March-based years.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Year of the era, removing the leap days of the four-, hundred- and four-hundred-year cycles
    // before dividing by 365.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0-9 are March to December and 10-11 January and February, which the next line moves into
    // the following calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return Civil{y, m, d, static_cast<unsigned>(secondOfDay / 3600), static_cast<unsigned>(secondOfDay / 60 % 60),
                 static_cast<unsigned>(secondOfDay % 60)};
}

bool isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1-12; dateFromString checks the month range before calling.
    return (m == 2 && isLeapYear(y)) ? 29 : kDays[m - 1];
}

// Whole seconds of a date in a zone (floor, so 0.5 s before a minute still shows the previous second).
Civil civilInZone(Date date, const TimeZone& zone) {
    // Beyond about 300,000 years either way (or not a number) the date is pinned, so the arithmetic stays defined.
    constexpr double kLimit = 1e13;
    double t = date.timeIntervalSince1970;
    // Written as !(t > -kLimit) so that NaN also fails the test and is pinned low.
    if (!(t > -kLimit)) t = -kLimit;
    if (t > kLimit) t = kLimit;
    const auto seconds = static_cast<std::int64_t>(std::floor(t));
    // Adding the zone's offset turns UTC fields into that zone's wall-clock fields; a local zone
    // looks up the offset for this very moment.
    return civilFromSeconds(seconds + zone.secondsFromGMT(date));
}

// Function-local statics exist on first use, whatever the order of static initialisation.
std::mutex& currentZoneMutex() {
    static std::mutex mutex;
    return mutex;
}

// nullopt means no override, so current() answers local().
std::optional<TimeZone>& currentZoneOverride() {
    static std::optional<TimeZone> zone;
    return zone;
}

// Example: -19800 gives magnitude 19800, 5 hours and 30 minutes, so "GMT-0530". Seconds below a
// minute appear only in the offset, not in the name.
std::string offsetName(int seconds) {
    if (seconds == 0) return "GMT";
    const int magnitude = seconds < 0 ? -seconds : seconds;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
    return buffer;
}

// An empty view answers false, so a missing hour or minute fails.
bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

}  // namespace

// --- Date ---

Date Date::now() { return Date{Clock::wallNow()}; }

// --- TimeZone ---

TimeZone TimeZone::gmt() { return TimeZone("GMT", 0); }

// The name comes from the offset, so withName("UTC+05:30") answers a zone named "GMT+0530".
TimeZone TimeZone::withSecondsFromGMT(int seconds) { return TimeZone(offsetName(seconds), seconds); }

// Accepts only a GMT or UTC prefix, followed by nothing or by a sign and two-digit hours with
// optional minutes; a bare "UTC" answers gmt(), named "GMT".
std::optional<TimeZone> TimeZone::withName(const std::string& name) {
    if (name == "local") return local();
    std::string_view rest(name);
    if (rest.substr(0, 3) == "GMT" || rest.substr(0, 3) == "UTC") {
        rest.remove_prefix(3);
    } else {
        return std::nullopt;
    }
    if (rest.empty()) return gmt();
    // A missing sign, as in "GMT5" or "GMTZ", is rejected.
    const int sign = rest[0] == '+' ? 1 : rest[0] == '-' ? -1 : 0;
    if (sign == 0) return std::nullopt;
    rest.remove_prefix(1);
    std::string_view hours, minutes;
    // Three layouts after the sign: "05", "0530" and "05:30". Any other length, such as "5" or
    // "5:30", is rejected.
    if (rest.size() == 2) {
        hours = rest;
    } else if (rest.size() == 4) {
        hours = rest.substr(0, 2);
        minutes = rest.substr(2);
    } else if (rest.size() == 5 && rest[2] == ':') {
        hours = rest.substr(0, 2);
        minutes = rest.substr(3);
    } else {
        return std::nullopt;
    }
    if (!allDigits(hours) || (!minutes.empty() && !allDigits(minutes))) return std::nullopt;
    // stoi cannot throw here, since both parts were checked to be exactly two digits.
    const int h = std::stoi(std::string(hours));
    const int m = minutes.empty() ? 0 : std::stoi(std::string(minutes));
    // Caps offsets at 18 hours and 59 minutes either way.
    if (h > 18 || m > 59) return std::nullopt;
    return withSecondsFromGMT(sign * (h * 3600 + m * 60));
}

// With no fixed offset, secondsFromGMT asks the system separately for each date.
TimeZone TimeZone::local() { return TimeZone("local", std::nullopt); }

// Copies the zone while holding the lock, so a concurrent setCurrent cannot change it mid-read.
TimeZone TimeZone::current() {
    std::lock_guard lock(currentZoneMutex());
    return currentZoneOverride().value_or(local());
}

void TimeZone::setCurrent(std::optional<TimeZone> zone) {
    std::lock_guard lock(currentZoneMutex());
    currentZoneOverride() = std::move(zone);
}

int TimeZone::secondsFromGMT(Date date) const {
    // A fixed offset ignores the date.
    if (fixedOffset_) return *fixedOffset_;
    const double seconds = date.timeIntervalSince1970;
    // Out-of-range or NaN moments get offset 0 instead of being converted to time_t.
    if (!(seconds > -1e13 && seconds < 1e13)) return 0;
    const auto t = static_cast<std::time_t>(std::floor(seconds));
    std::tm tm{};
    // tm_gmtoff already includes any daylight-saving shift in force at that moment.
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int>(tm.tm_gmtoff);
}

// --- DateFormatter ---

DateFormatter::DateFormatter() : DateFormatter("") {}

// Zone and locale are set before setDateFormat, which touches only the pattern and the tokens.
DateFormatter::DateFormatter(std::string pattern, std::string localeIdentifier, TimeZone timeZone)
    : locale_(std::move(localeIdentifier)), zone_(std::move(timeZone)) {
    setDateFormat(std::move(pattern));
}

// Clears the old tokens first, so every early return below leaves the formatter unusable rather
// than holding stale tokens. Example: "yyyy'-'MM" compiles to Year, Literal "-", Month.
void DateFormatter::setDateFormat(std::string pattern) {
    pattern_ = std::move(pattern);
    tokens_.clear();
    usable_ = false;

    std::vector<Token> tokens;
    // Appends to the last token when it is already a literal, so adjacent literal characters,
    // quoted or not, make a single token.
    auto addLiteral = [&tokens](char c) {
        if (tokens.empty() || tokens.back().field != Field::Literal) tokens.push_back({Field::Literal, {}});
        tokens.back().literal += c;
    };
    const std::string& p = pattern_;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {  // '' outside quotes: one quote
                addLiteral('\'');
                i += 2;
                continue;
            }
            ++i;
            bool closed = false;
            // Inside quotes, letters are literal too.
            while (i < p.size()) {
                if (p[i] == '\'') {
                    if (i + 1 < p.size() && p[i + 1] == '\'') {
                        addLiteral('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                addLiteral(p[i++]);
            }
            // An unterminated quote returns with tokens_ empty and usable_ false.
            if (!closed) return;
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // The whole run of one letter selects the field: "yyyy" is the year, but "yy", "yyyyy"
            // or "MMM" is unsupported.
            std::size_t run = 1;
            while (i + run < p.size() && p[i + run] == c) ++run;
            Field field;
            if (c == 'y' && run == 4) field = Field::Year;
            else if (c == 'M' && run == 2) field = Field::Month;
            else if (c == 'd' && run == 2) field = Field::Day;
            else if (c == 'H' && run == 2) field = Field::Hour;
            else if (c == 'm' && run == 2) field = Field::Minute;
            else if (c == 's' && run == 2) field = Field::Second;
            else return;  // a field this formatter does not support
            tokens.push_back({field, {}});
            i += run;
            continue;
        }
        // Digits, punctuation and spaces stand for themselves.
        addLiteral(c);
        ++i;
    }
    tokens_ = std::move(tokens);
    // An empty pattern compiles to no tokens and counts as unusable, as with the default
    // constructor.
    usable_ = !tokens_.empty();
}

// Starts from 1970-01-01 00:00:00 for any field the pattern lacks, matches the tokens against the
// text in order, then converts the wall time in zone_ to UTC.
std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    if (!usable_) return std::nullopt;
    std::int64_t year = 1970;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::size_t pos = 0;

    // Reads exactly count digits at pos and advances pos only on success; the caller returns
    // nullopt on any failure.
    auto readDigits = [&](std::size_t count, unsigned& value) {
        if (pos + count > text.size()) return false;
        value = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const char c = text[pos + k];
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        pos += count;
        return true;
    };

    for (const auto& token : tokens_) {
        unsigned value = 0;
        switch (token.field) {
            case Field::Literal:
                // substr stops at the end of the text, so a short tail just compares unequal.
                if (text.substr(pos, token.literal.size()) != token.literal) return std::nullopt;
                pos += token.literal.size();
                break;
            case Field::Year:
                // Four digits cap the year at 9999; 0000 is rejected.
                if (!readDigits(4, value) || value < 1) return std::nullopt;
                year = value;
                break;
            case Field::Month:
                if (!readDigits(2, value) || value < 1 || value > 12) return std::nullopt;
                month = value;
                break;
            case Field::Day:
                // Only 1-31 is checked here; the month's real length is checked after all fields,
                // because the year and month may come later in the pattern.
                if (!readDigits(2, value) || value < 1 || value > 31) return std::nullopt;
                day = value;
                break;
            case Field::Hour:
                if (!readDigits(2, value) || value > 23) return std::nullopt;
                hour = value;
                break;
            case Field::Minute:
                if (!readDigits(2, value) || value > 59) return std::nullopt;
                minute = value;
                break;
            case Field::Second:
                if (!readDigits(2, value) || value > 59) return std::nullopt;
                second = value;
                break;
        }
    }
    if (pos != text.size()) return std::nullopt;
    // Example: 2025-02-29 fails here, while 2024-02-29 passes.
    if (day > daysInMonth(year, month)) return std::nullopt;

    // wall is what the fields would mean read as UTC.
    const std::int64_t wall = daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    // The zone's offset depends on the moment (local zone); a second look settles a daylight-saving change.
    std::int64_t utc = wall - zone_.secondsFromGMT(Date{static_cast<double>(wall)});
    // With a fixed zone of +3600 both passes give wall - 3600; for a local zone, the first offset
    // is read at wall taken as UTC and the second at that first estimate.
    utc = wall - zone_.secondsFromGMT(Date{static_cast<double>(utc)});
    return Date{static_cast<double>(utc)};
}

// Answers an empty string for an unusable pattern; otherwise fills each field token with the
// zero-padded value in zone_.
std::string DateFormatter::stringFromDate(Date date) const {
    if (!usable_) return {};
    const Civil c = civilInZone(date, zone_);
    std::string out;
    char buffer[32];
    for (const auto& token : tokens_) {
        switch (token.field) {
            // continue skips the append below, which would otherwise add the previous field's
            // buffer again.
            case Field::Literal: out += token.literal; continue;
            // %04lld pads years below 1000 and prints any longer value in full.
            case Field::Year: std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(c.year)); break;
            case Field::Month: std::snprintf(buffer, sizeof buffer, "%02u", c.month); break;
            case Field::Day: std::snprintf(buffer, sizeof buffer, "%02u", c.day); break;
            case Field::Hour: std::snprintf(buffer, sizeof buffer, "%02u", c.hour); break;
            case Field::Minute: std::snprintf(buffer, sizeof buffer, "%02u", c.minute); break;
            case Field::Second: std::snprintf(buffer, sizeof buffer, "%02u", c.second); break;
        }
        out += buffer;
    }
    return out;
}

std::string DateFormatter::shortDateString(Date date, const TimeZone& zone) {
    const Civil c = civilInZone(date, zone);
    // Keeps two non-negative digits, even for negative years: 2026 gives 26, and -1 gives 99.
    const long long yy = ((c.year % 100) + 100) % 100;
    char buffer[48];
    // Month and day are not padded: 2026-01-02 gives "1/2/26".
    std::snprintf(buffer, sizeof buffer, "%u/%u/%02lld", c.month, c.day, yy);
    return buffer;
}

std::string DateFormatter::shortTimeString(Date date, const TimeZone& zone) {
    const Civil c = civilInZone(date, zone);
    // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 15 as 3 PM.
    const unsigned hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u:%02u %s", hour12, c.minute, c.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::string DateFormatter::shortDateTimeString(Date date, const TimeZone& zone) {
    return shortDateString(date, zone) + ", " + shortTimeString(date, zone);
}

// Compares calendar days in the zone, not 24-hour spans: 23:50 yesterday and 00:10 today differ by
// one day, so the first shows as "Yesterday".
std::string DateFormatter::relativeDateTimeString(Date date, Date now, const TimeZone& zone) {
    const Civil d = civilInZone(date, zone);
    const Civil n = civilInZone(now, zone);
    const std::int64_t difference = daysFromCivil(d.year, d.month, d.day) - daysFromCivil(n.year, n.month, n.day);
    const std::string time = shortTimeString(date, zone);
    if (difference == 0) return "Today, " + time;
    if (difference == -1) return "Yesterday, " + time;
    if (difference == 1) return "Tomorrow, " + time;
    // Dates two or more days away, in either direction, fall back to the short date.
    return shortDateString(date, zone) + ", " + time;
}

}  // namespace platform
