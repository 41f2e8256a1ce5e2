/*
 * Reads a program's command line against its table of option descriptions and renders that table
 * for --help and the man page. ReadArguments first checks that every argument is UTF-8; a Reader
 * then walks them once, making each an operand or an option with its value, and accepts a long
 * name's unique prefix. CheckRules then tests the rules of each option given against the whole
 * reading. Every user error is thrown as Error with a translated message. OptionsHelp aligns the
 * table in columns, and OptionsManual writes it as tagged roff paragraphs through Roff.
 */
#include "cli/Options.h"

#include "cli/ChineseText.h"
#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/TextLines.h"
#include "core/AsciiDigits.h"
#include "core/LatinCase.h"
#include "core/Utf8.h"

#include <algorithm>
#include <stdexcept>

namespace gbcode::cli {

namespace {

// Equal length, then equal byte by byte after LatinCase::ToUpper on both sides.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LatinCase::ToUpper(x) == LatinCase::ToUpper(y);
           });
}

std::string LongName(const OptionDescription& description) {
    return "--" + std::string(description.name);
}

// "A, B or C", translated.
std::string Alternatives(const std::vector<std::string>& items) {
    // The items must not be empty. One item stands alone, two give "A or B", and three give "A, B
    // or C".
    if (items.size() == 1) {
        return items.front();
    }
    std::string first = items.front();
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        first += Tr(", ");
        first += items[i];
    }
    return Substitute(Tr("{1} or {2}"), {first, items.back()});
}

void CheckUtf8(std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // When the lengths differ, the valid length is the offset of the first bad byte; arguments
        // are numbered from 1 in the message.
        const std::size_t valid = Utf8::ValidLength(arguments[i]);
        if (valid != arguments[i].size()) {
            throw Error(Substitute(Tr("argument {1}: expected UTF-8, invalid at byte offset {2}"),
                                   {std::to_string(i + 1), std::to_string(valid)}));
        }
    }
}

// Reads the arguments one at a time, each option with its value.
class Reader {
public:
    Reader(std::span<const std::string> arguments, std::span<const OptionDescription> descriptions,
           std::string_view program)
        : arguments_(arguments), descriptions_(descriptions), program_(program) {}

    // next_ is shared with TakeNext, which may consume the following argument as a value, so the
    // index advances in the body. A lone "-" is an operand; "--" is dropped and makes every later
    // argument an operand. read_ is moved out, so All runs once per Reader.
    std::vector<ReadArgument> All() {
        bool operandsOnly = false;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string_view text = arguments_[next_++];
            if (operandsOnly || !text.starts_with('-') || text == "-") {
                read_.push_back({.operand = true, .text = text});
            } else if (text == "--") {
                operandsOnly = true;
            } else if (text.starts_with("--")) {
                Long(text);
            } else {
                Short(text);
            }
        }
        return std::move(read_);
    }

