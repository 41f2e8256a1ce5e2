#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace gbcode {

// The one place where text crosses between Qt (UTF-16) and the byte strings of the
// conversion core (code page 936, the Windows superset of GB2312).
class Cp936 {
public:
    // Every character CP936 cannot hold becomes "?", one per character: a character
    // beyond the BMP is one, and so is a lone surrogate.
    static std::string Encode(QStringView text);
    // Byte sequences that are no CP936 character show as U+FFFD.
    static QString Decode(std::string_view bytes);
};

} // namespace gbcode
