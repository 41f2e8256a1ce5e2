// The window as built: its title, frame, controls, font and lists.
#include "core/CodeTable.h"
#include "tests/ui/FormFixture.h"
#include "ui/look/FlatButton.h"
#include "ui/look/WindowFont.h"
#include "ui/text/QStringCp936.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include <string>

using gbcode::TForm1;

class TestUnit1Window : public QObject, gbcode::FormFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // ----- the window as built

    void InitialState() {
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
        QCOMPARE(Edit(form_->ComboBox1).text(), QString());
        QCOMPARE(Edit(form_->ComboBox2).text(), QString());
        QCOMPARE(form_->Edit2->text(), QString());
        QCOMPARE(form_->CodeEntry(), -1);
        QCOMPARE(form_->ComboBox1->currentIndex(), -1);
        QCOMPARE(form_->ComboBox2->currentIndex(), -1);
        QVERIFY(form_->ListBox1->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(form_->ComboBox1->hasFocus());
        QCOMPARE(shell_->runs + shell_->nestedRuns, 0);
    }

    // The window keeps its size: the frame (e2e frame_hints) offers no resizing, and a
    // resize asked of it is refused.
    void Window() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("常用汉字/区位码/内码 自动转换"));
        QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form_->size(), QSize(237, 211));
        form_->resize(400, 300);
        QCOMPARE(form_->size(), QSize(237, 211));
    }

    // The window and its captions are drawn in the face colour of a button, as the
    // desktop's dialogs are, also where the desktop's window colour is another.
    void FaceColour() {
        const QPalette desktop = QApplication::palette();
        QPalette other = desktop;
        other.setColor(QPalette::Window, Qt::white);
        other.setColor(QPalette::Button, QColor(212, 208, 200));
        QApplication::setPalette(other);
        TForm1 form(*shell_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shown = form.grab().toImage();
        QApplication::setPalette(desktop);
        // Between the list and the fields, and in Label1 beyond its caption.
        QCOMPARE(shown.pixelColor(140, 100), QColor(212, 208, 200));
        QCOMPARE(shown.pixelColor(192, 10), QColor(212, 208, 200));
    }

    void CentredOnThePrimaryScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = form_->frameGeometry();
        QCOMPARE(frame.x(), screen.x() + (screen.width() - frame.width()) / 2);
        QCOMPARE(frame.y(), screen.y() + (screen.height() - frame.height()) / 2);
    }

    void ControlsInCreationOrder() {
        QStringList names;
        for (QObject* child : form_->children()) {
            if (child->isWidgetType()) {
                names << child->objectName();
            }
        }
        QCOMPARE(names, (QStringList{"Label1", "Label2", "Label3", "SpeedButton1", "SpeedButton2",
                                     "ComboBox2", "ComboBox1", "ListBox1", "Edit2"}));
    }

    void Controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("Label1") << "Label1" << QRect(144, 8, 50, 13) << "区位码";
        QTest::newRow("Label2") << "Label2" << QRect(144, 56, 50, 13) << "常用汉字";
        QTest::newRow("Label3") << "Label3" << QRect(144, 104, 50, 13) << "内码";
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(144, 151, 87, 25) << "我要离开";
        QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(144, 176, 87, 25) << "关于";
        QTest::newRow("ComboBox2") << "ComboBox2" << QRect(144, 72, 85, 20) << "";
        QTest::newRow("ComboBox1") << "ComboBox1" << QRect(144, 24, 85, 20) << "";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 8, 129, 193) << "";
        QTest::newRow("Edit2") << "Edit2" << QRect(144, 120, 85, 20) << "";
        // clang-format on
    }
    void Controls() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        auto* control = form_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), place);
        QCOMPARE(control->font(), form_->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), caption);
        } else if (auto* button = qobject_cast<gbcode::FlatButton*>(control)) {
            QCOMPARE(button->text(), caption);
        }
    }

    // A click on a caption or a button leaves the keyboard focus in the field it was in.
    void CaptionsAndButtonsTakeNoFocus() {
        Focus(form_->Edit2);
        for (QWidget* control : QList<QWidget*>{form_->Label1, form_->Label2, form_->Label3,
                                                form_->SpeedButton1, form_->SpeedButton2}) {
            QTest::mouseClick(control, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), form_->Edit2);
        }
    }

    void Font() {
        const QFontInfo font(form_->font());
        QCOMPARE(font.pixelSize(), 12);
        QVERIFY(!font.bold());
        QVERIFY(!font.italic());
        const QStringList families = gbcode::WindowFont().families();
        QVERIFY2(families.contains(font.family()), qPrintable(font.family()));
        qInfo("window font: %s", qPrintable(font.family()));
    }

    // The lists show the core's tables in their order.
    void ItemLists() {
        const gbcode::CodeTable& table = gbcode::CodeTable::Builtin();
        QCOMPARE(form_->ComboBox1->count(), 6721);
        QCOMPARE(form_->ComboBox2->count(), 6721);
        QCOMPARE(form_->ComboBox1->itemText(0), QStringLiteral("1601"));
        QCOMPARE(form_->ComboBox1->itemText(6720), QStringLiteral("8794"));
        QCOMPARE(form_->ComboBox2->itemText(1), QStringLiteral("阿"));
        QCOMPARE(form_->ComboBox2->itemText(6720), QStringLiteral("齄"));
        for (const int i : {0, 1000, 6720}) {
            QCOMPARE(gbcode::QStringCp936::Encode(form_->ComboBox2->itemText(i)),
                     std::string(table.CharacterAt(i)));
        }
        QCOMPARE(form_->ListBox1->model()->rowCount(), 4539);
        QCOMPARE(form_->ListBox1->model()->index(1, 0).data().toString(),
                 QStringLiteral("啊        1601"));
    }

    // The lists show their rows in the font's own height, the reference list without a
    // horizontal scroll bar, the open drop-down lists eight rows at a time.
    void ListsShowRowsInTheFontsOwnHeight() {
        const int height = QFontMetrics(form_->font()).height();
        QCOMPARE(form_->ListBox1->visualRect(form_->ListBox1->model()->index(0, 0)).height(),
                 height);
        QVERIFY(!form_->ListBox1->horizontalScrollBar()->isVisible());
        for (QComboBox* box : {form_->ComboBox1, form_->ComboBox2}) {
            box->showPopup();
            QTRY_VERIFY(box->view()->isVisible());
            QAbstractItemView& list = *box->view();
            QCOMPARE(list.visualRect(box->model()->index(0, 0)).height(), height);
            QCOMPARE(list.indexAt(QPoint(1, 7 * height + 1)).row(), 7);
            QCOMPARE(list.viewport()->height() / height, 8);
            box->hidePopup();
        }
    }

    // A click on a second row of the reference list selects that row alone.
    void ReferenceListSelectsOneRow() {
        QListView& list = *form_->ListBox1;
        const auto click = [&list](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                              list.visualRect(list.model()->index(row, 0)).center());
        };
        click(1, {});
        click(3, Qt::ControlModifier);
        click(5, Qt::ShiftModifier);
        QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list.selectionModel()->selectedRows().front().row(), 5);
    }
};

QTEST_MAIN(TestUnit1Window)
#include "test_unit1_window.moc"
