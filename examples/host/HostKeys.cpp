#include "HostKeys.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <iterator>
#include <mutex>
#include <utility>

#include "platform/foundation/RunLoop.h"

#include "HostOutput.h"

namespace kestrune::host {

bool LineKeys::take(unsigned char byte, std::string& typed, std::deque<std::string>& lines) {
    const bool afterReturn = std::exchange(afterReturn_, false);
    if (literal_) {
        literal_ = false;
        typed += static_cast<char>(byte);
        return false;
    }
    if (escape_ == Escape::Started) {
        // Esc and "[" or "O" begin a sequence (an arrow, a function key); Esc and a printable key is that key (the
        // Alt key sends it so); Esc and any other key (Enter, Backspace, ^D, Esc again) is that key.
        escape_ = Escape::None;
        if (byte == '[' || byte == 'O') {
            escape_ = Escape::Sequence;
            return false;
        }
        if (byte >= 0x20 && byte != 0x7F) {
            typed += static_cast<char>(byte);
            return false;
        }
    } else if (escape_ == Escape::Sequence) {
        if (byte >= 0x20) {
            if (byte >= 0x40 && byte <= 0x7E) escape_ = Escape::None;  // its final byte
            return false;
        }
        escape_ = Escape::None;  // a sequence cut short by a control key: the key counts
    }
    switch (byte) {
        case '\n':
            if (afterReturn) return false;  // the second half of a CR LF (pasted text)
            [[fallthrough]];
        case '\r':
            afterReturn_ = byte == '\r';
            lines.push_back(std::move(typed));
            typed.clear();
            return false;
        case 0x7F:
        case '\b':
            while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
            if (!typed.empty()) typed.pop_back();
            return false;
        case 0x17:  // ^W: the word before
            while (!typed.empty() && typed.back() == ' ') typed.pop_back();
            while (!typed.empty() && typed.back() != ' ') typed.pop_back();
            return false;
        case 0x15:  // ^U: the whole line
            typed.clear();
            return false;
        case 0x16:  // ^V
            literal_ = true;
            return false;
        case 0x04:  // ^D: on an empty line, the end, after the lines typed before it
            return typed.empty();
        case 0x1B:
            escape_ = Escape::Started;
            return false;
        default:
            typed += static_cast<char>(byte);
            return false;
    }
}

// The lines read and not taken yet, and (keys read from a terminal) the line being typed.
struct ConsoleInput::Shared {
    mutable std::mutex mutex;
    std::deque<std::string> lines;
    std::string typed;
    bool ended = false;           // no line follows those held
    bool terminalEchoes = false;  // the terminal shows each line as typed, and its end
    /// Has the next prompt's answer shown as what is typed for it so far. Under `mutex`.
    void showNextAnswer() const { setPromptInput(lines.empty() ? typed : lines.front()); }
};

// The terminal in key mode, and given back as it was when done, and on the way out by a signal.
class ConsoleInput::TerminalKeys {
public:
    explicit TerminalKeys(int fd) {
        if (::tcgetattr(fd, &saved_) != 0) return;
        keys_ = saved_;
        keys_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        // A carriage return reaches the console as it is: CR, LF and CR LF are one Enter each.
        keys_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
        keys_.c_cc[VMIN] = 1;
        keys_.c_cc[VTIME] = 0;
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        fd_ = fd;
        if (::tcsetattr(fd, TCSANOW, &keys_) != 0) {
            fd_ = -1;
            return;
        }
        active_.store(this);
        for (const int signal : kEnding) install(signal, onEnd, SA_SIGINFO | SA_RESTART);
        // On the signal stack a sanitizer set up, if any: a handler that needs stack runs where there is some.
        for (const int signal : kCrashing) install(signal, onEnd, SA_SIGINFO | SA_ONSTACK);
        install(SIGTSTP, onStop, SA_RESTART);
        install(SIGCONT, onContinue, SA_RESTART);
    }
    ~TerminalKeys() {
        if (fd_ >= 0) {
            for (int signal = 1; signal < NSIG; ++signal)
                if (installed_[signal]) ::sigaction(signal, &previous_[signal], nullptr);
            ::tcsetattr(fd_, TCSANOW, &saved_);
            active_.store(nullptr);
        }
        for (const int end : wake_)
            if (end >= 0) ::close(end);
    }
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    bool active() const { return fd_ >= 0; }
    /// Readable when the process was continued after a stop, or when reading is to stop.
    int wakeFd() const { return wake_[0]; }
    void stopReading() {
        stopping_ = true;
        wakeReader();
    }
    bool stopping() const { return stopping_; }
    /// After a stop: key mode again, when the process is the terminal's foreground (`bg` continues it behind).
    bool takeKeysAgain() {
        if (::tcgetpgrp(fd_) != ::getpgrp()) return false;
        return ::tcsetattr(fd_, TCSANOW, &keys_) == 0;
    }

private:
    static constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    static constexpr int kCrashing[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

    // Handles `signal` as `action` says, unless the launcher set it to be ignored: then it stays ignored.
    static void install(int signal, struct sigaction action) {
        struct sigaction was {};
        if (::sigaction(signal, nullptr, &was) != 0) return;
        if ((was.sa_flags & SA_SIGINFO) == 0 && was.sa_handler == SIG_IGN) return;
        ::sigemptyset(&action.sa_mask);
        previous_[signal] = was;
        if (::sigaction(signal, &action, nullptr) == 0) installed_[signal] = true;
    }
    static void install(int signal, void (*handler)(int, siginfo_t*, void*), int flags) {
        struct sigaction action {};
        action.sa_sigaction = handler;
        action.sa_flags = flags | SA_SIGINFO;
        install(signal, action);
    }
    static void install(int signal, void (*handler)(int), int flags) {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        install(signal, action);
    }

    // What a signal handler may do (async-signal-safe): the terminal's settings back, and the line the cursor is on
    // ended.
    static void giveBack() {
        if (const TerminalKeys* keys = active_.load()) ::tcsetattr(keys->fd_, TCSANOW, &keys->saved_);
        endTerminalLine();
    }
    static void wakeReader() {
        if (const TerminalKeys* keys = active_.load()) (void)!::write(keys->wake_[1], "w", 1);
    }
    static void unblock(int signal) {
        sigset_t just;
        ::sigemptyset(&just);
        ::sigaddset(&just, signal);
        ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
    }

    // The terminal back, then the action the process had before: the signal is sent again, or (a fault of the
    // program, which the kernel raised) the faulting instruction runs again and faults under that action.
    static void onEnd(int signal, siginfo_t* info, void*) {
        const int savedErrno = errno;
        giveBack();
        ::sigaction(signal, &previous_[signal], nullptr);
        installed_[signal] = false;
        const bool crashing = std::find(std::begin(kCrashing), std::end(kCrashing), signal) != std::end(kCrashing);
        if (!crashing || !info || info->si_code <= 0) {
            unblock(signal);
            ::raise(signal);
        }
        errno = savedErrno;
    }
    // The terminal back, stopped as the process would have been; once continued, the reader takes the keys again.
    static void onStop(int signal) {
        const int savedErrno = errno;
        giveBack();
        struct sigaction mine {};
        ::sigaction(signal, &previous_[signal], &mine);
        unblock(signal);
        ::raise(signal);  // stops here until continued (a process group with no shell to continue it goes on)
        ::sigaction(signal, &mine, nullptr);
        wakeReader();
        errno = savedErrno;
    }
    static void onContinue(int) {
        const int savedErrno = errno;
        wakeReader();
        errno = savedErrno;
    }

    static inline std::atomic<TerminalKeys*> active_{nullptr};
    static inline struct sigaction previous_[NSIG] {};
    static inline volatile std::sig_atomic_t installed_[NSIG] {};
    int fd_ = -1;
    termios saved_{};
    termios keys_{};
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
};

ConsoleInput::ConsoleInput(std::istream& in) : shared_(std::make_shared<Shared>()) {
    // Keys one at a time only when the output is the terminal too (the console shows what is typed after its
    // prompt). With the output elsewhere, the terminal shows what is typed itself, and the output gets each line
    // after its prompt as from a pipe.
    const bool onTerminal = &in == &std::cin && ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
    if (onTerminal) {
        keys_ = std::make_unique<TerminalKeys>(STDIN_FILENO);
        if (!keys_->active()) keys_.reset();
    }
    if (keys_) {
        reader_ = std::thread([this] { readKeys(); });
        return;
    }
    // A terminal whose keys cannot be taken one at a time shows each line, and its end, itself.
    shared_->terminalEchoes = onTerminal;
    reader_ = std::thread([shared = shared_, &in] {
        std::string line;
        while (std::getline(in, line)) {
            if (shared->terminalEchoes) promptAnswered();  // the terminal showed the line and its Enter
            {
                std::lock_guard lock(shared->mutex);
                shared->lines.push_back(std::move(line));
            }
            platform::RunLoop::wakeUp();
        }
        {
            std::lock_guard lock(shared->mutex);
            shared->ended = true;
        }
        platform::RunLoop::wakeUp();
    });
}

ConsoleInput::~ConsoleInput() {
    if (keys_) {
        keys_->stopReading();
        reader_.join();
        keys_.reset();
        return;
    }
    bool ended = false;
    {
        std::lock_guard lock(shared_->mutex);
        ended = shared_->ended;
    }
    // A "quit" before the end of a pipe leaves the reader waiting for a line that never comes; the process ends
    // meanwhile.
    if (ended) {
        reader_.join();
    } else {
        reader_.detach();
    }
}

void ConsoleInput::readKeys() {
    LineKeys lineKeys;
    char bytes[256];
    for (;;) {
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {keys_->wakeFd(), POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 && errno != EINTR) ready[0].revents = POLLERR;  // read() says what it is
        if (ready[1].revents != 0) {
            char drained[64];
            while (::read(keys_->wakeFd(), drained, sizeof drained) > 0) {
            }
            if (keys_->stopping()) return;
            if (keys_->takeKeysAgain()) drawPromptAgain();  // continued after a stop
        }
        if (ready[0].revents == 0) continue;
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        bool ended = got <= 0;
        bool lineCame = false;
        {
            std::lock_guard lock(shared_->mutex);
            const std::size_t before = shared_->lines.size();
            for (ssize_t i = 0; i < got && !ended; ++i)
                ended = lineKeys.take(static_cast<unsigned char>(bytes[i]), shared_->typed, shared_->lines);
            lineCame = shared_->lines.size() != before;
            if (ended) shared_->ended = true;
            shared_->showNextAnswer();
        }
        if (ended || lineCame) platform::RunLoop::wakeUp();
        if (ended) return;
    }
}

bool ConsoleInput::ready() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended || !shared_->lines.empty();
}

std::optional<std::string> ConsoleInput::take(bool* shown) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lines.empty()) return std::nullopt;
    auto line = std::move(shared_->lines.front());
    shared_->lines.pop_front();
    *shown = shared_->terminalEchoes || answerPrompt(line);
    shared_->showNextAnswer();
    return line;
}

}  // namespace kestrune::host
