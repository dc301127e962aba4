#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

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

// An open file descriptor, closed when it goes out of scope however that happens (a read that throws included).
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    ~Descriptor() {
        const int saved = errno;  // the caller may still be reading why something failed
        close();
        errno = saved;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool isOpen() const noexcept { return fd_ >= 0; }
    /// Closes it now: 0, or -1 with errno set.
    int close() noexcept {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int fd_;
};

// Errors that say nothing about the file itself: no descriptor or memory left now, a device that failed once, a
// signal. The file is left as it is, and nothing is written over it (its values were not read).
bool isPassingError(int error) {
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == EIO || error == EINTR ||
           error == EAGAIN || error == ENOBUFS;
}

// What a read of the file found: the values, or why the file that is there cannot be read as settings (no file,
// or one with nothing in it, reads as no values and no problem), and what to do with it.
struct FileRead {
    enum class Outcome {
        Read,       // the values (none when there is no file)
        KeepAside,  // a plain file that holds no settings (or may not be read): set aside, then replaced
        LeaveAlone  // something else stands there, or the read failed for a passing reason: never moved nor
                    // written over in this run
    };
    Outcome outcome = Outcome::Read;
    JSON values = JSON::object();
    std::string problem;
    bool quiet = false;  // the null device: the usual way to keep no settings, nothing to warn of
};

std::string kindOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "it is a folder";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device";
    if (S_ISFIFO(status.st_mode)) return "it is a FIFO";
    if (S_ISSOCK(status.st_mode)) return "it is a socket";
    return "it is not a plain file";
}

bool isNullDevice(const struct stat& status) {
    struct stat null {};
    return S_ISCHR(status.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           null.st_rdev == status.st_rdev;
}

FileRead leftAlone(std::string problem) {
    FileRead read;
    read.outcome = FileRead::Outcome::LeaveAlone;
    read.problem = std::move(problem);
    return read;
}

FileRead keptAside(std::string problem) {
    FileRead read;
    read.outcome = FileRead::Outcome::KeepAside;
    read.problem = std::move(problem);
    return read;
}

// The text of the plain file open at `fd`, or why it cannot be read (errno set).
std::optional<std::string> readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

FileRead readFileOrThrow(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};  // nothing there yet (a dangling link included)
        return leftAlone("it cannot be looked at: " + lastError());
    }
    if (!S_ISREG(status.st_mode)) {
        FileRead read = leftAlone(kindOf(status));
        read.quiet = isNullDevice(status);
        return read;
    }
    // Not blocking, not taking a terminal: what stands there may change between the look and the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) {
        const int openError = errno;
        const std::string why = "it cannot be opened: " + std::string(std::strerror(openError));
        return isPassingError(openError) ? leftAlone(why) : keptAside(why);
    }
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return leftAlone(kindOf(status));
    const std::optional<std::string> text = readAll(fd.get());  // may throw (a file too big for the memory left)
    const int readError = errno;
    fd.close();
    if (!text) return leftAlone("it cannot be read: " + std::string(std::strerror(readError)));
    FileRead read;
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) return read;
    try {
        if (auto parsed = JSONSerialization::JSONDictionaryWithData(*text)) {
            read.values = std::move(*parsed);
            return read;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    return keptAside("it does not hold a JSON object");
}

FileRead readFile(const std::string& path) {
    try {
        return readFileOrThrow(path);
    } catch (const std::bad_alloc&) {
        return leftAlone("it cannot be read: " + std::string(std::strerror(ENOMEM)));
    } catch (const std::length_error&) {  // more text than a string can hold
        return leftAlone("it cannot be read: " + std::string(std::strerror(ENOMEM)));
    }
}

// Where `path` leads once its symbolic links are followed: the file a write replaces (itself when it is no link,
// the target of a dangling link). Nothing when the links go round (`why` says so).
std::optional<std::string> followLinks(std::string path, std::string* why) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            *why = lastError();
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        const fs::path next(target);
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    *why = std::strerror(ELOOP);
    return std::nullopt;
}

// Moves the plain file at `path` (through its links) out of the way, to the first free name of
// "<file>.unreadable", "<file>.unreadable.1", ...: answers that name, or nothing with `why`.
std::optional<std::string> keepAside(const std::string& path, std::string* why) {
    const auto file = followLinks(path, why);
    if (!file) return std::nullopt;
    for (int i = 0; i < 1000; ++i) {
        const std::string aside = *file + ".unreadable" + (i == 0 ? "" : "." + std::to_string(i));
        std::error_code error;
        if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) continue;
        if (std::rename(file->c_str(), aside.c_str()) == 0) return aside;
        *why = lastError();
        return std::nullopt;
    }
    *why = "every name for it is taken";
    return std::nullopt;
}

