#pragma once

#include "cli/TextPlace.h"
#include "core/Cp936.h"
#include "core/Utf8.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The text of a C or C++ source: the characters of its string and character literals,
// which are what a program shows; its code, comments and #include paths are not text.
namespace gbcode::font {

// Follows a source character by character, as its translation phases 1-3 see it:
// backslash-newline joins lines (but in raw strings), comments are skipped (those inside
// a directive's line too, which they leave a directive), and so are the header names of
// #include, #include_next and #import. Each character of a literal
// is handed to take(char32_t, const cli::Place&) with its place, those written as
// escapes too:
// - \u and \U name a character;
// - in wide literals (L, u, U), \x and octal escapes name a code unit, a character;
// - in narrow and u8 literals they name bytes: a run of escaped bytes of 0x80 and above
//   is read as UTF-8 when it is valid UTF-8, else as GB2312 when it is pairs of GB2312
//   characters, as firmware sources write the bytes of a text they keep in ASCII; any
//   other run is data, not text, and is left out. A run goes on across adjacent narrow
//   string literals, with blanks and comments between, since the compiler joins them
//   before their bytes are read: "\xb0" "\xa1" is one character.
// Escapes of ASCII (\n, \x41) are ASCII, and are not handed on. A literal that a line
// end cuts (a lone ' in a comment of a preprocessor line, say) ends there.
template <typename Take> class SourceLiterals {
public:
    explicit SourceLiterals(Take take) : take_(std::move(take)) {}

    // The next character of the source, which starts at place.
    void Pass(char32_t c, const cli::Place& place) {
        if (state_ == State::kRaw || state_ == State::kRawDelimiter) {
            Step(c, place);
            return;
        }
        // Backslash-newline, with a "\r" between them or not, joins two lines.
        if (held_ != 0) {
            if (c == '\r' && held_ == 1) {
                held_ = 2;
                return;
            }
            const int held = held_;
            held_ = 0;
            if (c == '\n') {
                return;
            }
            Step('\\', heldPlace_);
            if (held == 2) {
                Step('\r', heldPlace_);
            }
        }
        if (c == '\\') {
            held_ = 1;
            heldPlace_ = place;
            return;
        }
        Step(c, place);
    }

    // At the end of the source: a last run of escaped bytes is read.
    void End() { FlushBytes(); }

private:
    enum class State {
        kCode,
        kSlash,
        kLineComment,
        kBlockComment,
        kBlockStar,
        kDirective,
        kHeaderName,
        kAngleHeader,
        kQuotedHeader,
        kLiteral,
        kEscape,
        kHex,
        kOctal,
        kUniversal,
        kRawDelimiter,
        kRaw,
    };
    // How a literal's \x and octal escapes are read.
    enum class Units { kBytes, kCharacters };

    static constexpr std::size_t kTokenCapacity = 4;
    // The standard's longest raw-string delimiter.
    static constexpr std::size_t kDelimiterCapacity = 16;
    // A run of escaped bytes read at a time: a long one is binary data.
    static constexpr std::size_t kBytesCapacity = 4096;

    static bool IsIdentifier(char32_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c >= 0x80;
    }
    static int HexValue(char32_t c) {
        if (c >= '0' && c <= '9') {
            return static_cast<int>(c - '0');
        }
        if (c >= 'a' && c <= 'f') {
            return static_cast<int>(c - 'a' + 10);
        }
        if (c >= 'A' && c <= 'F') {
            return static_cast<int>(c - 'A' + 10);
        }
        return -1;
    }

    std::string_view Token() const { return {token_.data(), tokenLength_}; }
    void EndToken() {
        tokenLength_ = 0;
        tokenLong_ = false;
        number_ = false;
    }

    void Step(char32_t c, const cli::Place& place) {
        switch (state_) {
        case State::kCode:
            Code(c);
            return;
        case State::kSlash:
            if (c == '*') {
                state_ = State::kBlockComment;
                return;
            }
            // A line comment runs to the line's end, which ends a directive too.
            resume_ = State::kCode;
            if (c == '/') {
                state_ = State::kLineComment;
            } else {
                // A '/' of code, which ends a run of bytes as any code does.
                FlushBytes();
                state_ = State::kCode;
                Code(c);
            }
            return;
        case State::kLineComment:
            if (c == '\n') {
                state_ = State::kCode;
                lineStart_ = true;
            }
            return;
        case State::kBlockComment:
            if (c == '*') {
                state_ = State::kBlockStar;
            }
            return;
        case State::kBlockStar:
            if (c == '/') {
                // A comment is a blank, inside a directive's line too.
                state_ = resume_;
                resume_ = State::kCode;
                Step(' ', place);
            } else {
                state_ = c == '*' ? State::kBlockStar : State::kBlockComment;
            }
            return;
        case State::kDirective:
            Directive(c);
            return;
        case State::kHeaderName:
            if (c == '<') {
                state_ = State::kAngleHeader;
            } else if (c == '"') {
                state_ = State::kQuotedHeader;
            } else if (c == '/') {
                resume_ = State::kHeaderName;
                state_ = State::kSlash;
            } else if (c != ' ' && c != '\t') {
                // A macro that names the header: code.
                state_ = State::kCode;
                Code(c);
            }
            return;
        case State::kAngleHeader:
        case State::kQuotedHeader:
            if (c == '\n') {
                state_ = State::kCode;
                lineStart_ = true;
            } else if (c == (state_ == State::kAngleHeader ? U'>' : U'"')) {
                state_ = State::kCode;
            }
            return;
        case State::kLiteral:
            Literal(c, place);
            return;
        case State::kEscape:
            Escape(c);
            return;
        case State::kHex:
            if (const int digit = HexValue(c); digit >= 0) {
                // Saturated: a value beyond any code point is no character.
                value_ = value_ > 0x10FFFF ? value_ : value_ * 16 + static_cast<char32_t>(digit);
                return;
            }
            Escaped();
            state_ = State::kLiteral;
            Literal(c, place);
            return;
        case State::kOctal:
            if (c >= '0' && c <= '7') {
                value_ = value_ * 8 + (c - '0');
                if (++digits_ == 3) {
                    Escaped();
                    state_ = State::kLiteral;
                }
                return;
            }
            Escaped();
            state_ = State::kLiteral;
            Literal(c, place);
            return;
        case State::kUniversal:
            if (const int digit = HexValue(c); digit >= 0) {
                value_ = value_ * 16 + static_cast<char32_t>(digit);
                if (--digits_ == 0) {
                    FlushBytes();
                    Character(value_, escapePlace_);
                    state_ = State::kLiteral;
                }
                return;
            }
            // Too few digits: no character.
            state_ = State::kLiteral;
            Literal(c, place);
            return;
        case State::kRawDelimiter:
            if (c == '(') {
                state_ = State::kRaw;
                closing_ = 0;
            } else if (delimiterLength_ == kDelimiterCapacity || c == ')' || c == '\\' ||
                       c == ' ' || c == '\t' || c == '\n' || c == '"') {
                // Not a raw string after all: read on as code.
                state_ = State::kCode;
                Code(c);
            } else {
                delimiter_[delimiterLength_++] = static_cast<char>(c);
            }
            return;
        case State::kRaw:
            Raw(c, place);
            return;
        }
    }

    void Code(char32_t c) {
        if (c == '\'' && number_) {
            return; // a digit separator, as in 1'000
        }
        if (c == '"' || c == '\'') {
            Open(c);
            return;
        }
        if (IsIdentifier(c)) {
            if (tokenLength_ == 0 && !tokenLong_) {
                number_ = c >= '0' && c <= '9';
            }
            if (tokenLength_ < kTokenCapacity && c < 0x80) {
                token_[tokenLength_++] = static_cast<char>(c);
            } else {
                tokenLong_ = true;
            }
            lineStart_ = false;
            return;
        }
        if (number_ && c == '.') {
            return;
        }
        const bool blank =
            c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n';
        // Blanks and comments may come between literals that join; a token, or a '/'
        // that is none, may not.
        if ((!blank && c != '/') || tokenLength_ > 0 || tokenLong_) {
            FlushBytes();
        }
        EndToken();
        if (c == '\n') {
            lineStart_ = true;
        } else if (c == '/') {
            state_ = State::kSlash;
        } else if (c == '#' && lineStart_) {
            state_ = State::kDirective;
            lineStart_ = false;
        } else if (!blank) {
            lineStart_ = false;
        }
    }

    // A quote in code: a literal, its prefix the token before it, if that is one.
    void Open(char32_t quote) {
        const std::string_view token = tokenLong_ ? std::string_view("-") : Token();
        const auto isPrefix = [](std::string_view p) {
            return p.empty() || p == "u8" || p == "u" || p == "U" || p == "L";
        };
        const bool raw =
            quote == '"' && token.ends_with('R') && isPrefix(token.substr(0, token.size() - 1));
        const std::string_view prefix = raw               ? token.substr(0, token.size() - 1)
                                        : isPrefix(token) ? token
                                                          : "";
        EndToken();
        lineStart_ = false;
        units_ =
            prefix == "u" || prefix == "U" || prefix == "L" ? Units::kCharacters : Units::kBytes;
        // Only narrow strings right after another join it; a raw one's bytes are its text.
        if (raw || quote != '"' || units_ == Units::kCharacters || prefix != token) {
            FlushBytes();
        }
        if (raw) {
            state_ = State::kRawDelimiter;
            delimiterLength_ = 0;
            return;
        }
        quote_ = quote;
        state_ = State::kLiteral;
    }

    // The name of a directive, as far as it is letters: the header names of three
    // directives are no text.
    void Directive(char32_t c) {
        if ((c >= 'a' && c <= 'z') || c == '_') {
            directive_ = directive_ * 31 + c;
            return;
        }
        if (directive_ == 0 && (c == ' ' || c == '\t')) {
            return;
        }
        if (c == '/') {
            resume_ = State::kDirective;
            state_ = State::kSlash;
            return;
        }
        const bool header = directive_ == Hash("include") || directive_ == Hash("include_next") ||
                            directive_ == Hash("import");
        directive_ = 0;
        state_ = header ? State::kHeaderName : State::kCode;
        Step(c, {});
    }
    static constexpr std::uint64_t Hash(std::string_view name) {
        std::uint64_t hash = 0;
        for (const char c : name) {
            hash = hash * 31 + static_cast<unsigned char>(c);
        }
        return hash;
    }

    void Literal(char32_t c, const cli::Place& place) {
        if (c == quote_) {
            // A string's bytes may go on in the next.
            if (quote_ == '\'') {
                FlushBytes();
            }
            state_ = State::kCode;
        } else if (c == '\\') {
            state_ = State::kEscape;
            escapePlace_ = place;
        } else if (c == '\n') {
            FlushBytes();
            state_ = State::kCode;
            lineStart_ = true;
        } else {
            FlushBytes();
            Character(c, place);
        }
    }

    void Escape(char32_t c) {
        value_ = 0;
        if (c == 'x') {
            state_ = State::kHex;
        } else if (c >= '0' && c <= '7') {
            value_ = c - '0';
            digits_ = 1;
            state_ = State::kOctal;
        } else if (c == 'u' || c == 'U') {
            digits_ = c == 'u' ? 4 : 8;
            state_ = State::kUniversal;
        } else {
            // \n, \", \\ and the like: ASCII.
            FlushBytes();
            state_ = State::kLiteral;
        }
    }

    // The value of a \x or octal escape just read.
    void Escaped() {
        if (units_ == Units::kCharacters) {
            FlushBytes();
            Character(value_, escapePlace_);
        } else if (value_ >= 0x80 && value_ <= 0xFF) {
            if (bytes_.size() == kBytesCapacity) {
                FlushBytes();
            }
            bytes_.push_back(static_cast<char>(value_));
            bytePlaces_.push_back(escapePlace_);
        } else {
            FlushBytes();
        }
    }

    void FlushBytes() {
        if (bytes_.empty()) {
            return;
        }
        const std::string_view bytes(bytes_.data(), bytes_.size());
        if (Utf8::ValidLength(bytes) == bytes.size()) {
            for (std::size_t i = 0; i < bytes.size();) {
                const Utf8::Decoded decoded = Utf8::DecodeNext(bytes.substr(i));
                Character(decoded.codePoint, bytePlaces_[i]);
                i += static_cast<std::size_t>(decoded.length);
            }
        } else if (IsGb2312Text(bytes)) {
            for (std::size_t i = 0; i < bytes.size(); i += 2) {
                Character(Cp936::Gb2312Character(static_cast<unsigned char>(bytes[i]),
                                                 static_cast<unsigned char>(bytes[i + 1])),
                          bytePlaces_[i]);
            }
        }
        bytes_.clear();
        bytePlaces_.clear();
    }
    static bool IsGb2312Text(std::string_view bytes) {
        if (bytes.size() % 2 != 0) {
            return false;
        }
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            if (Cp936::Gb2312Character(static_cast<unsigned char>(bytes[i]),
                                       static_cast<unsigned char>(bytes[i + 1])) == 0) {
                return false;
            }
        }
        return true;
    }

