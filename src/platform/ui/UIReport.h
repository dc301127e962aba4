#pragma once
// Where the headless toolkit reports what the phone platform would log or raise and then carry on from:
// a refused presentation, an inconsistent table update, a storyboard identifier that does not exist, a cell
// that could not be made. Tests read the entries; the terminal host may print them.
//
//   platform::UIReport::reset();
//   vc->present(other, true, [] { ... });                  // refused: vc already presents a screen
//   EXPECT_EQ(platform::UIReport::count("presentation"), 1u);
//
// Kinds in use: "presentation", "dismissal", "tableUpdate", "collectionUpdate", "storyboard", "nib", "cell",
// "webPage". Main thread only, like the rest of the toolkit.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class UIReport {
public:
    struct Entry {
        std::string kind;
        std::string message;
    };

    static void record(const std::string& kind, const std::string& message);
    static const std::vector<Entry>& entries();
    /// Entries of one kind (every entry when `kind` is empty).
    static std::size_t count(const std::string& kind = "");
    /// The message of the last entry of `kind`, or "" when there is none.
    static std::string lastMessage(const std::string& kind = "");
    static void reset();
    /// Called for every new entry (the host prints them); empty to stop.
    static void setHook(std::function<void(const Entry&)> hook);
};

}  // namespace platform
