#include "platform/foundation/UserDefaults.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

using WarningSink = std::function<void(const std::string&)>;

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

WarningSink& warningSink() {
    static WarningSink sink;
    return sink;
}

// Never called under a defaults object's lock: a sink may use the defaults.
void warn(const std::string& line) {
    WarningSink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = warningSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    const std::string whole = line + "\n";  // one write: the line is never cut by another
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

std::string lastError() { return std::strerror(errno); }

// What a read of the file found: the values, or why the file that is there cannot be read as settings (no file,
// or one with nothing in it, reads as no values and no problem).
struct FileRead {
    JSON values = JSON::object();
    std::string problem;
};

FileRead readFile(const std::string& path) {
    FileRead read;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return read;
    if (error) {
        read.problem = error.message();
        return read;
    }
    if (fs::is_directory(status)) {
        read.problem = "it is a folder";
        return read;
    }
    if (!fs::is_regular_file(status)) {
        read.problem = "it is not a plain file";
        return read;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        read.problem = "it cannot be opened: " + lastError();
        return read;
    }
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        read.problem = "it cannot be read";
        return read;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return read;
    try {
        if (auto parsed = JSONSerialization::JSONDictionaryWithData(text)) {
            read.values = std::move(*parsed);
            return read;
        }
    } catch (...) {
    }
    read.problem = "it does not hold a JSON object";
    return read;
}

// Moves what stands at `path` out of the way, to the first free name of "<path>.unreadable",
// "<path>.unreadable.1", ...: answers that name, or nothing with `why`.
std::optional<std::string> keepAside(const std::string& path, std::string* why) {
    for (int i = 0; i < 1000; ++i) {
        const std::string aside = path + ".unreadable" + (i == 0 ? "" : "." + std::to_string(i));
        std::error_code error;
        if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        *why = lastError();
        return std::nullopt;
    }
    *why = "every name for it is taken";
    return std::nullopt;
}

// Reads the settings at `path`; a file that cannot be read is kept aside, and the warning that says so is
// answered for the caller to give once it holds no lock.
JSON readKeepingAside(const std::string& path, std::optional<std::string>* warning) {
    FileRead read = readFile(path);
    if (read.problem.empty()) return std::move(read.values);
    const std::string unreadable = "warning: the settings file " + path + " cannot be read (" + read.problem + ")";
    std::string why;
    if (const auto aside = keepAside(path, &why)) {
        *warning = unreadable + "; it is kept as " + *aside + " and the settings start from their defaults";
    } else {
        *warning = unreadable + " nor moved aside (" + why + "); the settings start from their defaults";
    }
    return JSON::object();
}

// Temporary file in the same folder, then rename over the target: readers see the old or the new file whole.
// Answers why the file could not be written, or nothing. A file the user made read-only is left as it is.
std::optional<std::string> writeFileAtomically(const std::string& path, const JSON& values) {
    static std::atomic<unsigned> counter{0};
    std::string text;
    try {
        text = values.dump(2, ' ', false, JSON::error_handler_t::replace);
    } catch (...) {
        return "the values cannot be written as JSON";
    }
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return "it is read-only";
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return error ? error.message() : lastError();
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::string why = ok ? "" : lastError();
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = lastError();
    }
    if (ok) return std::nullopt;
    std::remove(temporary.c_str());
    return why;
}

}  // namespace

void UserDefaults::setWarningSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(sinkMutex());
    warningSink() = std::move(sink);
}

struct UserDefaults::Impl {
    mutable std::mutex mutex;
    std::string path;
    JSON values = JSON::object();
    bool toldUnwritable = false;  // the one warning that the file cannot be written was given

    // Under the lock.
    const JSON* find(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &*found;
    }
    // Under the lock: writes the file (`written` says whether that worked); answers the warning to give when it
    // could not be written and that was not said yet.
    std::optional<std::string> write(bool* written = nullptr) {
        const auto why = writeFileAtomically(path, values);
        if (written) *written = !why;
        if (!why || toldUnwritable) return std::nullopt;
        toldUnwritable = true;
        return "warning: the settings cannot be written to " + path + " (" + *why +
               "); changes to them will not be kept";
    }
    void store(const std::string& key, JSON value) {
        std::optional<std::string> warning;
        {
            std::lock_guard lock(mutex);
            if (value.is_null()) {
                values.erase(key);
            } else {
                values[key] = std::move(value);
            }
            warning = write();
        }
        if (warning) warn(*warning);
    }
};

UserDefaults& UserDefaults::standard() {
    static auto* defaults = new UserDefaults(defaultFilePath());  // lives for the process
    return *defaults;
}

void UserDefaults::setStandardFilePath(const std::string& path) {
    standard().switchTo(path.empty() ? defaultFilePath() : path);
}

std::string UserDefaults::defaultFilePath() {
    if (auto file = environment("KESTRUNE_DEFAULTS_FILE"); !file.empty()) return file;
    if (auto config = environment("XDG_CONFIG_HOME"); !config.empty()) {
        return (fs::path(config) / "kestrune" / "defaults.json").string();
    }
    auto home = environment("HOME");
    if (home.empty()) home = ".";
    return (fs::path(home) / ".config" / "kestrune" / "defaults.json").string();
}

UserDefaults::UserDefaults(std::string filePath) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(filePath);
    std::optional<std::string> warning;
    impl_->values = readKeepingAside(impl_->path, &warning);
    if (warning) warn(*warning);
}

UserDefaults::~UserDefaults() = default;

std::string UserDefaults::filePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

void UserDefaults::switchTo(std::string filePath) {
    std::optional<std::string> warning;
    JSON values = readKeepingAside(filePath, &warning);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->path = std::move(filePath);
        impl_->values = std::move(values);
        impl_->toldUnwritable = false;
    }
    if (warning) warn(*warning);
}

void UserDefaults::reload() {
    std::optional<std::string> warning;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->values = readKeepingAside(impl_->path, &warning);
    }
    if (warning) warn(*warning);
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return integerValue(impl_->find(key));
}

bool UserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return boolValue(impl_->find(key));
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    const JSON* value = impl_->find(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return value->dump();
    return std::nullopt;
}

JSON UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    const JSON* value = impl_->find(key);
    return value ? *value : JSON();
}

void UserDefaults::setInteger(std::int64_t value, const std::string& key) {
    impl_->store(key, JSON(value));
}

void UserDefaults::setBool(bool value, const std::string& key) {
    impl_->store(key, JSON(value));
}

void UserDefaults::setString(const std::string& value, const std::string& key) {
    impl_->store(key, JSON(value));
}

void UserDefaults::setObject(const JSON& value, const std::string& key) { impl_->store(key, value); }

void UserDefaults::removeObjectForKey(const std::string& key) { impl_->store(key, JSON()); }

bool UserDefaults::synchronize() {
    std::optional<std::string> warning;
    bool written = false;
    {
        std::lock_guard lock(impl_->mutex);
        warning = impl_->write(&written);
    }
    if (warning) warn(*warning);
    return written;
}

}  // namespace platform
