#include "ui/Unit1.h"

#include "core/CodeTable.h"
#include "core/PinyinReferenceList.h"
#include "ui/FormShell.h"
#include "ui/accessibility/FormAccessibility.h"
#include "ui/boxes/ComboCompletion.h"
#include "ui/frame/FirstPlacement.h"
#include "ui/frame/FixedFrame.h"
#include "ui/input/CommandKeys.h"
#include "ui/input/Composition.h"
#include "ui/lists/Cp936ListModel.h"
#include "ui/lists/FontRowDelegate.h"
#include "ui/lists/ListPrefixSearch.h"
#include "ui/look/FlatButton.h"
#include "ui/look/WindowFont.h"
#include "ui/text/QStringCp936.h"
#include "ui/text/FieldInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringList>

namespace gbcode {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    label->setFixedSize(place.size());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    return label;
}

FlatButton* MakeButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new FlatButton(caption, parent);
    button->setGeometry(place);
    return button;
}

QComboBox* MakeBox(QWidget* parent, std::span<const std::string_view> items, QRect place) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Qt's completer and its habit of adding typed texts as new items have no place
    // here: the items are the table's, and completion is ComboCompletion's.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Sizing to the contents would measure every item.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(8);
    box->setModel(new Cp936ListModel(items, box));
    box->setItemDelegate(new FontRowDelegate(box));
    if (auto* list = qobject_cast<QListView*>(box->view())) {
        list->setUniformItemSizes(true);
    }
    box->view()->setTextElideMode(Qt::ElideNone);
    box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setCurrentIndex(-1);
    box->lineEdit()->setMaxLength(FieldInput::kMaxLength);
    box->setGeometry(place);
    return box;
}

const Cp936ListModel& ModelOf(const QComboBox& box) {
    return *static_cast<const Cp936ListModel*>(box.model());
}

} // namespace

TForm1::TForm1(FormShell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      shell_(shell), sync_(*this) {
    FormAccessibility::Install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("常用汉字/区位码/内码 自动转换"));
    setFont(WindowFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);
    new FirstPlacement(*this);
    new FixedFrame(*this);

    const CodeTable& table = sync_.Table();
    Label1 = MakeLabel(this, QStringLiteral("区位码"), {144, 8, 50, 13});
    Label2 = MakeLabel(this, QStringLiteral("常用汉字"), {144, 56, 50, 13});
    Label3 = MakeLabel(this, QStringLiteral("内码"), {144, 104, 50, 13});
    SpeedButton1 = MakeButton(this, QStringLiteral("我要离开"), {144, 151, 87, 25});
    SpeedButton2 = MakeButton(this, QStringLiteral("关于"), {144, 176, 87, 25});
    ComboBox2 = MakeBox(this, table.CharacterList(), {144, 72, 85, 20});
    ComboBox1 = MakeBox(this, table.AreaCodeList(), {144, 24, 85, 20});

    ListBox1 = new QListView(this);
    ListBox1->setGeometry(8, 8, 129, 193);
    auto* pinyin = new Cp936ListModel(PinyinReferenceList(), ListBox1);
    ListBox1->setModel(pinyin);
    ListBox1->setItemDelegate(new FontRowDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ListBox1->setFocusPolicy(Qt::StrongFocus);
    // It has no caption on the screen; assistive technology names it by what it lists.
    ListBox1->setAccessibleName(QStringLiteral("拼音检字表"));
    new ListPrefixSearch(*ListBox1, *pinyin);

    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(144, 120, 85, 20);
    Edit2->setMaxLength(FieldInput::kMaxLength);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));

    // Each caption names its field for assistive technology (its name, and on AT-SPI the
    // labelled-by relation).
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);
    Label3->setBuddy(Edit2);

    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Edit2);
    setTabOrder(Edit2, ListBox1);

    codeCompletion_ =
        new ComboCompletion(*ComboBox1, ModelOf(*ComboBox1), [this] { return CodeEntry(); });
    characterCompletion_ =
        new ComboCompletion(*ComboBox2, ModelOf(*ComboBox2), [this] { return CharacterEntry(); });
    // In a drop-down box the keys reach the box, or its list while that is open.
    for (QWidget* control : QList<QWidget*>{ComboBox1, ComboBox1->view(), ComboBox2,
                                            ComboBox2->view(), Edit2, ListBox1}) {
        CommandKeys::Install(*control);
    }
    connect(codeCompletion_, &ComboCompletion::changed, this, &TForm1::ComboBox1Change);
    connect(characterCompletion_, &ComboCompletion::changed, this, &TForm1::ComboBox2Change);
    // What the input method commits is entered as typed: over the selection it replaced.
    connect(new Composition(*Edit2, *Edit2), &Composition::committed, Edit2, &QLineEdit::insert);
    connect(Edit2, &QLineEdit::textEdited, this, &TForm1::InternalCodeEdited);
    connect(SpeedButton1, &FlatButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &FlatButton::clicked, this, &TForm1::SpeedButton2Click);

    ComboBox1->setFocus();
}