private:
    [[noreturn]] void Unknown(const std::string& text) const {
        throw Error(Substitute(Tr("{1}: unknown option; see {2} --help"), {text, program_}));
    }

    // "--name", "--name=VALUE" or "--name VALUE", the name or a prefix of only one.
    void Long(std::string_view text) {
        const std::size_t equals = text.find('=');
        const std::string_view name =
            text.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        std::vector<std::size_t> prefixed;
        std::size_t found = descriptions_.size();
        // An exact name stops the search and wins over prefixes, so "--out" picks an option "out"
        // even beside "output". An empty name, as in "--=x", matches no prefix.
        for (std::size_t i = 0; i < descriptions_.size() && found == descriptions_.size(); ++i) {
            if (descriptions_[i].name == name) {
                found = i;
            } else if (!name.empty() && descriptions_[i].name.starts_with(name)) {
                prefixed.push_back(i);
            }
        }
        if (found == descriptions_.size()) {
            if (prefixed.empty()) {
                // Unknown throws and quotes only the text before '=', so the value is not
                // repeated.
                Unknown(std::string(text.substr(0, equals)));
            }
            // For example, "--o" against "output" and "order" fails, listing "--output or
            // --order".
            if (prefixed.size() > 1) {
                std::vector<std::string> names;
                for (const std::size_t i : prefixed) {
                    names.push_back(LongName(descriptions_[i]));
                }
                throw Error(Substitute(Tr("{1}: ambiguous option; it could be {2}"),
                                       {text.substr(0, equals), Alternatives(names)}));
            }
            found = prefixed.front();
        }
        const OptionDescription& description = descriptions_[found];
        // An option with an optional value takes one only through "=VALUE"; in "--name VALUE",
        // VALUE stays an operand.
        if (!description.TakesValue()) {
            if (equals != std::string_view::npos) {
                throw Error(
                    Substitute(Tr("{1}: {2} takes no value"), {text, LongName(description)}));
            }
            read_.push_back(
                {.operand = false, .option = found, .given = {.argument = std::string(text)}});
        } else if (equals != std::string_view::npos) {
            Valued(found, std::string(text), text.substr(equals + 1));
        } else if (description.optionalValue) {
            read_.push_back(
                {.operand = false, .option = found, .given = {.argument = std::string(text)}});
        } else {
            TakeNext(found, text);
        }
    }

    // "-x", "-xVALUE", "-x VALUE", or short options without values run together.
    void Short(std::string_view text) {
        // Short names without values are recorded and the scan goes on, so "-ab" reads as "-a -b".
        // The first one that takes a value takes the rest of the argument or, if nothing follows,
        // the next argument, and the scan ends: "-ofile" gives -o "file".
        for (std::size_t at = 1; at < text.size(); ++at) {
            const auto description = std::find_if(
                descriptions_.begin(), descriptions_.end(), [&](const OptionDescription& s) {
                    // A zero short name means the option has none, so it must never match a NUL
                    // byte of an argument.
                    return s.shortName != 0 && s.shortName == text[at];
                });
            if (description == descriptions_.end()) {
                // Past the first letter, only "-" and the rest are quoted: "-az" with no z gives
                // "-z".
                Unknown(at == 1 ? std::string(text) : "-" + std::string(text.substr(at)));
            }
            const auto index = static_cast<std::size_t>(description - descriptions_.begin());
            if (!description->TakesValue()) {
                read_.push_back({.operand = false,
                                 .option = index,
                                 .given = {.argument = std::string{'-', text[at]}}});
                continue;
            }
            const std::string flag{'-', text[at]};
            if (at + 1 < text.size()) {
                Valued(index, flag + std::string(text.substr(at + 1)), text.substr(at + 1));
            } else {
                TakeNext(index, flag);
            }
            return;
        }
    }

    void TakeNext(std::size_t option, std::string_view typed) {
        // At the end of the arguments, FailArgument throws with the option's expected form.
        if (next_ == arguments_.size()) {
            FailArgument(typed, Expected(descriptions_[option]).c_str());
        }
        // The next argument is taken whatever it looks like, so "-o -x" gives -o the value "-x";
        // messages quote both, joined by a blank.
        const std::string_view value = arguments_[next_++];
        Valued(option, std::string(typed) + " " + std::string(value), value);
    }

    void Valued(std::size_t option, std::string argument, std::string_view value) {
        const OptionDescription& description = descriptions_[option];
        Given given{.argument = std::move(argument), .value = value};
        // An empty value is refused for every option, as in "--output=".
        if (value.empty()) {
            FailArgument(given.argument, Expected(description).c_str());
        }
        // The value must match one of the option's words, ignoring case. given.word keeps that
        // word's index, which CheckRules compares with the table's own spelling.
        if (!description.words.empty()) {
            const auto word = std::find_if(description.words.begin(), description.words.end(),
                                           [&](std::string_view w) { return SameWord(w, value); });
            if (word == description.words.end()) {
                FailArgument(given.argument, Expected(description).c_str());
            }
            given.word = static_cast<std::size_t>(word - description.words.begin());
        }
        read_.push_back({.operand = false, .option = option, .given = std::move(given)});
    }

    std::span<const std::string> arguments_;
    std::span<const OptionDescription> descriptions_;
    std::string_view program_;
    std::size_t next_ = 0;
    std::vector<ReadArgument> read_;
};

// "=VALUE", or "[=VALUE]" when the value is optional.
std::string ValueShown(const OptionDescription& description, const std::string& value) {
    return description.optionalValue ? "[=" + value + "]" : "=" + value;
}

// The option as --help and the man pages head it: "-o, --output=FILE".
std::string Shown(const OptionDescription& description, bool besideShortOnes) {
    // When any option of the table has a short name, one without it gets four blanks, the width of
    // "-x, ", so the long names line up.
    std::string shown;
    if (description.shortName != 0) {
        shown = std::string{'-', description.shortName} + ", ";
    } else if (besideShortOnes) {
        shown = "    ";
    }
    shown += LongName(description);
    if (description.TakesValue()) {
        shown += ValueShown(description, std::string(description.value));
    }
    return shown;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || AsciiDigits::IsDigit(c) || c == '-';
}

