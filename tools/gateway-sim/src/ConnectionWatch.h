#pragma once
// Tells when the client of a held request has closed its connection (it gave up: a time-out, a cancel, the
// program ended), so the hold can end and its worker thread go back to the server's pool. Without it a hang
// polled every few seconds would use up every worker within minutes, however often the client gave up.
//
// One thread per watch object waits on the watched connections' sockets (and nothing else: no period, no cost
// until something happens) and calls a watch's `onClosed` once, on that thread, when its peer has closed.
// forget() also looks at the socket itself, so whoever ends a hold otherwise (a deadline on mock time) learns
// at once whether the client is still there, however far the thread is behind.
//
//   ConnectionWatch watch;
//   auto id = watch.watch(serverPort, req.remote_port, [hold] { hold->release(); });
//   hold->wait();
//   if (watch.forget(id)) return drop();   // before the handler returns and the server closes the socket
//
// Traps:
// - A connection is found by its two ports among the process's sockets, so it must still be open (its handler
//   still running) from watch() until forget(); watch() answers 0, and watches nothing, when it is not found.
// - onClosed may still run shortly after forget() returned (it was already on its way): it must be harmless
//   then (releasing an ended hold is).
// - A client that half-closes its side and still waits for the answer looks gone; HTTP clients do not do that.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace gatewaysim {

class ConnectionWatch {
public:
    using Id = std::uint64_t;

    ConnectionWatch();
    /// Stops the thread; no onClosed runs after it.
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    /// Watches the connection accepted on `localPort` from `remotePort`; 0 when there is no such connection.
    Id watch(int localPort, int remotePort, std::function<void()> onClosed);
    /// Stops watching; answers whether the peer has closed by now. 0, or an id already forgotten: false.
    bool forget(Id id);

private:
    struct Watched {
        int socket;
        std::function<void()> onClosed;
        bool closed = false;  // onClosed has been taken; no longer polled
    };

    void run();
    void wake();

    std::mutex mutex_;
    std::map<Id, Watched> watched_;
    Id lastId_ = 0;
    bool stopping_ = false;
    int wakeFd_ = -1;  // an eventfd: a watch added or forgotten, or the end
    std::thread thread_;
};

/// The sockets of connections accepted on `localPort` from `remotePort` (every peer when it is -1).
void forEachConnection(int localPort, int remotePort, const std::function<void(int socket)>& visit);

}  // namespace gatewaysim
