#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The one place where text crosses between Qt (UTF-16) and the byte strings of the
// conversion core (code page 936).
namespace gbcode::QStringCp936 {

// Every character code page 936 cannot hold becomes "?", one per character: a
// character beyond the BMP is one, and so is a lone surrogate.
std::string Encode(QStringView text);
// Byte sequences that are no character show as U+FFFD.
QString Decode(std::string_view bytes);

} // namespace gbcode::QStringCp936
