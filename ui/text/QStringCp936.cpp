#include "ui/text/QStringCp936.h"

#include "core/Cp936.h"

namespace gbcode::QStringCp936 {

// Both write into room for the longest result and cut it to length after: appending
// unit by unit takes two to three times as long.
std::string Encode(QStringView text) {
    // At most two bytes a UTF-16 unit.
    std::string bytes(2 * static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A character beyond the BMP is one "?"; a lone surrogate has no bytes of its own.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            *out++ = '?';
            continue;
        }
        const int code = Cp936::BytesOf(unit);
        if (code < 0) {
            *out++ = '?';
        } else if (code > 0xFF) {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        } else {
            *out++ = static_cast<char>(code);
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

QString Decode(std::string_view bytes) {
    // At most one UTF-16 unit a byte: code page 936 has only BMP characters.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size();) {
        *out++ = QChar(static_cast<char16_t>(Cp936::DecodeNext(bytes, i)));
    }
    text.resize(out - text.data());
    return text;
}

} // namespace gbcode::QStringCp936