// A man page's text: a backslash escaped, a dash a minus sign where it starts an
// option ("--all", "-o"), the name of an option bold, and a line that starts with a
// control character made plain.
std::string Roff(std::string_view text) {
    std::string roff;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A dash at the start or after a blank, '(', '-' or '=' becomes \-, a minus sign. A dash
        // inside a word, as in "UTF-8", stays a hyphen.
        const bool optionDash = c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' ||
                                             text[i - 1] == '-' || text[i - 1] == '=');
        const std::size_t dashes = text.substr(i).starts_with("--") ? 2 : 1;
        // A dash not after a name character, whose one or two dashes are followed by a lowercase
        // letter, starts a name. The name runs to the first character outside a-z, 0-9 and '-':
        // "see --output-file" gives \fB\-\-output\-file\fR.
        const bool named = c == '-' && (i == 0 || !IsNameCharacter(text[i - 1])) &&
                           i + dashes < text.size() && text[i + dashes] >= 'a' &&
                           text[i + dashes] <= 'z';
        if (named) {
            std::size_t end = i + dashes;
            while (end < text.size() && IsNameCharacter(text[end])) {
                ++end;
            }
            roff += "\\fB";
            for (const char n : text.substr(i, end - i)) {
                roff += n == '-' ? "\\-" : std::string(1, n);
            }
            roff += "\\fR";
            // end - 1, because the loop's ++i then lands on end.
            i = end - 1;
        } else if (c == '\\') {
            roff += "\\e";
        } else if (optionDash) {
            roff += "\\-";
        } else {
            roff += c;
        }
    }
    // troff would read a leading '.' or '\'' as a request; the zero-width \& before it keeps the
    // line as text.
    if (roff.starts_with('.') || roff.starts_with('\'')) {
        roff.insert(0, "\\&");
    }
    return roff;
}

} // namespace

std::vector<ReadArgument> ReadArguments(std::span<const std::string> arguments,
                                        std::span<const OptionDescription> descriptions,
                                        std::string_view program) {
    // Every argument is checked before any is read, so an encoding error is reported ahead of
    // option errors.
    CheckUtf8(arguments);
    return Reader(arguments, descriptions, program).All();
}

void CheckRules(std::span<const ReadArgument> read,
                std::span<const OptionDescription> descriptions) {
    // The last of each option given holds, as for its action.
    std::vector<const Given*> last(descriptions.size(), nullptr);
    for (const ReadArgument& argument : read) {
        if (!argument.operand) {
            // Each pointer stays valid because read is not changed while the rules are checked.
            last[argument.option] = &argument.given;
        }
    }
    const auto named = [&](std::string_view name) {
        const auto found = std::find_if(
            descriptions.begin(), descriptions.end(),
            [&](const OptionDescription& description) { return description.name == name; });
        // A rule naming an option that is not in the table is a fault of the table, so it is
        // thrown as logic_error rather than Error.
        if (found == descriptions.end()) {
            throw std::logic_error("a rule names no option: " + std::string(name));
        }
        return static_cast<std::size_t>(found - descriptions.begin());
    };
    const auto given = [&](std::string_view name, std::span<const std::string_view> words) {
        const std::size_t option = named(name);
        if (!words.empty() && descriptions[option].words.empty()) {
            throw std::logic_error("a rule names words of an option without: " + std::string(name));
        }
        // The option must have been given and, when words are listed, its last occurrence must
        // have chosen one of them.
        return last[option] != nullptr &&
               (words.empty() ||
                std::find(words.begin(), words.end(),
                          descriptions[option].words[last[option]->word]) != words.end());
    };
    for (const ReadArgument& argument : read) {
        if (argument.operand) {
            continue;
        }
        // A rule with when applies only to the option's last occurrence, and only if that
        // occurrence's word is listed. With "--mode=a --mode=b" and when {"b"}, the rule is
        // checked once, on the second.
        for (const Rule& rule : descriptions[argument.option].rules) {
            // The word that holds is the last one's, which the message quotes.
            if (!rule.when.empty() &&
                (&argument.given != last[argument.option] ||
                 std::find(rule.when.begin(), rule.when.end(),
                           descriptions[argument.option].words[argument.given.word]) ==
                     rule.when.end())) {
                continue;
            }
            // An operand, or a different option not named in aloneBut, breaks alone; repeats of
            // the same option never do.
            const auto besides = [&](const ReadArgument& other) {
                return other.operand ||
                       (other.option != argument.option &&
                        std::find(rule.aloneBut.begin(), rule.aloneBut.end(),
                                  descriptions[other.option].name) == rule.aloneBut.end());
            };
            const bool broken = (!rule.needs.empty() && !given(rule.needs, rule.words)) ||
                                (!rule.excludes.empty() && given(rule.excludes, rule.words)) ||
                                (rule.alone && std::any_of(read.begin(), read.end(), besides));
            if (broken) {
                // The message quotes this occurrence as typed and the rule's expected text.
                FailArgument(argument.given.argument, rule.expected);
            }
        }
    }
}

