#include "HostOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace kestrune::host {
namespace {

// The one lock of every writer to a file descriptor: two pieces never mix, whichever descriptors they go to
// (standard output and standard error are often one terminal).
std::mutex& outputLock() {
    static std::mutex lock;
    return lock;
}

void writeAll(int fd, std::string_view text) {
    std::lock_guard lock(outputLock());
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere to write to: the text is lost, as on a closed terminal
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A file the writer opened, closed with the writer's last copy.
struct OwnedFile {
    explicit OwnedFile(int file) : fd(file) {}
    ~OwnedFile() { ::close(fd); }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    const int fd;
};

}  // namespace

TextWriter writerToFileDescriptor(int fd) {
    return [fd](std::string_view text) { writeAll(fd, text); };
}

std::optional<TextWriter> writerToFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return std::nullopt;
    }
    auto file = std::make_shared<OwnedFile>(fd);
    return TextWriter([file](std::string_view text) { writeAll(file->fd, text); });
}

HostLineBuffer::HostLineBuffer(TextWriter writer) : writer_(std::move(writer)) {}

HostLineBuffer::~HostLineBuffer() { writeHeld(true); }

HostLineBuffer::int_type HostLineBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    held_.push_back(traits_type::to_char_type(c));
    if (held_.back() == '\n') writeHeld(false);
    return c;
}

std::streamsize HostLineBuffer::xsputn(const char* s, std::streamsize n) {
    held_.append(s, static_cast<std::size_t>(n));
    writeHeld(false);
    return n;
}

int HostLineBuffer::sync() {
    writeHeld(true);
    return 0;
}

void HostLineBuffer::writeHeld(bool everything) {
    const auto end = everything ? held_.size() : held_.rfind('\n') + 1;  // npos + 1 == 0: no whole line
    if (end == 0) return;
    if (writer_) writer_(std::string_view(held_).substr(0, end));
    held_.erase(0, end);
}

HostLogger::HostLogger(TextWriter writer) : writer_(std::move(writer)) {}

void HostLogger::write(const std::string& line) {
    if (writer_) writer_(line + '\n');
}

}  // namespace kestrune::host
