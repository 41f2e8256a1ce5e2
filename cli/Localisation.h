#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Messages, help texts and worked steps in the user's language, through gettext.
namespace gbcode::cli {

// The text domain of every program of the project: one catalogue, gbcode.mo, each.
inline constexpr char kTextDomain[] = "gbcode";

// The locale for a run, chosen by the environment as with every GNU tool (LC_ALL,
// LC_MESSAGES, LANG; LANGUAGE for the catalogue), with the catalogues looked up beside
// the program, in <the program's folder>/../share/locale: the build tree and any
// installation prefix alike. The programs read and write UTF-8 whatever the locale's
// character set, so the translations come in UTF-8 and characters are classified as
// UTF-8's (LC_CTYPE C.UTF-8). Called once, first thing in main.
void SetUpLocale();

// The translation of a message of the sources, or the message itself; xgettext
// collects the arguments of Tr (tools/update-po.sh).
const char* Tr(const char* message);

// Marks an untranslated message for xgettext where it is kept, to be translated where
// it is used (with Tr).
#define N_(message) message

// A message with {1}, {2}, ... replaced by the arguments in turn: a translation may
// put them in another order.
std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace gbcode::cli
