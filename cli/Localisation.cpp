/*
 * Sets up gettext for a run and provides the two helpers every message passes through: Tr looks a
 * message up in the project's text domain, and Substitute fills numbered places in the result. Tr
 * finds translations only after SetUpLocale has bound that domain.
 */
#include "cli/Localisation.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>
#include <vector>

namespace gbcode::cli {

void SetUpLocale() {
    std::setlocale(LC_ALL, "");
    // This comes after LC_ALL, so only character classification is overridden and messages keep
    // the environment's language.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // <prefix>/bin/program gives <prefix>/share/locale; if the link cannot be read, gettext's
        // default directory stays.
        const std::filesystem::path catalogues =
            program.parent_path().parent_path() / "share" / "locale";
        bindtextdomain(kTextDomain, catalogues.c_str());
    }
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

const char* Tr(const char* message) {
    return dgettext(kTextDomain, message);
}

std::string Substitute(std::string_view pattern,
                       std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string text;
    std::size_t position = 0;
    while (position < pattern.size()) {
        const std::size_t open = pattern.find('{', position);
        // A place is '{', one digit from 1 to the argument count, then '}'. With two arguments,
        // "{3}" and "{10}" stay as written.
        if (open == std::string_view::npos || open + 2 >= pattern.size() ||
            pattern[open + 2] != '}' || pattern[open + 1] < '1' ||
            static_cast<std::size_t>(pattern[open + 1] - '1') >= values.size()) {
            // Otherwise the text up to and including the '{' is copied and the scan resumes after
            // it, so "{{1}" gives "{" and then the first argument.
            const std::size_t end = open == std::string_view::npos ? pattern.size() : open + 1;
            text += pattern.substr(position, end - position);
            position = end;
            continue;
        }
        text += pattern.substr(position, open - position);
        text += values[static_cast<std::size_t>(pattern[open + 1] - '1')];
        position = open + 3;
    }
    return text;
}

} // namespace gbcode::cli
