#include "platform/foundation/UserDefaults.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

JSON readFile(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return JSON::object();
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = JSONSerialization::JSONDictionaryWithData(text.str());
        return parsed ? std::move(*parsed) : JSON::object();
    } catch (...) {
        return JSON::object();
    }
}

// Temporary file in the same folder, then rename over the target: readers see the old or the new file whole.
bool writeFileAtomically(const std::string& path, const JSON& values) {
    static std::atomic<unsigned> counter{0};
    std::string text;
    try {
        text = values.dump(2, ' ', false, JSON::error_handler_t::replace);
    } catch (...) {
        return false;
    }
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

struct UserDefaults::Impl {
    mutable std::mutex mutex;
    std::string path;
    JSON values = JSON::object();

    // Under the lock.
    const JSON* find(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &*found;
    }
    void store(const std::string& key, JSON value) {
        if (value.is_null()) {
            values.erase(key);
        } else {
            values[key] = std::move(value);
        }
        writeFileAtomically(path, values);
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
    impl_->values = readFile(impl_->path);
}

UserDefaults::~UserDefaults() = default;

std::string UserDefaults::filePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

void UserDefaults::switchTo(std::string filePath) {
    JSON values = readFile(filePath);
    std::lock_guard lock(impl_->mutex);
    impl_->path = std::move(filePath);
    impl_->values = std::move(values);
}

void UserDefaults::reload() {
    std::lock_guard lock(impl_->mutex);
    impl_->values = readFile(impl_->path);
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
    std::lock_guard lock(impl_->mutex);
    impl_->store(key, JSON(value));
}

void UserDefaults::setBool(bool value, const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    impl_->store(key, JSON(value));
}

void UserDefaults::setString(const std::string& value, const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    impl_->store(key, JSON(value));
}

void UserDefaults::setObject(const JSON& value, const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    impl_->store(key, value);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    impl_->store(key, JSON());
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(impl_->mutex);
    return writeFileAtomically(impl_->path, impl_->values);
}

}  // namespace platform
