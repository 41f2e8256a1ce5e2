#include "ui/Cp936.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbcode {

namespace {

constexpr const char* kCodePage = "windows-936";

// An encoder keeps its error flag once set, so each character that needs checking gets
// a fresh one.
bool EncodeOne(QStringView character, QByteArray& out) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(character);
    if (encoder.hasError()) {
        return false;
    }
    out.append(bytes);
    return true;
}

// The first byte of a two-byte character.
bool IsLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

} // namespace

std::string Cp936::Encode(QStringView text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        bytes.clear();
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            if (!EncodeOne(text.mid(i, length), bytes)) {
                bytes.append('?');
            }
            i += length;
        }
    }
    return bytes.toStdString();
}

QString Cp936::Decode(std::string_view bytes) {
    // The decoder keeps a lead byte that ends the text back, waiting for its trail byte,
    // even when told to keep no state.
    bool loneLead = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsLeadByte(bytes[i])) {
            loneLead = i + 1 == bytes.size();
            ++i;
        }
    }
    if (loneLead) {
        bytes.remove_suffix(1);
    }
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (loneLead) {
        text.append(QChar::ReplacementCharacter);
    }
    return text;
}

} // namespace gbcode
