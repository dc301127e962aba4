#pragma once
// User defaults: small settings by key (integers, booleans, strings, JSON values) that survive the process.
// Every change is written at once to one JSON file, atomically (a temporary file next to it, then a rename, and
// the folder synced), so a crash never leaves half a file behind. The file keeps its permissions (a 0600 file
// stays 0600) and its group: a writer gives the group back when it belongs to it, and otherwise the file takes
// the group the system gives it (the writer's), the write going on all the same; root keeps the owner too. A new
// file (one made after an unreadable one was set aside included) is 0600, its user's alone. A symbolic link stays
// a link, and the file it leads to is the one written.
//
//   auto& defaults = platform::UserDefaults::standard();
//   defaults.setInteger(2, "com.quillon.lindhaven.deviceListGrouping");
//   std::int64_t grouping = defaults.integerForKey("com.quillon.lindhaven.deviceListGrouping");  // 0 if unset
//
// Where the standard defaults live: $KESTRUNE_DEFAULTS_FILE if set, else $XDG_CONFIG_HOME/kestrune/defaults.json,
// else $HOME/.config/kestrune/defaults.json. Tests point them elsewhere with setStandardFilePath(path), which
// also reads that file; setStandardFilePath("") goes back to the default location.
//
// Reading is forgiving, as on the platform: a missing or empty file reads as empty; a value of another kind is
// coerced where the platform does (an integer read of a string reads its leading digits, a boolean read of "YES"
// or of a non-zero number is true, a string read of a number answers its text; the integer and boolean readings
// are those of JSON.h) and answers 0, false or nothing otherwise.
//
// A plain file that is there but cannot be read as settings (not JSON, not a JSON object, no permission to read it)
// reads as empty too, and is kept aside rather than overwritten by the next change: it is renamed to
// "<file>.unreadable" (or "<file>.unreadable.1", ... when that name is taken), with one warning naming both.
// Only a plain file is ever set aside or replaced. Anything else at the path (a device such as /dev/null, a FIFO,
// a folder) reads as no settings and is left as it is: nothing is written there, the settings last for the run,
// with one warning (none for the null device, the usual way to keep no settings). So is a plain file whose read
// failed for a passing reason (no file descriptor or memory left, an I/O error, a signal): its values were not
// read, so nothing is written over it in this run; a reload() that reads it lifts that.
// A file that cannot be written (its folder cannot be made, the folder or the file is read-only) keeps the values
// in memory only, with one warning for that file however many changes fail. Warnings go to standard error, one
// line each, or to the sink tests give (setWarningSink).
//
// Traps:
// - Every setter rewrites the whole file: fine for a handful of settings, not a database.
// - Two objects (or two processes) using the same file do not see each other's changes until reload().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"

namespace platform {

class UserDefaults {
public:
    /// The process's standard defaults, read from the file described above on first use.
    static UserDefaults& standard();
    /// Points the standard defaults at `path` (empty: the default location) and reads that file.
    static void setStandardFilePath(const std::string& path);
    /// The default location, from the environment.
    static std::string defaultFilePath();
    /// Where warnings go (a line without its newline); null: standard error. A sink may use the defaults.
    static void setWarningSink(std::function<void(const std::string&)> sink);

    /// Defaults kept in `filePath`, read at once.
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::string filePath() const;

    /// 0 when absent or not coercible.
    std::int64_t integerForKey(const std::string& key) const;
    /// false when absent or not coercible.
    bool boolForKey(const std::string& key) const;
    /// The string, or a number's text; nothing otherwise.
    std::optional<std::string> stringForKey(const std::string& key) const;
    /// The stored value as it is; JSON null when absent.
    JSON objectForKey(const std::string& key) const;

    void setInteger(std::int64_t value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    /// Setting JSON null removes the key.
    void setObject(const JSON& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    /// Writes the current values to the file; answers whether that worked. (Setters already write.)
    bool synchronize();
    /// Drops the values in memory and reads the file again.
    void reload();

private:
    void switchTo(std::string filePath);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
