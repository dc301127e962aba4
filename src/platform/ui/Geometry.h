#pragma once
// Plain value types of the headless UI toolkit: points, sizes, rectangles, edge insets, colours, fonts and
// title text attributes.
// Nothing is drawn, so these only carry what screens set and what tests and the text renderer read.
//
//   platform::View view(platform::Rect{0, 0, 375, 44});
//   label->setTextColor(platform::Color::rgb(0, 17, 85));        // components 0..255
//   label->setFont(platform::Font{"Kestrune Sans", 18});
//
// Trap: Color components are stored from 0 to 1; rgb() takes 0..255, Color{r, g, b, a} takes 0..1.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /// Components from 0 to 255.
    static Color rgb(double r, double g, double b, double a = 1) { return Color{r / 255.0, g / 255.0, b / 255.0, a}; }
    /// A grey of the given white level (0 black .. 1 white).
    static Color white(double level, double a = 1) { return Color{level, level, level, a}; }
    static Color black() { return Color{0, 0, 0, 1}; }
    static Color clear() { return Color{0, 0, 0, 0}; }

    Color withAlpha(double a) const { return Color{red, green, blue, a}; }
    bool operator==(const Color& o) const {
        auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
        return near(red, o.red) && near(green, o.green) && near(blue, o.blue) && near(alpha, o.alpha);
    }
};

/// A font by face name and point size. `bold` marks a bold face where the name does not say so.
struct Font {
    std::string name = "System";
    double pointSize = 17;
    bool bold = false;

    static Font system(double size) { return Font{"System", size, false}; }
    static Font boldSystem(double size) { return Font{"System-Bold", size, true}; }
    bool operator==(const Font&) const = default;
};

/// The attributes of a bar's or a control's title text: what is not set keeps the toolkit's default.
struct TitleTextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool operator==(const TitleTextAttributes&) const = default;
};

}  // namespace platform
