#include "ui/look/FlatButton.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using gbcode::FlatButton;

// The flat button's look in its three states and its click rules.
class TestFlatButton : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    FlatButton* button_ = nullptr;

    QImage Look() const { return button_->grab().toImage(); }
    QRgb Background() const { return window_->palette().color(QPalette::Window).rgb(); }
    QRgb Light() const { return button_->palette().color(QPalette::Light).rgb(); }
    QRgb Dark() const { return button_->palette().color(QPalette::Dark).rgb(); }
    QPoint Centre() const { return button_->rect().center(); }

    // The caption's pixels: the bounding box of everything not background.
    QRect Caption(const QImage& look) const {
        QRect box;
        for (int y = 1; y < look.height() - 1; ++y) {
            for (int x = 1; x < look.width() - 1; ++x) {
                if (look.pixel(x, y) != Background()) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        window_->setAutoFillBackground(true);
        button_ = new FlatButton(QStringLiteral("我要离开"), window_.get());
        button_->setGeometry(50, 30, 87, 25);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::mouseMove(window_.get(), QPoint(5, 5));
    }
    void cleanup() { window_.reset(); }

    void AtRestOnlyTheCaption() {
        const QImage look = Look();
        for (int x = 0; x < look.width(); ++x) {
            QCOMPARE(look.pixel(x, 0), Background());
            QCOMPARE(look.pixel(x, look.height() - 1), Background());
        }
        for (int y = 0; y < look.height(); ++y) {
            QCOMPARE(look.pixel(0, y), Background());
            QCOMPARE(look.pixel(look.width() - 1, y), Background());
        }
        const QRect caption = Caption(look);
        QVERIFY(!caption.isEmpty());
        // Centred, give or take a pixel of the glyphs' own margins.
        QVERIFY(qAbs(caption.center().x() - look.rect().center().x()) <= 2);
        QVERIFY(qAbs(caption.center().y() - look.rect().center().y()) <= 2);
    }

    void HoverDrawsARaisedEdge() {
        const QRect atRest = Caption(Look());
        QTest::mouseMove(button_, Centre());
        QTRY_VERIFY(button_->IsHovered());
        const QImage look = Look();
        QCOMPARE(look.pixel(5, 0), Light());
        QCOMPARE(look.pixel(0, 5), Light());
        QCOMPARE(look.pixel(5, look.height() - 1), Dark());
        QCOMPARE(look.pixel(look.width() - 1, 5), Dark());
        // One pixel thin.
        QCOMPARE(look.pixel(5, 1), Background());
        QCOMPARE(Caption(look), atRest);
    }

    void HeldDrawsASunkenEdgeAndShiftsTheCaption() {
        const QRect atRest = Caption(Look());
        QTest::mouseMove(button_, Centre());
        QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
        const QImage look = Look();
        QCOMPARE(look.pixel(5, 0), Dark());
        QCOMPARE(look.pixel(0, 5), Dark());
        QCOMPARE(look.pixel(5, look.height() - 1), Light());
        QCOMPARE(look.pixel(look.width() - 1, 5), Light());
        QCOMPARE(look.pixel(5, 1), Background());
        QCOMPARE(Caption(look), atRest.translated(1, 1));
        QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
    }

    void ClickOnReleaseInside() {
        QSignalSpy clicks(button_, &FlatButton::clicked);
        QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
        QCOMPARE(clicks.count(), 1);
    }

    void ReleaseOutsideCancels() {
        QSignalSpy clicks(button_, &FlatButton::clicked);
        QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
        QTest::mouseMove(button_, QPoint(-20, -20));
        // Dragged off while held: no longer drawn pressed.
        QVERIFY(!button_->isDown());
        QCOMPARE(Look().pixel(5, 0), Background());
        QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(clicks.count(), 0);
    }

    void OnlyTheLeftButtonClicks() {
        QSignalSpy clicks(button_, &FlatButton::clicked);
        QTest::mouseClick(button_, Qt::RightButton, {}, Centre());
        QTest::mouseClick(button_, Qt::MiddleButton, {}, Centre());
        QCOMPARE(clicks.count(), 0);
    }

    void DoubleClickIsTwoClicks() {
        QSignalSpy clicks(button_, &FlatButton::clicked);
        // What the window system delivers: press, release, double-click, release.
        QTest::mouseClick(button_, Qt::LeftButton, {}, Centre());
        QTest::mouseDClick(button_, Qt::LeftButton, {}, Centre());
        QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
        QCOMPARE(clicks.count(), 2);
    }

    void NeverTakesTheFocus() {
        QCOMPARE(button_->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(button_, Qt::LeftButton, {}, Centre());
        QVERIFY(!button_->hasFocus());
        QVERIFY(button_->shortcut().isEmpty());
    }
};

QTEST_MAIN(TestFlatButton)
#include "test_flat_button.moc"
