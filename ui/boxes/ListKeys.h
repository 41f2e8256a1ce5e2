#pragma once

#include <QObject>

class QComboBox;

namespace gbcode {

class BoxKeys;
class ComboCompletion;

// The keys of a drop-down box's open list, which has the focus then. Typing and stepping
// work as with the list closed (BoxKeys), and the list shows the box's entry after them;
// the list's own keys (Enter, Escape, F4, Alt+Up/Down, Tab) stay with it; every other
// key is the line edit's.
class ListKeys : public QObject {
    Q_OBJECT

public:
    ListKeys(QComboBox& box, ComboCompletion& completion, BoxKeys& boxKeys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox& box_;
    ComboCompletion& completion_;
    BoxKeys& boxKeys_;
};

} // namespace gbcode
