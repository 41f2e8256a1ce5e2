#include "ui/FormShell.h"
#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QListView>

#include <memory>

using gbcode::TForm1;

namespace {

class PlainShell : public gbcode::FormShell {
public:
    void RunEvent(const std::function<void()>& handler) override { handler(); }
    void Terminate() override {}
    void ShowAbout() override {}
};

QAccessibleInterface* InterfaceOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface");
    }
    return iface;
}

} // namespace

// The window and its fields as assistive technology reads them, through Qt's accessible
// interfaces (what the AT-SPI bridge reports; the e2e test reads it through AT-SPI).
class TestFormAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() {
        form_ = std::make_unique<TForm1>(shell_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() { form_.reset(); }

    void WindowIsAFrameNamedByItsTitle() {
        QAccessibleInterface* window = InterfaceOf(form_.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("常用汉字/区位码/内码 自动转换"));
    }

    void FieldsAreNamedAndLabelledByTheirCaptions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("filled");
        QTest::newRow("code") << "ComboBox1"
                              << "Label1" << int(QAccessible::ComboBox) << "1601";
        QTest::newRow("character") << "ComboBox2"
                                   << "Label2" << int(QAccessible::ComboBox) << "啊";
        QTest::newRow("internal code") << "Edit2"
                                       << "Label3" << int(QAccessible::EditableText) << "B0A1";
    }
    void FieldsAreNamedAndLabelledByTheirCaptions() {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(int, role);
        QFETCH(QString, filled);
        auto* widget = form_->findChild<QWidget*>(field);
        auto* caption = form_->findChild<QLabel*>(label);
        QAccessibleInterface* iface = InterfaceOf(widget);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), caption->text());
        const auto relations = iface->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->object(), caption);

        // Filled, as the user fills it: still named by the caption, the text its value.
        form_->ComboBox1->setFocus();
        QTest::keyClick(form_->ComboBox1, Qt::Key_1);
        QCOMPARE(form_->Edit2->text(), QStringLiteral("B0A1"));
        QCOMPARE(iface->text(QAccessible::Name), caption->text());
        if (role == QAccessible::ComboBox) {
            QCOMPARE(iface->text(QAccessible::Value), filled);
        }
    }

    // What Qt's own combo box interface offers stays: the list and the line edit as
    // children, the line edit the focus child, and the action that opens the list.
    void BoxKeepsItsListLineEditAndAction() {
        QComboBox* box = form_->ComboBox1;
        QAccessibleInterface* iface = InterfaceOf(box);
        QCOMPARE(iface->childCount(), 2);
        QCOMPARE(iface->child(0)->object(), box->view());
        QCOMPARE(iface->child(1)->object(), box->lineEdit());
        QCOMPARE(iface->indexOfChild(iface->child(1)), 1);
        QCOMPARE(iface->child(0)->parent()->object(), box);
        QCOMPARE(iface->child(1)->parent()->object(), box);
        QCOMPARE(iface->focusChild()->object(), box->lineEdit());
        QVERIFY(iface->state().editable);
        QVERIFY(iface->state().expandable);

        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions != nullptr);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(iface->state().expanded);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(!box->view()->isVisible());
    }

    // Every field answers as its text, the drop-down boxes too (what a screen reader
    // reading a box as one piece reads): the text, a selection of all of it on Tab, one
    // attribute run over the whole text at each offset, and the word and line at each
    // offset at once (Qt 6.4's own loop for ever at the end).
    void FieldsAnswerAsTheirText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("filled");
        // Round the focus order back to the code box, whose completed part alone is
        // selected after typing.
        QTest::newRow("code") << "ComboBox1" << 4 << "1601";
        QTest::newRow("character") << "ComboBox2" << 1 << "啊";
        QTest::newRow("internal code") << "Edit2" << 2 << "B0A1";
    }
    void FieldsAnswerAsTheirText() {
        QFETCH(QString, field);
        QFETCH(int, tabs);
        QFETCH(QString, filled);
        auto* widget = form_->findChild<QWidget*>(field);
        QAccessibleTextInterface* text = InterfaceOf(widget)->textInterface();
        QVERIFY(text != nullptr);
        QTest::keyClick(form_->ComboBox1, Qt::Key_1);
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTRY_VERIFY(widget->hasFocus());

        const int length = int(filled.size());
        QCOMPARE(text->characterCount(), length);
        QCOMPARE(text->text(0, -1), filled);
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
        for (int offset = 0; offset <= length; ++offset) {
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, length));
            QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), filled);
            const QString word =
                text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
            QCOMPARE(word, offset < length ? filled : QString());
            QVERIFY(text->characterRect(offset).isValid() == (offset < length));
        }
    }

    // What an assistive client writes into a field is the user's edit: the other fields
    // follow it as they follow typing.
    void EditsThroughTheInterfaceAreTheUsers() {
        QAccessibleEditableTextInterface* edit = InterfaceOf(form_->Edit2)->editableTextInterface();
        QVERIFY(edit != nullptr);
        edit->insertText(0, QStringLiteral("b0a1"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("B0A1"));
        QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral("1601"));
        edit->deleteText(0, 4);
        QCOMPARE(form_->Edit2->text(), QString());
        QCOMPARE(form_->ComboBox1->currentText(), QString());
    }

    // The box holds the focus for its line edit: the box is told as focused, not the line
    // edit, as Qt tells focus changes of the box alone (the caret moves too are told of
    // the box; the screen reader test hears them).
    void BoxIsTheFocusNotItsLineEdit() {
        QComboBox* box = form_->ComboBox2;
        QTest::keyClick(form_->ComboBox1, Qt::Key_Tab);
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(InterfaceOf(box)->state().focused);
        QVERIFY(!InterfaceOf(box->lineEdit())->state().focused);
        QVERIFY(InterfaceOf(form_->Edit2)->state().focusable);
    }

    void ListIsNamed() {
        QCOMPARE(InterfaceOf(form_->ListBox1)->text(QAccessible::Name),
                 QStringLiteral("拼音检字表"));
        QCOMPARE(InterfaceOf(form_->ListBox1)->role(), QAccessible::List);
    }

private:
    PlainShell shell_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TestFormAccessibility)
#include "test_form_accessibility.moc"