// Reads the settings at `path`; a plain file that cannot be read as settings is kept aside, and the warning that
// says so is answered for the caller to give once it holds no lock. `writable` says whether the settings may be
// written to `path` in this run: not when something other than a plain file stands there, nor when a passing
// failure kept the file's values from being read.
JSON readKeepingAside(const std::string& path, std::optional<std::string>* warning, bool* writable) {
    FileRead read = readFile(path);
    *writable = read.outcome != FileRead::Outcome::LeaveAlone;
    switch (read.outcome) {
        case FileRead::Outcome::Read: return std::move(read.values);
        case FileRead::Outcome::LeaveAlone:
            if (!read.quiet) {
                *warning = "warning: the settings file " + path + " cannot be read (" + read.problem +
                           "); it is left as it is, and the settings start from their defaults and last for this "
                           "run only";
            }
            return JSON::object();
        case FileRead::Outcome::KeepAside: break;
    }
    const std::string unreadable = "warning: the settings file " + path + " cannot be read (" + read.problem + ")";
    std::string why;
    if (const auto aside = keepAside(path, &why)) {
        *warning = unreadable + "; it is kept as " + *aside + " and the settings start from their defaults";
    } else {
        *warning = unreadable + " nor moved aside (" + why + "); the settings start from their defaults";
    }
    return JSON::object();
}

// Writes all of `text` to `fd`.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename in `folder` last: the folder's entry is on the disk once this answers.
void syncFolder(const fs::path& folder) {
    const Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen()) ::fsync(fd.get());
}

bool mayNotGive(int error) { return error == EPERM || error == EINVAL; }

// Gives the new file open at `fd` the owner and group of the file it replaces, as far as the writer may: root
// gives both; another writer gives the group when it is one of the writer's groups. An owner or group the writer
// may not give (EPERM; EINVAL for an id this system cannot name) stays as the system gave it (the writer's, or
// the folder's group), and the write goes on. False, errno set, when something else failed.
bool keepOwner(int fd, const struct stat& was) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    const bool root = ::geteuid() == 0;
    const bool ownerDiffers = root && now.st_uid != was.st_uid;
    if (!ownerDiffers && now.st_gid == was.st_gid) return true;
    if (::fchown(fd, ownerDiffers ? was.st_uid : static_cast<uid_t>(-1), was.st_gid) == 0) return true;
    if (!mayNotGive(errno)) return false;
    if (ownerDiffers && now.st_gid != was.st_gid) {  // the owner could not be given: the group alone, then
        if (::fchown(fd, static_cast<uid_t>(-1), was.st_gid) == 0 || mayNotGive(errno)) return true;
        return false;
    }
    return true;
}

// Removes the temporary file when the write does not get as far as renaming it (a failure or an exception).
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    /// It was renamed: nothing is left to remove.
    void release() noexcept { path_.clear(); }

private:
    std::string path_;
};

// Temporary file next to the file, then rename over it: readers see the old or the new file whole. Answers why
// the file could not be written, or nothing. A file the user made read-only is left as it is, and so is anything
// that is not a plain file; a symbolic link stays a link, its target is written; the file keeps its permissions
// and group (its owner too when root writes), and a new file is the writer's own, 0600.
std::optional<std::string> writeFileAtomically(const std::string& path, const JSON& values) {
    static std::atomic<unsigned> counter{0};
    std::string text;
    try {
        text = values.dump(2, ' ', false, JSON::error_handler_t::replace);
    } catch (...) {
        return "the values cannot be written as JSON";
    }
    std::string why;
    const auto file = followLinks(path, &why);
    if (!file) return why;
    const fs::path target(*file);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    struct stat status {};
    const bool exists = ::lstat(file->c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) return "it is not a plain file";
    if (exists && ::access(file->c_str(), W_OK) != 0) return "it is read-only";
    const std::string temporary =
        *file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // The temporary file is the writer's alone from the start, so no one else may read it at any moment; the
    // owner and group are given before the permissions (a change of owner or group may clear the set-id bits).
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.isOpen()) return error ? error.message() : lastError();
    TemporaryFile made(temporary);
    bool ok = !exists || keepOwner(fd.get(), status);
    ok = ok && ::fchmod(fd.get(), exists ? status.st_mode & 07777 : 0600) == 0;
    ok = ok && writeAll(fd.get(), text);
    ok = ok && ::fsync(fd.get()) == 0;
    if (!ok) return lastError();
    if (fd.close() != 0) return lastError();
    if (std::rename(temporary.c_str(), file->c_str()) != 0) return lastError();
    made.release();
    syncFolder(target.parent_path());
    return std::nullopt;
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
    bool writable = true;  // false: what stands at the path is left as it is in this run (the values stay in memory)

    // Under the lock.
    const JSON* find(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &*found;
    }
    // Under the lock: writes the file (`written` says whether that worked); answers the warning to give when it
    // could not be written and that was not said yet.
    std::optional<std::string> write(bool* written = nullptr) {
        if (!writable) {
            if (written) *written = false;
            return std::nullopt;  // said when it was read
        }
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
    impl_->values = readKeepingAside(impl_->path, &warning, &impl_->writable);
    if (warning) warn(*warning);
}

UserDefaults::~UserDefaults() = default;

std::string UserDefaults::filePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

void UserDefaults::switchTo(std::string filePath) {
    std::optional<std::string> warning;
    bool writable = true;
    JSON values = readKeepingAside(filePath, &warning, &writable);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->path = std::move(filePath);
        impl_->values = std::move(values);
        impl_->writable = writable;
        impl_->toldUnwritable = false;
    }
    if (warning) warn(*warning);
}

void UserDefaults::reload() {
    std::optional<std::string> warning;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->values = readKeepingAside(impl_->path, &warning, &impl_->writable);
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