std::string TForm1::TextOf(const QLineEdit& edit, const Written& written) {
    const QString text = Composition::EnteredText(edit);
    return text == written.shown ? written.bytes : QStringCp936::Encode(text);
}

bool TForm1::Write(QLineEdit& edit, Written& written, std::string_view text) {
    text = UpToZero(text);
    if (TextOf(edit, written) == text) {
        return false;
    }
    written.bytes = text;
    written.shown = QStringCp936::Decode(text);
    const QSignalBlocker blocker(edit);
    edit.setText(written.shown);
    return true;
}

void TForm1::WriteBox(QComboBox& box, ComboCompletion& completion, Written& written,
                      std::string_view text) {
    const QSignalBlocker blocker(box);
    if (Write(*box.lineEdit(), written, text)) {
        completion.SyncCurrentIndex();
    }
}

std::string TForm1::CodeText() const {
    return TextOf(*ComboBox1->lineEdit(), code_);
}

std::string TForm1::CharacterText() const {
    return TextOf(*ComboBox2->lineEdit(), character_);
}

std::string TForm1::InternalCodeText() const {
    return TextOf(*Edit2, internalCode_);
}

void TForm1::SetCodeText(std::string_view text) {
    WriteBox(*ComboBox1, *codeCompletion_, code_, text);
}

void TForm1::SetCharacterText(std::string_view text) {
    WriteBox(*ComboBox2, *characterCompletion_, character_, text);
}

void TForm1::SetInternalCodeText(std::string_view text) {
    if (Write(*Edit2, internalCode_, text)) {
        Edit2Change();
    }
}

int TForm1::CodeEntry() const {
    return sync_.Table().IndexOfCode(CodeText());
}

void TForm1::SetCodeEntry(int i) {
    if (CodeEntry() != i) {
        SetCodeText(i < 0 ? std::string_view{} : sync_.Table().CodeAt(i));
    }
}

int TForm1::CharacterEntry() const {
    return sync_.Table().IndexOfCharacter(CharacterText());
}

void TForm1::SetCharacterEntry(int i) {
    if (CharacterEntry() != i) {
        SetCharacterText(i < 0 ? std::string_view{} : sync_.Table().CharacterAt(i));
    }
}

void TForm1::FocusCharacterBox() {
    if (!ComboBox2->hasFocus()) {
        ComboBox2->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::ComboBox1Change() {
    shell_.RunEvent([this] { sync_.ComboBox1Change(ComboBox1); });
}

void TForm1::ComboBox2Change() {
    shell_.RunEvent([this] { sync_.ComboBox2Change(ComboBox2); });
}

void TForm1::Edit2Change() {
    shell_.RunEvent([this] { sync_.Edit2Change(Edit2); });
}

void TForm1::SpeedButton1Click() {
    shell_.RunEvent([this] { shell_.Terminate(); });
}

void TForm1::SpeedButton2Click() {
    shell_.RunEvent([this] { shell_.ShowAbout(); });
}

// Letters the user enters, typed or pasted, show in upper case.
void TForm1::InternalCodeEdited() {
    FieldInput::Settle(*Edit2, FieldInput::Letters::UpperCase);
    Edit2Change();
}

} // namespace gbcode
