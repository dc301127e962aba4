#pragma once
// Whole lines on the terminal. The host's own output (screens, "[host]" lines, analytics) and the library's log
// lines come from different threads and often reach one terminal (standard output and standard error, or a
// --log that names the terminal). Each line goes out in one write, and every writer to a file descriptor
// shares one lock, so no line ever lands inside another: a reader that looks for lines beginning "[host]"
// finds each of them.
//
// Only terminal-safe text goes out. Most of what the host prints it did not write: a device's name is whatever
// the device sent the gateway, the console echoes what was typed, a log line may quote a gateway's answer. Each
// writer passes its text through escapeForTerminal() just before the write, so a name holding ESC "[2J" shows
// as "\x1b[2J" instead of clearing the screen, wherever it is printed (screen, "[host]" line, analytics, echoed
// command, log line, error message). The library's own data is untouched: a name goes to the gateway as typed.
// The host's lines are its own too: where it puts such text into a line (a screen's title or bar, a log line, an
// error message, an echoed command), it passes that piece through escapeWithinLine(), which shows a line feed as
// "\n", so that no line can begin with what a name chose ("Tablet\n[host] device list ended"); on the screen any
// other text of several lines shows each further line after "| " (drawScreen()).
//
//   HostLineBuffer screen(writerToFileDescriptor(STDOUT_FILENO));
//   std::ostream out(&screen);                       // the host's own output, held until its line ends
//   auto logger = std::make_shared<HostLogger>(writerToFileDescriptor(STDERR_FILENO));
//
// A piece that does not end its line ends with a prompt ("> "), which then waits for the user's line. A line that
// comes meanwhile on the same file (a "[host]" line, a log line on standard error that is the same terminal, a
// screen drawn after an answer) takes the prompt down: on a terminal the prompt's line is cleared and the line
// written there, elsewhere the line goes below the prompt. The console draws the prompt again once the lines have
// stopped coming (promptTakenDownFor()), so a burst of lines ends with one prompt. What the user has typed for the
// prompt (setPromptInput(), from a console that reads a terminal's keys) is written after it each time it is
// drawn. The console says when it takes the user's line as the prompt's answer (answerPrompt()).
//
// The terminal's line is the host's only while its process group is the terminal's foreground one. Run behind a
// shell (Ctrl-Z, then `bg`), the host takes down no line: what it writes goes out as whole lines as they are, and a
// prompt is held back until it holds the terminal again (drawPromptAgain(), when the console's input has taken the
// keys back after `fg`). A stop, or the terminal set by another meanwhile, leaves a prompt off its line: it is drawn
// again then, once.
//
// Trap: text without a newline stays held until it is flushed (std::flush): the console's prompt is flushed so.
#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "support/KSHostProtocols.h"