void FailArgument(std::string_view argument, const char* expected) {
    // expected is translated here, so callers pass untranslated text. A text built by Expected has
    // no catalogue entry and comes back unchanged from gettext.
    throw Error(Substitute(Tr("{1}: expected {2}"), {argument, Tr(expected)}));
}

void FailAlone(std::string_view argument) {
    // N_ marks "alone" for xgettext; FailArgument translates it.
    FailArgument(argument, N_("alone"));
}

std::string Expected(const OptionDescription& description) {
    const std::string name = LongName(description);
    // Gives "--name=VALUE", "--name[=VALUE]", or for words "--name=a, b or c".
    if (description.words.empty()) {
        return name + ValueShown(description, std::string(description.value));
    }
    return name + "=" +
           Alternatives(
               std::vector<std::string>(description.words.begin(), description.words.end()));
}

std::string OptionsHelp(std::span<const OptionDescription> descriptions) {
    const bool shortOnes = std::any_of(
        descriptions.begin(), descriptions.end(),
        [](const OptionDescription& description) { return description.shortName != 0; });
    std::size_t column = 0;
    for (const OptionDescription& description : descriptions) {
        // The column is two blanks of indent, the widest heading, and two blanks of gap. A heading
        // "-o, --output=FILE" of 17 characters gives 21, so resize only pads.
        column = std::max(column, 2 + Shown(description, shortOnes).size() + 2);
    }
    std::string text;
    for (const OptionDescription& description : descriptions) {
        std::string line = "  " + Shown(description, shortOnes);
        line.resize(column, ' ');
        text += line;
        // The help is translated first; each of its line ends is followed by blanks up to the
        // column, so continuation lines sit under the first.
        for (const char c : std::string_view(Tr(description.help))) {
            text += c;
            if (c == '\n') {
                text.append(column, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

std::string ManualText(std::string_view text) {
    // A paragraph's lines joined. Chinese has no blank between words nor beside its
    // punctuation: a break there joins without one, leaving troff a place to break the
    // line again (\:).
    std::string roff;
    std::string paragraph;
    char32_t last = 0;
    for (const std::string_view line : Lines(text)) {
        if (line.empty()) {
            // A blank line ends the paragraph and starts another with .IP.
            roff += paragraph + "\n.IP\n";
            paragraph.clear();
            continue;
        }
        if (!paragraph.empty()) {
            const char32_t first = FirstCharacter(line);
            // last comes from the raw line, before Roff adds any escapes at its end.
            const bool joined = (IsChinese(last) && IsChinese(first)) ||
                                IsChinesePunctuation(last) || IsChinesePunctuation(first);
            paragraph += joined ? "\\:" : " ";
        }
        paragraph += Roff(line);
        last = LastCharacter(line);
    }
    return roff + paragraph;
}

std::string OptionsManual(std::span<const OptionDescription> descriptions) {
    std::string roff;
    for (const OptionDescription& description : descriptions) {
        roff += ".TP\n";
        if (description.shortName != 0) {
            roff += "\\fB\\-" + std::string(1, description.shortName) + "\\fR, ";
        }
        roff += "\\fB\\-\\-" + Roff(description.name) + "\\fR";
        if (description.TakesValue()) {
            roff += ValueShown(description, "\\fI" + std::string(description.value) + "\\fR");
        }
        roff += '\n';
        // When the manual text is empty, the short help is used, and either one is translated.
        const char* manual = *description.manual != '\0' ? description.manual : description.help;
        roff += ManualText(Tr(manual)) + '\n';
    }
    return roff;
}

} // namespace gbcode::cli
