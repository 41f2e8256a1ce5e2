#include "ui/look/WindowFont.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QString>
#include <QStringList>

// Resources of a static library are registered by hand; the macro must be used outside
// any namespace.
static void RegisterWindowFontResource() {
    Q_INIT_RESOURCE(WindowFont);
}

namespace gbcode {

namespace {

// The built-in subset, registered once; its family, or nothing when Qt refuses it (the
// installed AR PL UMing CN is then the window's font). The resource is stored
// uncompressed, so it is handed over as raw data: Qt and FreeType read the font where
// it lies in the program, and the kernel reads in only the pages FreeType touches.
QString BuiltInFontFamily() {
    static const QString family = [] {
        RegisterWindowFontResource();
        const QResource font(QStringLiteral(":/gbcode/WindowFont.ttf"));
        if (!font.isValid() || font.compressionAlgorithm() != QResource::NoCompression) {
            return QString();
        }
        const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())));
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

} // namespace

QFont WindowFont() {
    QFont font;
    QStringList families{QStringLiteral("宋体"),
                         QStringLiteral("SimSun"),
                         QStringLiteral("NSimSun"),
                         QStringLiteral("AR PL UMing CN"),
                         QStringLiteral("AR PL SungtiL GB"),
                         QStringLiteral("AR PL New Sung"),
                         QStringLiteral("Noto Serif CJK SC"),
                         QStringLiteral("Source Han Serif SC"),
                         QStringLiteral("WenQuanYi Bitmap Song")};
    if (const QString builtIn = BuiltInFontFamily(); !builtIn.isEmpty()) {
        families.insert(families.indexOf(QStringLiteral("AR PL UMing CN")), builtIn);
    }
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(12);
    return font;
}

} // namespace gbcode
