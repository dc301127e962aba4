#pragma once
// Draws the visible screen as text, the way the terminal host shows it after every change. The output is
// deterministic (no addresses, no times), so tests compare it as a snapshot.
//
//   platform::TextRenderer renderer;
//   std::cout << renderer.render();                    // the window's visible screen now
//   if (renderer.renderIfChanged(text)) std::cout << text;   // only when something changed
//
// Layout, one item per line:
//   == Title ==
//   [1] < Back   [2] Edit                             bar: back button, left items, right items
//   | A label's text                                  every line of a label after "| ",
//   | 1.  its list items aligned                       tabs turned into blanks up to the next tab stop (4)
//   [3] ( Continue )        [4] ( Stop ) disabled      buttons; " selected" when selected
//   [5] switch wifi: on     [6] slider volume: 0.50 (0.00..1.00)     [7] segments: One | <Two>
//   [8] field name: "Living room"  /  [8] field name: (placeholder)   [9] search: (Search)
//   image: computer         progress 40%
//   -- Section header --
//     [10] Row text | detail >        (">" disclosure, "checked", " *" selected)
//     [11] Status light   [12] switch: on          a row with the controls of its cell
//   --- overlay ---                                    the overlay's lines follow the screen below
//   ~~ touches ignored ~~                              while the application ignores interaction
// Elements below an overlay cannot be touched and show "[-]" instead of a number. Any other text of several
// lines (a title's, a bar's, an element's such as a row's two lines, a section's) keeps its first line as above,
// and the rest follow after "| ". No line of a text can thus look like another element's line (a "[N]" or a
// title), whatever the text holds.
#include <string>
#include <string_view>

#include "platform/ui/UIDriver.h"

namespace platform {

class TextRenderer {
public:
    TextRenderer() = default;
    explicit TextRenderer(Window& window) : driver_(window) {}

    /// What begins each line of a label's text, and each line after the first of any other text that spans lines.
    static constexpr std::string_view kLineOfText = "| ";

    std::string render() const { return render(driver_.snapshot()); }
    static std::string render(const UIScreenSnapshot& snapshot);
    /// Renders; answers true (and the text) only when it differs from the last text answered this way.
    bool renderIfChanged(std::string& text);

private:
    UIDriver driver_;
    std::string last_;
};

}  // namespace platform
