#include "HostOutput.h"

#include "platform/ui/TextRenderer.h"

#include <unicode/uchar.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrune::host {
namespace {

// The one lock of every writer to a file descriptor: two pieces never mix, whichever descriptors they go to
// (standard output and standard error are often one terminal).
std::mutex& outputLock() {
    static std::mutex lock;
    return lock;
}

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscapedByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

void appendEscapedCodePoint(std::string& out, char32_t codePoint) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(codePoint >> shift) & 0xF];
}

// Code points a terminal acts on or hides instead of showing: the C1 controls, the line and paragraph
// separators, and the bidirectional marks, embeddings, overrides and isolates (which reorder what follows them).
bool isHiddenCodePoint(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Code points that show nothing where they stand, so that a name holding them looks like another: Unicode's
// default ignorable code points (the soft hyphen, the zero-width space, non-joiner and joiner, the word joiner and
// the invisible operators, the variation selectors, the Hangul fillers, the byte order mark, the tag characters
// and the rest of their kind, assigned or kept for more), and the interlinear annotation controls, which Unicode
// leaves out of them (they part a text from its annotation) though a terminal shows nothing for them either.
bool isInvisibleCodePoint(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

// The escape of any code point: "\u" and four hexadecimal digits, beyond U+FFFF "\U" and eight ("\U000e0041").
void appendEscapedWideCodePoint(std::string& out, char32_t codePoint) {
    if (codePoint <= 0xFFFF) {
        appendEscapedCodePoint(out, codePoint);
        return;
    }
    out += "\\U";
    for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(codePoint >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence that `text` starts with, and its code point; 0 when it starts with
// none (a byte that cannot lead, a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t decodeUTF8(std::string_view text, char32_t* codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char lowest = 0x80;  // the second byte's range, narrower after some leads
    unsigned char highest = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) lowest = 0xA0;   // overlong below
        if (lead == 0xED) highest = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) lowest = 0x90;   // overlong below
        if (lead == 0xF4) highest = 0x8F;  // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? lowest : 0x80) || byte > (i == 1 ? highest : 0xBF)) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    *codePoint = value;
    return length;
}

// The terminal whose cursor the last write left inside a line (after a prompt, or the text typed for it), or -1:
// where a signal that ends the process ends that line first. Lock-free, for a signal handler to read.
std::atomic<int> midLineTerminal{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Writes all of `text` to `fd`: one write(), and what a short write leaves at once.
void writeRaw(int fd, std::string_view text) {
    if (!text.empty() && ::isatty(fd) == 1) midLineTerminal = text.back() == '\n' ? -1 : fd;
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere to write to: the text is lost, as on a closed terminal
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Whether two descriptors lead to one file (standard output and standard error on one terminal).
bool sameFile(int a, int b) {
    if (a == b) return true;
    struct stat first {}, second {};
    if (::fstat(a, &first) != 0 || ::fstat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino && first.st_rdev == second.st_rdev;
}

// Counts the times the terminal's line was another's while the host held it (a stop, the terminal set by another
// meanwhile): a prompt drawn before the last of them is no longer on its line. Lock-free, for a signal handler.
std::atomic<unsigned> linesLost{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

// The prompt that waits for the user's line, and where it was written; guarded by outputLock().
struct ShownPrompt {
    bool shown = false;  // on the terminal's line now
    int fd = -1;
    std::string text;
    unsigned drawnAfter = 0;  // the count of lines lost when it was drawn
    bool takenDown = false;   // lines came below it: it is owed again, with what was typed for it
    std::chrono::steady_clock::time_point takenDownAt;
    bool heldBack = false;   // it waits while another process group holds the terminal: drawn once the host has it
    std::string input;       // what the user has typed for it (a terminal's console reads keys), as typed
    std::string inputShown;  // the part of `input` written after it, as typed
};

// What the terminal is told to take the prompt's line away: back to its start, and the line cleared.
constexpr std::string_view kClearLine = "\r\x1b[K";

// What the user typed as it shows after the prompt: inside the prompt's line, a typed tab or control key shown
// escaped ("\t"), as the line is echoed everywhere else.
std::string typedAsShown(std::string_view typed) { return escapeWithinLine(typed); }

// The longest start of `typed` that ends with a whole UTF-8 sequence (a key's bytes may come in two reads).
std::string_view wholeSequences(std::string_view typed) {
    for (std::size_t back = 1; back <= 3 && back <= typed.size(); ++back) {
        const auto byte = static_cast<unsigned char>(typed[typed.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back for its lead
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back && length <= 4 ? typed.substr(0, typed.size() - back) : typed;
    }
    return typed;
}

// A prompt shown counts as shown only while it is on the terminal's line: not once the line has been another's
// (the process was stopped, the shell had the terminal), nor while another process group holds the terminal. It is
// then held back: drawn again once the host holds the terminal.
void keepOnlyWhatShows(ShownPrompt& prompt) {
    if (!prompt.shown) return;
    if (prompt.drawnAfter == linesLost.load() && holdsForeground(prompt.fd)) return;
    prompt.shown = false;
    prompt.heldBack = true;
    prompt.inputShown.clear();
}

// Marks `prompt` as drawn on its line now, with the part of what was typed for it that it shows.
void drawnNow(ShownPrompt& prompt) {
    prompt.shown = true;
    prompt.heldBack = false;
    prompt.takenDown = false;
    prompt.drawnAfter = linesLost.load();
    prompt.inputShown = ::isatty(prompt.fd) == 1 ? std::string(wholeSequences(prompt.input)) : std::string();
}

std::function<void()>& promptTakenDownHandler() {
    static std::function<void()> handler;
    return handler;
}
ShownPrompt& shownPrompt() {
    static ShownPrompt prompt;
    return prompt;
}

// `text`, escaped for the terminal, in one write() (and what a short write leaves at once) under the shared lock.
// A piece that does not end its line ends with a prompt, followed by what the user has typed for it. Lines that
// come while a prompt waits on the same file take it down (on a terminal its line is cleared for them, elsewhere
// they begin below it): the console draws it again once they have all come, so a burst of lines ends with one
// prompt. While another process group holds the terminal (the host runs behind a shell), its line is not the
// host's: lines go out as they are, and a prompt is held back until the host holds the terminal again.
void writeAll(int fd, std::string_view text) {
    const std::string safe = escapeForTerminal(text);
    if (safe.empty()) return;
    std::function<void()> tookDown;
    {
        std::lock_guard lock(outputLock());
        auto& prompt = shownPrompt();
        keepOnlyWhatShows(prompt);
        const bool endsWithPrompt = safe.back() != '\n';
        const bool belowPrompt = prompt.shown && sameFile(fd, prompt.fd);
        if (belowPrompt && endsWithPrompt && safe == prompt.text) return;  // that prompt waits already
        const std::size_t lines = safe.rfind('\n') + 1;                     // npos + 1 == 0: no whole line
        std::string piece;
        if (belowPrompt) piece = ::isatty(prompt.fd) == 1 ? std::string(kClearLine) : "\n";
        if (belowPrompt && !endsWithPrompt) {
            prompt.shown = false;
            prompt.takenDown = true;
            tookDown = promptTakenDownHandler();
            prompt.takenDownAt = std::chrono::steady_clock::now();
            prompt.inputShown.clear();
        }
        if (!endsWithPrompt) {
            piece += safe;
        } else {
            prompt.fd = fd;
            prompt.text = safe.substr(lines);
            prompt.takenDown = false;
            piece.append(safe, 0, lines);
            if (holdsForeground(fd)) {
                drawnNow(prompt);
                piece += prompt.text + typedAsShown(prompt.inputShown);
            } else {
                prompt.shown = false;
                prompt.heldBack = true;
            }
        }
        if (!piece.empty()) writeRaw(fd, piece);
    }
    if (tookDown) tookDown();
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

bool isWellFormedUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = decodeUTF8(text.substr(i), &codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

namespace {

// Where a text goes, for what escaped() does with the characters whose showing depends on it.
struct Place {
    bool withinLine = false;  // inside one of the host's lines: its line feed shows as "\n"
    bool onScreen = false;    // on the screen: a zero-width space shows as nothing, as a label shows it
    bool keepsTabs = false;   // a label's text: the renderer lays its tabs out in blanks
};

constexpr char32_t kZeroWidthSpace = 0x200B;

// `text` with its controls shown escaped; the line feed stays as it is unless within a line.
std::string escaped(std::string_view text, Place place) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte == '\r' || (byte == '\t' && !place.keepsTabs) || (place.withinLine && byte == '\n')) {
                out += byte == '\r' ? "\\r" : byte == '\n' ? "\\n" : "\\t";
            } else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
                appendEscapedByte(out, byte);
            } else {
                out += text[i];
            }
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = decodeUTF8(text.substr(i), &codePoint);
        if (length == 0) {
            appendEscapedByte(out, byte);  // the bytes after it are looked at on their own
            ++i;
        } else {
            if (place.onScreen && codePoint == kZeroWidthSpace) {
                // A place where a long line may break: the screen's lines never break, so it shows nothing.
            } else if (isHiddenCodePoint(codePoint) || isInvisibleCodePoint(codePoint)) {
                appendEscapedWideCodePoint(out, codePoint);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
    }
    return out;
}

}  // namespace

std::string escapeForTerminal(std::string_view text) { return escaped(text, {}); }

std::string escapeWithinLine(std::string_view text) { return escaped(text, {true, false}); }

std::string drawScreen() {
    platform::UIScreenSnapshot snapshot = platform::UIDriver().snapshot();
    // On the screen a zero-width space shows as nothing, as a label shows it (the library puts it where a long
    // line may break: after each colon of an IPv6 address). A text keeps its line feeds: the renderer shows each
    // line after the first (every line of a label) after "| ", so none can pass for the host's line or a row. The
    // title and the bar's items are one line each. A label keeps its tabs too, which the renderer lays out in
    // blanks (the library's lists).
    const auto escape = [](std::string& text, bool oneLine, bool label = false) {
        text = escaped(text, {oneLine, true, label});
    };
    escape(snapshot.title, true);
    std::vector<bool> inBar(snapshot.allElements.size(), false);
    for (auto& line : snapshot.lines) {
        escape(line.text, line.kind == platform::UILine::Kind::Title,
               line.kind == platform::UILine::Kind::Text || line.kind == platform::UILine::Kind::SectionFooter);
        if (line.kind != platform::UILine::Kind::BarItems) continue;
        for (const auto index : line.elements)
            if (index < inBar.size()) inBar[index] = true;
    }
    for (std::size_t i = 0; i < snapshot.allElements.size(); ++i) {
        auto& element = snapshot.allElements[i];
        for (auto* text : {&element.text, &element.value, &element.accessibilityId, &element.name})
            escape(*text, inBar[i]);
        for (auto& text : element.texts) escape(text, inBar[i]);
    }
    return platform::TextRenderer::render(snapshot);
}

bool holdsForeground(int fd) noexcept {
    const pid_t group = ::tcgetpgrp(fd);
    return group < 0 || group == ::getpgrp();
}

void promptAnswered() {
    std::lock_guard lock(outputLock());
    shownPrompt().shown = shownPrompt().heldBack = false;
}

void setPromptInput(std::string_view typed) {
    std::lock_guard lock(outputLock());
    auto& prompt = shownPrompt();
    keepOnlyWhatShows(prompt);
    prompt.input = std::string(typed);
    if (!prompt.shown || ::isatty(prompt.fd) != 1) return;
    const std::string now(wholeSequences(prompt.input));
    if (now == prompt.inputShown) return;
    // More typed: the new part after what is shown; anything else (a key that erased): the line written again.
    const std::string piece = now.compare(0, prompt.inputShown.size(), prompt.inputShown) == 0
                                  ? typedAsShown(std::string_view(now).substr(prompt.inputShown.size()))
                                  : std::string(kClearLine) + prompt.text + typedAsShown(now);
    prompt.inputShown = now;
    writeRaw(prompt.fd, piece);
}

bool answerPrompt(std::string_view line) {
    std::lock_guard lock(outputLock());
    auto& prompt = shownPrompt();
    keepOnlyWhatShows(prompt);
    const bool known = prompt.shown || prompt.takenDown || prompt.heldBack;
    if (known) {
        std::string piece;
        if (prompt.shown && std::string_view(line).substr(0, prompt.inputShown.size()) == prompt.inputShown) {
            piece = typedAsShown(line.substr(prompt.inputShown.size()));
        } else {
            // Taken down or held back (or showing other text): the prompt drawn again with its answer.
            piece = (prompt.shown ? (::isatty(prompt.fd) == 1 ? std::string(kClearLine) : "\n") : std::string()) +
                    prompt.text + typedAsShown(line);
        }
        writeRaw(prompt.fd, piece + '\n');
    }
    prompt.shown = prompt.takenDown = prompt.heldBack = false;
    prompt.input.clear();
    prompt.inputShown.clear();
    return known;
}

void drawPromptAgain() {
    std::lock_guard lock(outputLock());
    auto& prompt = shownPrompt();
    keepOnlyWhatShows(prompt);
    // One drawn since the host has held the terminal again stays as it is.
    if (prompt.shown || !(prompt.heldBack || prompt.takenDown) || ::isatty(prompt.fd) != 1 ||
        !holdsForeground(prompt.fd))
        return;
    drawnNow(prompt);
    writeRaw(prompt.fd, std::string(kClearLine) + prompt.text + typedAsShown(prompt.inputShown));
}

void terminalLineLost() noexcept { linesLost.fetch_add(1); }

void endTerminalLine() noexcept {
    terminalLineLost();
    const int fd = midLineTerminal.exchange(-1);
    if (fd >= 0 && holdsForeground(fd)) (void)!::write(fd, "\n", 1);
}

std::optional<double> promptTakenDownFor() {
    std::lock_guard lock(outputLock());
    const auto& prompt = shownPrompt();
    if (!prompt.takenDown) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - prompt.takenDownAt).count();
}

void setPromptTakenDownHandler(std::function<void()> handler) {
    std::lock_guard lock(outputLock());
    promptTakenDownHandler() = std::move(handler);
}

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
    if (writer_) writer_(escapeWithinLine(line) + '\n');  // one line, whatever the library quoted in it
}

}  // namespace kestrune::host
