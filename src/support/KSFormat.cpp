/*
 * Walks the template once, copying plain characters and replacing each recognised conversion with
 * the next FormatArg in order. Flags, width and length modifiers are skipped. Only a precision is
 * used, and only by float conversions with a numeric argument.
 */
#include "support/KSFormat.h"

#include <cctype>
#include <cstdio>

namespace kestrune::detail {

std::string formatWith(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A lone '%' at the very end is kept as it is.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Parse flags, width, precision and length modifiers up to the conversion character.
        size_t j = i + 1;
        int precision = -1;
        while (j < format.size() && (format[j] == '-' || format[j] == '+' || format[j] == ' ' || format[j] == '0' ||
                                     format[j] == '#'))
            ++j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            precision = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                precision = precision * 10 + (format[j] - '0');
                ++j;
            }
        }
        while (j < format.size() && std::string_view("hlqLzjt").find(format[j]) != std::string_view::npos) ++j;
        // A specifier cut off by the end, such as a trailing "%5", is copied as it stands.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char conversion = format[j];
        // An unknown conversion is copied verbatim and consumes no argument.
        if (std::string_view("@sdiuxXfFeEgGcp").find(conversion) == std::string_view::npos) {
            out.append(format.substr(i, j - i + 1));
            i = j;
            continue;
        }
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        ++next;
        // More conversions than arguments print "(null)"; surplus arguments are ignored.
        if (arg == nullptr) {
            out += "(null)";
        } else if ((conversion == 'f' || conversion == 'F' || conversion == 'e' || conversion == 'g') &&
                   arg->number) {
            char buffer[64];
            // Example: "%.1f" with 5.0 gives "5.0"; without a precision, 6 digits are used. A
            // non-numeric argument falls through to its text.
            std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 6 : precision, *arg->number);
            out += buffer;
        } else {
            out += arg->text;
        }
        i = j;
    }
    return out;
}

}  // namespace kestrune::detail
