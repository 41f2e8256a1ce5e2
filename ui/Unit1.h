#pragma once

#include "core/FieldSync.h"

#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

namespace gbcode {

class ComboCompletion;
class FlatButton;
class FormShell;

// The program's one window, Form1: the area-position code box ComboBox1, the character
// box ComboBox2 and the internal-code box Edit2 with their captions, the pinyin
// reference list ListBox1 and the two flat buttons. It is the ConverterView of the three
// fields: every user change of a field runs the field's FieldSync handler as an event of
// the shell, and the handlers read and write the fields through this view, in CP936.
class TForm1 : public QWidget, public ConverterView {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 237;
    static constexpr int kClientHeight = 211;

    // Builds the window hidden, with every list filled; no handler runs.
    explicit TForm1(FormShell& shell, QWidget* parent = nullptr);

    std::string CodeText() const override;
    std::string CharacterText() const override;
    std::string InternalCodeText() const override;
    void SetCodeText(std::string_view text) override;
    void SetCharacterText(std::string_view text) override;
    void SetInternalCodeText(std::string_view text) override;
    int CodeEntry() const override;
    void SetCodeEntry(int i) override;
    void SetCharacterEntry(int i) override;
    void FocusCharacterBox() override;

    // What the user's actions run, each as an event of the shell.
    void ComboBox1Change();
    void ComboBox2Change();
    void Edit2Change();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // The controls, in the order they are created.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    FlatButton* SpeedButton1;
    FlatButton* SpeedButton2;
    QComboBox* ComboBox2;
    QComboBox* ComboBox1;
    QListView* ListBox1;
    QLineEdit* Edit2;

private:
    // The bytes a field was last given and the text they showed as: as long as the field
    // still shows that text, its bytes are the ones given, even where they are no
    // CP936 text that would read back the same.
    struct Written {
        std::string bytes;
        QString shown;
    };
    static std::string TextOf(const QLineEdit& edit, const Written& written);
    static bool Write(QLineEdit& edit, Written& written, std::string_view text);
    void WriteBox(QComboBox& box, ComboCompletion& completion, Written& written,
                  std::string_view text);
    void InternalCodeEdited();
    // The character box's entry, as CodeEntry is the code box's.
    int CharacterEntry() const;

    FormShell& shell_;
    FieldSync sync_;
    ComboCompletion* codeCompletion_ = nullptr;
    ComboCompletion* characterCompletion_ = nullptr;
    Written code_;
    Written character_;
    Written internalCode_;
};

} // namespace gbcode
