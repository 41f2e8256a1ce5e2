// The yardstick for gbcode's start-up: a plain Qt window of the same size that quits
// as soon as it has been painted once.
#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QApplication::quit); }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setFixedSize(237, 211);
    window.show();
    return app.exec();
}
