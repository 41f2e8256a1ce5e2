#include "app/QtMessageBoxes.h"

#include "ui/text/QStringCp936.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>

namespace gbcode {

namespace {

// The characters kept at each end of a text too long to lay out at once. A box lays out
// some thousand characters in 30 ms, but the longest field text in some 200 ms.
constexpr qsizetype kKeptAtEachEnd = 120;

// The text's first and last characters with "…" between. CP936 text holds no surrogate
// pair to split.
QString ShortenedText(const QString& text) {
    if (text.size() <= 2 * kKeptAtEachEnd + 1) {
        return text;
    }
    return text.left(kKeptAtEachEnd) + QChar(u'…') + text.right(kKeptAtEachEnd);
}

} // namespace

QString QtMessageBoxes::DisplayText(std::string_view text) {
    const QString decoded = QStringCp936::Decode(text);
    QString lines;
    lines.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            const QChar pair = c == QLatin1Char('\n') ? QLatin1Char('\r') : QLatin1Char('\n');
            if (i + 1 < decoded.size() && decoded[i + 1] == pair) {
                ++i;
            }
            lines.append(QLatin1Char('\n'));
        } else {
            lines.append(c);
        }
    }
    return ShortenedText(lines);
}

QString QtMessageBoxes::CopiedText(const QString& caption, const QString& text) {
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + QLatin1Char('\n') + rule + text + QLatin1Char('\n') + rule +
           QStringLiteral("OK\n") + rule;
}

void QtMessageBoxes::Show(const QString& caption, std::string_view text, Icon icon) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::Critical,
                    caption, DisplayText(text), QMessageBox::Ok, active);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const QShortcut copy(QKeySequence::Copy, &box, [&box] {
        QGuiApplication::clipboard()->setText(CopiedText(box.windowTitle(), box.text()));
    });
    box.exec();
    if (active) {
        active->activateWindow();
    }
}

} // namespace gbcode
