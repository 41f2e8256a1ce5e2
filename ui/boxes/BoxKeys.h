#pragma once

#include <QObject>

class QComboBox;
class QKeyEvent;

namespace gbcode {

class ComboCompletion;

// The keys of a drop-down box with its list closed that are the completion's: typed
// characters, Backspace, Up, Down, Page Up and Page Down. With a command key held
// (Typing::HasCommandModifier) a key is none of them.
class BoxKeys : public QObject {
    Q_OBJECT

public:
    BoxKeys(QComboBox& box, ComboCompletion& completion);

    // Carries out the key and returns true when it is one of the completion's.
    bool Press(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox& box_;
    ComboCompletion& completion_;
};

} // namespace gbcode
