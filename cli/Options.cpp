#include "cli/Options.h"

#include "cli/Localisation.h"

#include <algorithm>

namespace gbcode::cli {

FoundOption FindOption(std::span<const Option> options, std::string_view argument) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
    for (const Option& option : options) {
        if (option.name == name) {
            if (!option.TakesValue() && equals != std::string_view::npos) {
                break;
            }
            return {&option, value};
        }
    }
    return {nullptr, {}};
}

std::string OptionsHelp(std::span<const Option> options) {
    const auto shown = [](const Option& option) {
        return std::string(option.name) +
               (option.TakesValue() ? "=" + std::string(option.value) : "");
    };
    std::size_t column = 0;
    for (const Option& option : options) {
        column = std::max(column, 2 + shown(option).size() + 2);
    }
    std::string text;
    for (const Option& option : options) {
        std::string line = "  " + shown(option);
        line.resize(column, ' ');
        text += line;
        for (const char c : std::string_view(Tr(option.help))) {
            text += c;
            if (c == '\n') {
                text.append(column, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

} // namespace gbcode::cli
