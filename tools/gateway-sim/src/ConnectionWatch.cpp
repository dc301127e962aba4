#include "ConnectionWatch.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gatewaysim {
namespace {

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The peer closed its side, or the connection broke.
constexpr short kClosedEvents = POLLRDHUP | POLLHUP | POLLERR;

bool hasClosed(int socket) {
    pollfd now{socket, kClosedEvents, 0};
    return ::poll(&now, 1, 0) > 0 && (now.revents & kClosedEvents) != 0;
}

}  // namespace

void forEachConnection(int localPort, int remotePort, const std::function<void(int socket)>& visit) {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return;
    const int ownFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ownFd) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
        if (portOf(local) != localPort) continue;
        sockaddr_storage peer{};
        length = sizeof(peer);
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        if (remotePort >= 0 && portOf(peer) != remotePort) continue;
        visit(static_cast<int>(fd));
    }
    closedir(dir);
}

ConnectionWatch::ConnectionWatch() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0) throw std::runtime_error("gateway simulator: no eventfd for the connection watch");
    thread_ = std::thread([this] { run(); });
}

ConnectionWatch::~ConnectionWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    ::close(wakeFd_);
}

ConnectionWatch::Id ConnectionWatch::watch(int localPort, int remotePort, std::function<void()> onClosed) {
    int socket = -1;
    forEachConnection(localPort, remotePort, [&](int fd) { socket = fd; });
    if (socket < 0) return 0;
    Id id = 0;
    {
        std::lock_guard lock(mutex_);
        id = ++lastId_;
        watched_.emplace(id, Watched{socket, std::move(onClosed)});
    }
    wake();
    return id;
}

bool ConnectionWatch::forget(Id id) {
    if (id == 0) return false;
    bool closed = false;
    {
        std::lock_guard lock(mutex_);
        auto found = watched_.find(id);
        if (found == watched_.end()) return false;
        closed = found->second.closed || hasClosed(found->second.socket);
        watched_.erase(found);
    }
    // The thread may be waiting on this socket, which closes soon and whose number may come back for another
    // connection: it looks again without it.
    wake();
    return closed;
}

void ConnectionWatch::wake() {
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing else can fail here.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void ConnectionWatch::run() {
    std::vector<pollfd> fds;
    std::vector<Id> ids;  // ids[i] is the watch of fds[i + 1]
    for (;;) {
        fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
        ids.clear();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            for (const auto& [id, watched] : watched_) {
                if (watched.closed) continue;
                fds.push_back(pollfd{watched.socket, kClosedEvents, 0});
                ids.push_back(id);
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        }
        std::vector<std::function<void()>> closed;
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if ((fds[i].revents & kClosedEvents) == 0) continue;
                // Only a watch still in place: its socket is still the one polled (a socket closes only after
                // its watch is forgotten, and a number used again comes with a new id).
                auto found = watched_.find(ids[i - 1]);
                if (found == watched_.end()) continue;
                found->second.closed = true;
                closed.push_back(std::move(found->second.onClosed));
            }
        }
        for (auto& onClosed : closed) {
            if (onClosed) onClosed();
        }
    }
}

}  // namespace gatewaysim
