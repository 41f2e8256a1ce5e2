#include "app/MessageBoxes.h"
#include "app/QtMessageBoxes.h"
#include "app/Shell.h"
#include "app/ShellText.h"
#include "ui/Unit1.h"
#include "ui/look/FlatButton.h"
#include "ui/text/QStringCp936.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using gbcode::MessageBoxes;
using gbcode::Shell;
using gbcode::TForm1;

namespace {

// Message boxes that only record what they were asked to show.
class RecordedBoxes : public MessageBoxes {
public:
    struct Box {
        QString caption;
        QByteArray text;
        Icon icon;
    };
    std::vector<Box> shown;

    void Show(const QString& caption, std::string_view text, Icon icon) override {
        shown.push_back(
            {caption, QByteArray(text.data(), static_cast<qsizetype>(text.size())), icon});
    }
};

// A thrown object that is no std::exception.
struct Oddity {};

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void Title_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("extension") << "CONVERT.EXE"
                                   << "Convert";
        QTest::newRow("cut at the first dot") << "MY.TOOL.EXE"
                                              << "My";
        QTest::newRow("directory") << "/usr/local/bin/CONVERT.EXE"
                                   << "Convert";
        QTest::newRow("dots in the directory") << "/opt/gb.code/GBCODE"
                                               << "Gbcode";
        QTest::newRow("first character kept") << "gbCode"
                                              << "gbcode";
        QTest::newRow("no extension") << "/work/build/app/gbcode"
                                      << "gbcode";
        QTest::newRow("one character") << "X.EXE"
                                       << "X";
        QTest::newRow("leading dot") << ".hidden"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("beyond ascii") << "ÄBÇ.exe"
                                      << "Äbç";
        QTest::newRow("chinese") << "/bin/区位码.EXE"
                                 << "区位码";
    }
    void Title() {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(gbcode::ApplicationTitle(file), title);
    }

    void ErrorText_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("conversion error") << QByteArray("'$G0' is not a valid integer value")
                                          << QByteArray("'$G0' is not a valid integer value.");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ends in a dot") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("ends in !") << QByteArray("Stop!") << QByteArray("Stop!");
        QTest::newRow("ends in )") << QByteArray("(x)") << QByteArray("(x)");
        QTest::newRow("ends in -, 0x2D") << QByteArray("a-") << QByteArray("a-");
        QTest::newRow("ends in /, 0x2F") << QByteArray("a/") << QByteArray("a/.");
        QTest::newRow("ends in a digit") << QByteArray("1") << QByteArray("1.");
        QTest::newRow("two-byte character") << QByteArray("\xB0\xA1") << QByteArray("\xB0\xA1.");
        QTest::newRow("two-byte, low trail byte")
            << QByteArray("\x81\x40") << QByteArray("\x81\x40.");
        QTest::newRow("ends in a blank") << QByteArray("a ") << QByteArray("a ");
    }
    void ErrorText() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(gbcode::ErrorBoxText(message.toStdString())), text);
    }

    void AboutBox() {
        RecordedBoxes boxes;
        Shell shell(boxes, QStringLiteral("Gbcode"));
        TForm1 form(shell);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("您好"));
        QCOMPARE(boxes.shown[0].icon, MessageBoxes::Icon::Information);
        // The text as a reader sees it, so that a wrong byte in the code's escapes shows;
        // lines parted by line feed, carriage return, and nothing after the last.
        QCOMPARE(gbcode::QStringCp936::Decode(boxes.shown[0].text.toStdString()),
                 QStringLiteral("欢迎您下载使用本程序,有空请协助免费传播,谢谢!\n\r"
                                "发行: gbcode 项目\n\r"
                                "作者: gbcode 项目的开发者们\n\r"
                                "联系: " GBCODE_CONTACT_EMAIL));
    }

    void ErrorBoxOnAnInvalidInternalCode() {
        RecordedBoxes boxes;
        Shell shell(boxes, QStringLiteral("Convert"));
        TForm1 form(shell);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(form.ComboBox1, '1');
        form.Edit2->setFocus();
        form.Edit2->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("g0a1"));
        QTest::keyClick(form.Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Convert"));
        QCOMPARE(boxes.shown[0].text, QByteArray("'$G0' is not a valid integer value."));
        QCOMPARE(boxes.shown[0].icon, MessageBoxes::Icon::Stop);
        // The fields keep what they held; the program goes on.
        QCOMPARE(form.Edit2->text(), QStringLiteral("G0A1"));
        QCOMPARE(form.CodeText(), std::string("1601"));
        QTest::keyClick(form.Edit2, Qt::Key_Backspace);
        QTest::keyClick(form.Edit2, '2');
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(boxes.shown[1].text, QByteArray("'$G0' is not a valid integer value."));
        form.Edit2->selectAll();
        QTest::keyClicks(form.Edit2, QStringLiteral("c3c3"));
        QCOMPARE(form.CodeText(), std::string("3535"));
        QCOMPARE(boxes.shown.size(), std::size_t{2});
    }

    void NoErrorCrossesTheGuard() {
        RecordedBoxes boxes;
        Shell shell(boxes, QStringLiteral("Gbcode"));
        bool after = false;
        shell.RunEvent([] { throw std::runtime_error("broken)"); });
        shell.RunEvent([] { throw Oddity{}; });
        shell.RunEvent([&after] { after = true; });
        QVERIFY(after);
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(boxes.shown[0].text, QByteArray("broken)"));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Gbcode"));
        QCOMPARE(boxes.shown[1].text, QByteArray());
    }

    // The exit button posts the request: the handler runs to its end, then the loop
    // stops with 0.
    void ExitButtonEndsTheLoop() {
        RecordedBoxes boxes;
        Shell shell(boxes, QStringLiteral("Gbcode"));
        TForm1 form(shell);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool handlerEnded = false;
        bool loopRanOn = false;
        QTimer::singleShot(0, &form, [&] {
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            handlerEnded = true;
            loopRanOn = form.isVisible();
        });
        QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(handlerEnded);
        QVERIFY(loopRanOn);
        QVERIFY(boxes.shown.empty());
    }

    void ClosingTheWindowEndsTheLoop() {
        RecordedBoxes boxes;
        Shell shell(boxes, QStringLiteral("Gbcode"));
        TForm1 form(shell);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTimer::singleShot(0, &form, [&form] { QVERIFY(form.close()); });
        QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(boxes.shown.empty());
    }

    // The real box: four lines, the icon, one OK button, modal; closed by OK.
    void QtMessageBoxShowsTheLines() {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            modal = box->windowModality() == Qt::ApplicationModal;
            // Ctrl+C copies the box, as on Windows.
            QTRY_VERIFY(QApplication::activeWindow() == box);
            QTest::keySequence(box, QKeySequence::Copy);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        gbcode::QtMessageBoxes boxes;
        boxes.Show(QStringLiteral("您好"), gbcode::AboutText(), MessageBoxes::Icon::Information);
        QCOMPARE(caption, QStringLiteral("您好"));
        QCOMPARE(text.split(QLatin1Char('\n')).size(), 4);
        QCOMPARE(text.split(QLatin1Char('\n'))[0],
                 QStringLiteral("欢迎您下载使用本程序,有空请协助免费传播,谢谢!"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, 1);
        QVERIFY(modal);
        QTRY_VERIFY(QApplication::activeWindow() == &owner);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("---------------------------\n您好\n"
                                "---------------------------\n"
                                "欢迎您下载使用本程序,有空请协助免费传播,谢谢!\n"
                                "发行: gbcode 项目\n"
                                "作者: gbcode 项目的开发者们\n"
                                "联系: " GBCODE_CONTACT_EMAIL "\n"
                                "---------------------------\nOK\n"
                                "---------------------------\n"));
    }

    void DisplayText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("lines");
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << "a\nb";
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
        QTest::newRow("LF") << QByteArray("a\nb") << "a\nb";
        QTest::newRow("CR") << QByteArray("a\rb") << "a\nb";
        QTest::newRow("empty line between") << QByteArray("a\n\r\n\rb") << "a\n\nb";
        QTest::newRow("cp936") << QByteArray("\xB0\xA1\n\r\xB0\xA2") << "啊\n阿";
        const QByteArray a(120, 'a');
        const QByteArray b(120, 'b');
        QTest::newRow("241 characters, whole") << a + "x" + b << QString(a + "x" + b);
        QTest::newRow("242 characters, shortened") << a + "xy" + b << QString(a + "…" + b);
        QTest::newRow("long, counted in characters")
            << QByteArray(200, 'a') + QByteArray("\xB0\xA1").repeated(200)
            << QString(a) + "…" + QStringLiteral("啊").repeated(120);
    }
    void DisplayText() {
        QFETCH(QByteArray, text);
        QFETCH(QString, lines);
        QCOMPARE(gbcode::QtMessageBoxes::DisplayText(text.toStdString()), lines);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
