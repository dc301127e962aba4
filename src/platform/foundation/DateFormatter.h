#pragma once
// Dates and the date formatter: reading and writing fixed-pattern dates (the gateway's topology dates), and
// the short, human display of a date in the current locale.
//
//   DateFormatter rfc3339("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'", "en_US_POSIX", TimeZone::gmt());
//   std::optional<Date> d = rfc3339.dateFromString("2026-01-02T15:04:05Z");   // nullopt unless it matches exactly
//   std::string s = rfc3339.stringFromDate(*d);                                // "2026-01-02T15:04:05Z"
//
//   DateFormatter::shortDateTimeString(*d, TimeZone::gmt());             // "1/2/26, 3:04 PM"
//   DateFormatter::relativeDateTimeString(*d, Date::now());              // "Today, 3:04 PM", "Yesterday, ...", or
//                                                                        // the short date and time
//
// Patterns: the fields yyyy (four-digit year), MM, dd, HH, mm, ss (two digits each), text in single quotes
// taken literally ('' is a quote), and any character other than a letter taken literally. Any other letter
// makes the pattern unusable: dateFromString answers nullopt and stringFromDate an empty text.
// Parsing is strict: every field must have exactly its digits and lie in range (month 1-12, a day that the
// month has, hour 0-23, minute and second 0-59, year 1-9999), literals must match exactly (case matters),
// and nothing may follow the pattern.
//
// Display: the current locale is fixed to English (United States) here: short date "M/d/yy", short time
// "h:mm AM/PM", joined by ", ". Relative formatting names the calendar day of `now` "Today", the day before
// "Yesterday" and the day after "Tomorrow", and otherwise shows the short date. The display helpers use
// TimeZone::current(), the system's local zone unless a test or the host set another one.
//
// Trap: a formatter may be used from several threads at once, but not while it is being configured.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A moment: seconds since 1970-01-01T00:00:00Z.
struct Date {
    double timeIntervalSince1970 = 0;

    /// The wall clock's now (mock time under a TaskEnvironment).
    static Date now();
    static Date fromTimeIntervalSince1970(double seconds) { return Date{seconds}; }

    auto operator<=>(const Date&) const = default;
};

/// A time zone: a fixed offset from GMT, or the system's local zone (whose offset may change with the date).
class TimeZone {
public:
    static TimeZone gmt();
    /// A zone `seconds` east of GMT, named like "GMT+0200".
    static TimeZone withSecondsFromGMT(int seconds);
    /// "GMT" and "UTC" (optionally with "+HH:MM", "+HHMM" or "+HH"), or "local"; nullopt for anything else.
    static std::optional<TimeZone> withName(const std::string& name);
    /// The system's local zone (from the TZ environment variable or the system settings).
    static TimeZone local();

    /// The zone the display helpers use: local() unless setCurrent() chose another.
    static TimeZone current();
    /// Chooses the current zone for the process; nullopt goes back to local().
    static void setCurrent(std::optional<TimeZone> zone);

    const std::string& name() const { return name_; }
    int secondsFromGMT(Date date) const;

private:
    TimeZone(std::string name, std::optional<int> fixedOffset) : name_(std::move(name)), fixedOffset_(fixedOffset) {}

    std::string name_;
    std::optional<int> fixedOffset_;  // nullopt: the system's local zone
};

class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string pattern, std::string localeIdentifier = "en_US_POSIX",
                           TimeZone timeZone = TimeZone::gmt());

    void setDateFormat(std::string pattern);
    const std::string& dateFormat() const { return pattern_; }
    /// The locale changes nothing for the numeric fields supported here; it is kept for callers that ask.
    void setLocaleIdentifier(std::string identifier) { locale_ = std::move(identifier); }
    const std::string& localeIdentifier() const { return locale_; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }
    const TimeZone& timeZone() const { return zone_; }

    /// False when the pattern uses a field that is not supported (or has an unterminated quote).
    bool hasUsableFormat() const { return usable_; }

    std::optional<Date> dateFromString(std::string_view text) const;
    std::string stringFromDate(Date date) const;

    // --- display in the current locale (English) ---
    /// "1/2/26"
    static std::string shortDateString(Date date, const TimeZone& zone = TimeZone::current());
    /// "3:04 PM"
    static std::string shortTimeString(Date date, const TimeZone& zone = TimeZone::current());
    /// "1/2/26, 3:04 PM"
    static std::string shortDateTimeString(Date date, const TimeZone& zone = TimeZone::current());
    /// "Today, 3:04 PM", "Yesterday, 3:04 PM", "Tomorrow, 3:04 PM", else as shortDateTimeString.
    static std::string relativeDateTimeString(Date date, Date now = Date::now(),
                                              const TimeZone& zone = TimeZone::current());

private:
    enum class Field { Literal, Year, Month, Day, Hour, Minute, Second };
    struct Token {
        Field field;
        std::string literal;
    };

    std::string pattern_;
    std::string locale_;
    TimeZone zone_;
    std::vector<Token> tokens_;
    bool usable_ = false;
};

}  // namespace platform