    void Raw(char32_t c, const cli::Place& place) {
        // closing_: how much of )DELIMITER" is seen; the delimiter holds no ')'.
        if (closing_ > 0 && closing_ - 1 == delimiterLength_ && c == '"') {
            state_ = State::kCode;
            return;
        }
        if (closing_ > 0 && closing_ - 1 < delimiterLength_ &&
            c == static_cast<unsigned char>(delimiter_[closing_ - 1])) {
            ++closing_;
        } else {
            closing_ = c == ')' ? 1 : 0;
        }
        Character(c, place);
    }

    void Character(char32_t c, const cli::Place& place) {
        if (c >= 0x80 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
            take_(c, place);
        }
    }

    Take take_;
    State state_ = State::kCode;
    // Where a block comment returns to: a directive's line, or code.
    State resume_ = State::kCode;
    // A backslash held until the character after it shows whether it joins lines: 1,
    // or 2 when a "\r" followed it.
    int held_ = 0;
    cli::Place heldPlace_;
    // Only blanks so far on the line: a '#' starts a directive.
    bool lineStart_ = true;
    // The token of code before a quote, for its prefix; long ones are no prefix.
    std::array<char, kTokenCapacity> token_{};
    std::size_t tokenLength_ = 0;
    bool tokenLong_ = false;
    bool number_ = false;
    std::uint64_t directive_ = 0;
    char32_t quote_ = '"';
    Units units_ = Units::kBytes;
    char32_t value_ = 0;
    int digits_ = 0;
    cli::Place escapePlace_;
    std::vector<char> bytes_;
    std::vector<cli::Place> bytePlaces_;
    std::array<char, kDelimiterCapacity> delimiter_{};
    std::size_t delimiterLength_ = 0;
    std::size_t closing_ = 0;
};

} // namespace gbcode::font
