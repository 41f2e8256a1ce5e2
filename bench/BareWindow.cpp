// The floor for gbcode's start-up: a bare Qt window of the same size that shows one line
// of Chinese text in the installed Song face, and ends on its first paint as gbcode does
// in the benchmark. Any window with Chinese text pays this much for finding, loading and
// shaping a CJK font.
#include "QuitOnFirstPaint.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("常用汉字/区位码/内码 自动转换"));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareWindow window;
    QFont song(QStringLiteral("AR PL UMing CN"));
    song.setPixelSize(12);
    window.setFont(song);
    window.setFixedSize(237, 211);
    window.installEventFilter(new gbcode::QuitOnFirstPaint(&window));
    window.show();
    return app.exec();
}