namespace kestrune::host {

/// `text` as a terminal shows it without obeying any of it: printable UTF-8 (accents, CJK, emoji) and the line
/// feed stay as they are; every other control character is shown escaped, the carriage return as "\r", the tab as
/// "\t" (its width is the terminal's guess: the screen's own lists are laid out in blanks), another byte below
/// 0x80 as "\x1b" (C0 controls and DEL) and a code point as "\u0085" (beyond U+FFFF as "\U000e0041"): the C1
/// controls, the line and paragraph separators (U+2028, U+2029), the bidirectional marks, embeddings, overrides
/// and isolates (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which reorder what the terminal
/// shows after them, and the characters that show nothing where they stand, so that a name holding them looks
/// like another: Unicode's default ignorable code points, as ICU knows them (the soft hyphen U+00AD, the
/// zero-width space, non-joiner and joiner U+200B to U+200D, the variation selectors U+FE00 to U+FE0F and U+E0100
/// to U+E01EF, the byte order mark U+FEFF, the tag characters, the Hangul fillers and the rest), and the
/// interlinear annotation controls (U+FFF9 to U+FFFB). A byte that does not belong to a well-formed UTF-8
/// sequence (a lone continuation byte, a sequence cut short, an overlong form, a surrogate, anything above
/// U+10FFFF) is shown as "\xNN", one byte at a time.
///
/// The line feed stays: this is the escape of whole pieces the host composed, whose lines are its own; what it
/// did not write goes through escapeWithinLine() first. A backslash stays as it is, so "\x1b" typed as four
/// characters looks like an escaped ESC: the text is made harmless, not reversible.
/// Trap: a UTF-8 sequence cut in two by separate calls is escaped byte by byte; writers get whole lines.
std::string escapeForTerminal(std::string_view text);
/// `text` for a place inside one of the host's lines (a name, a title, a log line, an error message, a typed
/// command): as escapeForTerminal(), and the line feed shown as "\n" too, so that text the host did not write
/// never begins a line of its own. The host's own line feeds stay outside it.
std::string escapeWithinLine(std::string_view text);
/// The key window's visible screen as the console draws it: the renderer's layout, every text escaped as by
/// escapeForTerminal() but for one character: a zero-width space shows as nothing, as a label shows it (the
/// library puts one where a long line may break, after each colon of an IPv6 address; one in a name goes the same
/// way), while every other invisible character stays escaped. The title and the bar's items are one line each
/// (escapeWithinLine()). Any other text of several lines (a label's paragraphs and lists, a cell's detail of two
/// lines, a name with line feeds in it) keeps its line feeds: the renderer shows every line of a label, and every
/// further line of another text, after "| ", so none of them can pass for a line of the host's or a row. A label's
/// tabs are left to the renderer, which turns them into blanks; elsewhere a tab shows as "\t".
std::string drawScreen();
/// Whether `text` is well-formed UTF-8 throughout (what a phone's keyboard can type).
bool isWellFormedUTF8(std::string_view text);

/// The prompt shown by a writer to a file descriptor has been answered: the user's line ended it.
void promptAnswered();
/// What the user has typed for the prompt so far, as typed: written after the prompt on a terminal (escaped as
/// within a line: a typed tab shows as "\t"), now when the prompt is shown, else when it is drawn. Any thread.
void setPromptInput(std::string_view typed);
/// The console takes `line` as the prompt's answer: the prompt's line is made to read the prompt and `line` (the
/// part typed and shown already stays, a prompt taken down is drawn again) and ended, in one write, and the typed
/// text is forgotten. False when no writer has shown a prompt (the caller writes the answer itself).
bool answerPrompt(std::string_view line);
/// The host holds the terminal again (continued in the foreground after a stop, or after `fg`: the shell wrote its
/// own lines meanwhile): the prompt that waits is drawn on its line, with what was typed for it, unless it has been
/// drawn there since.
void drawPromptAgain();
/// Whether the process's group is the foreground one of the terminal `fd` (true for a file that is no terminal, or
/// a terminal that is not the process's own). Async-signal-safe.
bool holdsForeground(int fd) noexcept;
/// The terminal's line has been another's while the host held the terminal (its settings changed under it): the
/// prompt shown there is drawn again by drawPromptAgain(). Async-signal-safe, takes no lock.
void terminalLineLost() noexcept;
/// For a signal handler (async-signal-safe, takes no lock), as the process stops or ends: when the process holds
/// the terminal's foreground and the last write to it left its cursor inside a line (a prompt, the text typed for
/// it), ends that line, so that what the shell writes next begins a line of its own. The prompt shown there is
/// drawn again by drawPromptAgain().
void endTerminalLine() noexcept;
/// How long ago lines took the prompt down, while it is owed again; nothing when it is not.
std::optional<double> promptTakenDownFor();
/// Called (on the writing thread, outside the lock) each time lines take the prompt down; empty for none.
void setPromptTakenDownHandler(std::function<void()> handler);

/// Takes one piece of text (one or more whole lines, or a prompt) and writes it out in one go.
using TextWriter = std::function<void(std::string_view text)>;

/// A writer to `fd` (not owned): each piece, escaped for the terminal, in one write() (what a short write leaves
/// follows at once), under the lock that every such writer shares.
TextWriter writerToFileDescriptor(int fd);
/// The same (escaped too: a log file is read on a terminal) to the file at `path`, opened for appending (created
/// when missing) and closed when the last copy of the writer goes; nothing when it cannot be opened, with the
/// reason in `error`.
std::optional<TextWriter> writerToFile(const std::string& path, std::string* error);

/// The host's own output stream buffer: holds text until its line ends (or until flushed), then hands the
/// whole lines to its writer in one piece. Used from one thread at a time, as an ostream is.
class HostLineBuffer : public std::streambuf {
public:
    explicit HostLineBuffer(TextWriter writer);
    /// Writes what is still held.
    ~HostLineBuffer() override;
    HostLineBuffer(const HostLineBuffer&) = delete;
    HostLineBuffer& operator=(const HostLineBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    /// Hands over every whole line held; with `everything`, what follows the last newline too.
    void writeHeld(bool everything);

    TextWriter writer_;
    std::string held_;
};

/// The library's log lines: each line with its newline in one piece to the writer (standard error, or the
/// --log file), from whichever thread logs. A log line is one line: the line feeds and tabs in it (a request's
/// headers, a name the gateway sent) are shown escaped (escapeWithinLine()).
class HostLogger : public KSClientLogger {
public:
    explicit HostLogger(TextWriter writer);
    void ks_logDebug(const std::string& line) override { write(line); }
    void ks_logInfo(const std::string& line) override { write(line); }
    void ks_logError(const std::string& line) override { write(line); }

private:
    void write(const std::string& line);
    const TextWriter writer_;
};

}  // namespace kestrune::host
