#include "app/ShellText.h"

#include <QList>

namespace gbcode {

QString ApplicationTitle(const QString& programFile) {
    QString name = programFile.mid(programFile.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    // The first character whole, also one beyond the BMP.
    const qsizetype first = QChar::requiresSurrogates(name.toUcs4().front()) ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

// A trail byte of a two-byte character is 0x40 or above, above "." as its first byte is,
// so the last byte alone decides.
std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

QString AboutCaption() {
    return QStringLiteral("您好");
}

std::string AboutText() {
    // 欢迎您下载使用本程序,有空请协助免费传播,谢谢!
    // 发行: gbcode 项目
    // 作者: gbcode 项目的开发者们
    // 联系: GBCODE_CONTACT_EMAIL, the project's address (ASCII)
    return "\xBB\xB6\xD3\xAD\xC4\xFA\xCF\xC2\xD4\xD8\xCA\xB9\xD3\xC3\xB1\xBE\xB3\xCC\xD0\xF2,"
           "\xD3\xD0\xBF\xD5\xC7\xEB\xD0\xAD\xD6\xFA\xC3\xE2\xB7\xD1\xB4\xAB\xB2\xA5,"
           "\xD0\xBB\xD0\xBB!"
           "\n\r"
           "\xB7\xA2\xD0\xD0: gbcode \xCF\xEE\xC4\xBF"
           "\n\r"
           "\xD7\xF7\xD5\xDF: gbcode \xCF\xEE\xC4\xBF\xB5\xC4\xBF\xAA\xB7\xA2\xD5\xDF\xC3\xC7"
           "\n\r"
           "\xC1\xAA\xCF\xB5: " GBCODE_CONTACT_EMAIL;
}

} // namespace gbcode
