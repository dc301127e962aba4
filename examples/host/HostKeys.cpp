#include "HostKeys.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

// An alternate stack for the signal handlers of the thread that makes it, unless the thread has one already (a
// sanitizer's): a crash handler run by a stack overflow finds stack to give the terminal back on. Made, and gone,
// on one thread.
class AlternateSignalStack {
public:
    AlternateSignalStack() {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
        memory_ = std::make_unique<char[]>(kSize);
        stack_t mine{};
        mine.ss_sp = memory_.get();
        mine.ss_size = kSize;
        if (::sigaltstack(&mine, nullptr) != 0) memory_.reset();
    }
    ~AlternateSignalStack() {
        if (!memory_) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

private:
    static constexpr std::size_t kSize = 64 * 1024;
    std::unique_ptr<char[]> memory_;
};

// The terminal in key mode while the process holds it, given back as it was when done, and on the way out by a
// signal. The process holds it while its group is the terminal's foreground one: run behind a shell (Ctrl-Z, then
// `bg`, or started with `&`), the terminal is the shell's, and nothing here sets it; after `fg` the keys are taken
// again from the settings the shell hands over.
class ConsoleInput::TerminalKeys {
public:
    explicit TerminalKeys(int fd) {
        if (::tcgetattr(fd, &saved_) != 0) return;
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        fd_ = fd;
        // The handlers first: a signal that comes once the terminal is in key mode finds them.
        active_.store(this);
        for (const int signal : kEnding) install(signal, onEnd, SA_SIGINFO | SA_RESTART);
        // On the alternate stack (a sanitizer's, or this thread's own): a handler that needs stack runs where there
        // is some, after a stack overflow too.
        for (const int signal : kCrashing) install(signal, onEnd, SA_SIGINFO | SA_ONSTACK);
        install(SIGTSTP, onStop, SA_RESTART);
        install(SIGCONT, onContinue, SA_RESTART);
        // A terminal that takes no key mode shows each line itself: the input reads lines instead.
        if (!takeKeys() && holdsForeground(fd_)) removeHandlers();
    }
    ~TerminalKeys() {
        if (fd_ >= 0) {
            // The terminal back before the handlers go: a signal meanwhile still gives it back.
            if (held_.load() && holdsForeground(fd_)) ::tcsetattr(fd_, TCSANOW, &saved_);
            held_.store(false);
            removeHandlers();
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
    /// Whether the terminal is in key mode for the process (its keys are the console's to read).
    bool held() const { return held_.load(); }
    /// Key mode, when the process holds the terminal's foreground and the terminal is not in key mode already;
    /// answers whether it set it: the terminal was the shell's meanwhile, and the prompt is to be drawn again.
    bool takeKeys() {
        if (inStop_.load()) return false;
        if (!holdsForeground(fd_)) {
            held_.store(false);  // stopped by a signal no handler sees: the shell has had the terminal since
            return false;
        }
        termios now{};
        if (::tcgetattr(fd_, &now) != 0) return false;
        if (held_.load()) {
            if (inKeyMode(now)) return false;
            terminalLineLost();  // set by another while the keys were the console's (a stop no handler saw)
        } else if (!keysKnown_ || !inKeyMode(now)) {
            // What to give back: the terminal as the shell hands it over (unless still as the host left it, by a
            // stop no handler saw, where the shell gave nothing back).
            keysKnown_ = true;
            saved_ = now;
            keys_ = now;
            keys_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            // A carriage return reaches the console as it is: CR, LF and CR LF are one Enter each.
            keys_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
            keys_.c_cc[VMIN] = 1;
            keys_.c_cc[VTIME] = 0;
        }
        held_.store(true);  // before the terminal is set: a signal from here on gives it back
        if (::tcsetattr(fd_, TCSANOW, &keys_) == 0) return true;
        held_.store(false);
        return false;
    }

private:
    static constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    static constexpr int kCrashing[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

    void removeHandlers() {
        for (int signal = 1; signal < NSIG; ++signal) {
            if (installed_[signal]) ::sigaction(signal, &previous_[signal], nullptr);
            installed_[signal] = false;
        }
        active_.store(nullptr);
        fd_ = -1;
    }
    // No line editing, no echo, a carriage return as it is: the settings the console reads its keys in.
    static bool inKeyMode(const termios& settings) {
        return (settings.c_lflag & static_cast<tcflag_t>(ICANON | ECHO)) == 0 &&
               (settings.c_iflag & static_cast<tcflag_t>(ICRNL | INLCR | IGNCR)) == 0;
    }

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

    // What a signal handler may do (async-signal-safe): the terminal's settings back, when the process holds it
    // (in the background it is the shell's: setting it from there would stop the process), and the line the cursor
    // is on ended.
    static void giveBack() {
        if (TerminalKeys* keys = active_.load(); keys && keys->held_.load()) {
            if (holdsForeground(keys->fd_)) ::tcsetattr(keys->fd_, TCSANOW, &keys->saved_);
            keys->held_.store(false);
        }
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
    // The terminal back, stopped as the process would have been; once continued, the reader takes the keys again
    // if the process holds the terminal (`fg`), and leaves it to the shell if not (`bg`).
    static void onStop(int signal) {
        const int savedErrno = errno;
        inStop_.store(true);  // the reader takes no keys before the stop
        giveBack();
        struct sigaction mine {};
        ::sigaction(signal, &previous_[signal], &mine);
        unblock(signal);
        ::raise(signal);  // stops here until continued (a process group with no shell to continue it goes on)
        ::sigaction(signal, &mine, nullptr);
        inStop_.store(false);
        wakeReader();
        errno = savedErrno;
    }
    static void onContinue(int) {
        const int savedErrno = errno;
        wakeReader();
        errno = savedErrno;
    }

    static inline std::atomic<TerminalKeys*> active_{nullptr};
    static inline std::atomic<bool> inStop_{false};
    static inline struct sigaction previous_[NSIG] {};
    static inline volatile std::sig_atomic_t installed_[NSIG] {};
    int fd_ = -1;
    termios saved_{};  // written only while not held; read by a handler only while held
    termios keys_{};
    bool keysKnown_ = false;  // `saved_` and `keys_` have been set from the terminal
    std::atomic<bool> held_{false};
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    AlternateSignalStack signalStack_;  // the thread's that starts the input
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

// How often a reader in the background looks whether the process holds the terminal again.
constexpr int kBackgroundLookMs = 100;

void ConsoleInput::readKeys() {
    // A read of the terminal while another process group holds it fails (EIO) instead of stopping the process.
    sigset_t input;
    ::sigemptyset(&input);
    ::sigaddset(&input, SIGTTIN);
    ::pthread_sigmask(SIG_BLOCK, &input, nullptr);
    const AlternateSignalStack signalStack;
    LineKeys lineKeys;
    char bytes[256];
    for (;;) {
        // The keys are read only while the process holds the terminal. In the background (`bg`) the reader looks
        // now and then whether it has come to the foreground: a shell's `fg` of a job that runs sends no signal.
        const bool reading = keys_->held();
        pollfd ready[2] = {{reading ? STDIN_FILENO : -1, POLLIN, 0}, {keys_->wakeFd(), POLLIN, 0}};
        const int waited = ::poll(ready, 2, reading ? -1 : kBackgroundLookMs);
        if (waited < 0 && errno != EINTR && reading) ready[0].revents = POLLERR;  // read() says what it is
        if (waited == 0 && keys_->takeKeys()) drawPromptAgain();  // brought to the foreground
        if (ready[1].revents != 0) {
            char drained[64];
            while (::read(keys_->wakeFd(), drained, sizeof drained) > 0) {
            }
            if (keys_->stopping()) return;
            if (keys_->takeKeys()) drawPromptAgain();  // continued in the foreground: the host has the terminal
        }
        if (ready[0].revents == 0 || !keys_->held()) continue;
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0 && errno == EIO && !holdsForeground(STDIN_FILENO)) continue;  // sent to the background meanwhile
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
