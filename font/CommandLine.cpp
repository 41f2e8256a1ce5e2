#include "font/CommandLine.h"

#include "core/Utf8.h"
#include "font/Error.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace gbcode::font {

namespace {

constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 64;
// HZK files end with the characters of area 87.
constexpr int kLastArea = 87;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number of at most two digits within [low, high], or nullopt.
std::optional<int> Number(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
    }
    return value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

void ParseSize(Options& options, std::string_view argument, std::string_view value) {
    const std::size_t x = value.find('x');
    const std::optional<int> width = Number(value.substr(0, x), kSmallestSize, kLargestSize);
    const std::optional<int> height =
        x == std::string_view::npos ? width
                                    : Number(value.substr(x + 1), kSmallestSize, kLargestSize);
    if (!width || !height) {
        throw Error(std::string(argument) + ": expected --size=N or --size=WxH, each 8 to 64");
    }
    options.width = *width;
    options.height = *height;
}

bool IsIdentifier(std::string_view name) {
    const auto isStart = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return !name.empty() && isStart(name[0]) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return isStart(c) || IsDigit(c); });
}

// One of the words an option takes, or Error listing them.
template <typename Value, std::size_t N>
Value Choice(std::string_view argument, std::string_view value,
             const std::pair<std::string_view, Value> (&choices)[N], std::string_view expected) {
    for (const auto& [word, choice] : choices) {
        if (value == word) {
            return choice;
        }
    }
    throw Error(std::string(argument) + ": expected " + std::string(expected));
}

constexpr std::pair<std::string_view, Format> kFormats[] = {
    {"c", Format::kC}, {"bin", Format::kBin}, {"text", Format::kText}, {"bdf", Format::kBdf}};
constexpr std::pair<std::string_view, Scan> kScans[] = {
    {"rows", Scan::kRows}, {"columns", Scan::kColumns}, {"pages", Scan::kPages}};
constexpr std::pair<std::string_view, BitOrder> kBitOrders[] = {{"msb", BitOrder::kMsb},
                                                                {"lsb", BitOrder::kLsb}};

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    // Messages quote arguments, and output is UTF-8: so they are checked first of all.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::size_t valid = Utf8::ValidLength(arguments[i]);
        if (valid != arguments[i].size()) {
            throw Error("argument " + std::to_string(i + 1) +
                        ": expected UTF-8, invalid at byte offset " + std::to_string(valid));
        }
    }
    Options options;
    bool sized = false;
    bool textsOnly = false;
    for (const std::string& argument : arguments) {
        const std::string_view view = argument;
        const std::size_t equals = view.find('=');
        const std::string_view name = view.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : view.substr(equals + 1);
        const bool hasValue = equals != std::string_view::npos;
        const auto needsValue = [&](std::string_view what) {
            if (!hasValue || value.empty()) {
                throw Error(std::string(name) + ": expected " + std::string(name) + "=" +
                            std::string(what));
            }
        };
        if (textsOnly || !view.starts_with("-") || view == "-") {
            options.texts.push_back(argument);
        } else if (view == "--") {
            textsOnly = true;
        } else if (view == "--help" || view == "--version") {
            if (arguments.size() != 1) {
                throw Error(argument + ": expected alone");
            }
            options.mode = view == "--help" ? Mode::kHelp : Mode::kVersion;
            return options;
        } else if (name == "--font" || name == "--hzk") {
            needsValue("FILE");
            if (!options.fontPath.empty() || !options.hzkPath.empty()) {
                throw Error(argument + ": expected one of --font and --hzk, once");
            }
            (name == "--font" ? options.fontPath : options.hzkPath) = value;
        } else if (name == "--size") {
            needsValue("N");
            ParseSize(options, view, value);
            sized = true;
        } else if (name == "--first-area") {
            needsValue("AA");
            const std::optional<int> area = Number(value, 1, kLastArea);
            if (!area) {
                throw Error(argument + ": expected --first-area=AA, an area 01 to 87");
            }
            options.firstArea = *area;
        } else if (name == "--scan") {
            options.layout.scan = Choice(view, value, kScans, "--scan=rows, columns or pages");
        } else if (name == "--bit-order") {
            options.layout.bitOrder = Choice(view, value, kBitOrders, "--bit-order=msb or lsb");
        } else if (name == "--format") {
            options.format = Choice(view, value, kFormats, "--format=c, bin, text or bdf");
        } else if (name == "--name") {
            if (!IsIdentifier(value)) {
                throw Error(argument + ": expected --name=PREFIX, a C identifier");
            }
            options.name = value;
        } else if (view == "--invert") {
            options.layout.invert = true;
        } else if (view == "--all") {
            options.all = true;
        } else {
            throw Error(argument + ": unknown option; see gbcode-font --help");
        }
    }
    if (options.fontPath.empty() && options.hzkPath.empty()) {
        throw Error("expected --font=FILE or --hzk=FILE, where the glyphs come from");
    }
    if (!options.hzkPath.empty() && !sized) {
        throw Error("--hzk=" + options.hzkPath + ": expected --size too, that of its glyphs");
    }
    if (options.all && !options.texts.empty()) {
        throw Error(options.texts.front() + ": expected no text with --all");
    }
    return options;
}

} // namespace gbcode::font
