#include "cli/Options.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/Utf8.h"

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

void FailArgument(std::string_view argument, const char* expected) {
    throw Error(Substitute(Tr("{1}: expected {2}"), {argument, Tr(expected)}));
}

std::vector<Argument> ReadArguments(std::span<const std::string> arguments,
                                    std::span<const Option> options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::size_t valid = Utf8::ValidLength(arguments[i]);
        if (valid != arguments[i].size()) {
            throw Error(Substitute(Tr("argument {1}: expected UTF-8, invalid at byte offset {2}"),
                                   {std::to_string(i + 1), std::to_string(valid)}));
        }
    }
    std::vector<Argument> sorted;
    bool operandsOnly = false;
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        if (operandsOnly || !text.starts_with("-") || text == "-") {
            sorted.push_back({text, true, {nullptr, {}}});
        } else if (text == "--") {
            operandsOnly = true;
        } else {
            sorted.push_back({text, false, FindOption(options, text)});
        }
    }
    return sorted;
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
