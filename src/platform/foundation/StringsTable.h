#pragma once
// A strings table: the key/value texts of one ".strings" file of a bundle, in the platform's format.
//
//   /* A block comment */            // or a line comment
//   "deviceListVCTitle" = "My devices";
//   "greeting" = "Hello \"%@\"\n";   escapes: \" \\ \' \n \t \r \0 \uXXXX (UTF-16, surrogate pairs joined)
//   simpleKey = simple_value;        unquoted words of letters, digits and _ . - / : $ are allowed too
//   "sameAsKey";                     a key alone stands for itself
//
//   auto table = StringsTable::parse(text);          // nullopt on a syntax error, with the reason in `error`
//   if (table) auto value = table->lookup("greeting");   // nullopt for a missing key
//
// Files are UTF-8 (a leading byte order mark is skipped). A key given twice keeps its last value.
// Trap: like the platform, one syntax error makes the whole file unusable; load() then answers an empty table,
// so every key answers itself. The tests parse the shipped table to catch that early.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class StringsTable {
public:
    StringsTable() = default;

    /// Parses the text of a strings file. On a syntax error answers nullopt and, when `error` is given,
    /// sets it to a message with the line number.
    static std::optional<StringsTable> parse(std::string_view text, std::string* error = nullptr);
    /// Reads and parses a file; an unreadable or unparsable file gives an empty table (and `error` says why).
    static StringsTable load(const std::string& path, std::string* error = nullptr);

    std::optional<std::string> lookup(const std::string& key) const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace platform
