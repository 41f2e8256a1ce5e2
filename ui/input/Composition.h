#pragma once

#include "ui/text/EditState.h"

#include <QObject>
#include <QString>

class QInputMethodEvent;
class QLineEdit;
class QWidget;

namespace gbcode {

// The input method's composition in one line edit, counted as typed only once it is
// committed. Qt's line edit puts the first preedit text in place of the selection and
// reports that as the user's edit; here, while the user composes, the line edit shows
// the preedit but reports nothing (its signals are held back). When the composition
// ends, the text, caret and selection from before it are put back, and a committed text
// is then reported for the owner to enter as typed. A composition that ends with no
// commit (cancelled, or the line edit losing the focus with nothing committed) leaves
// the field as it was.
//
// The input method's events reach `target`: the line edit itself, or the drop-down box
// that hands them on to its line edit.
class Composition : public QObject {
    Q_OBJECT

public:
    Composition(QWidget& target, QLineEdit& edit);

    // The line edit's text as the user has entered it: while a composition is on, the
    // text from before it, which Qt shows without the selected part under the preedit.
    static QString EnteredText(const QLineEdit& edit);

signals:
    // The committed text, with the line edit as it was before the composition.
    void committed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InputMethod(QInputMethodEvent& input);
    void Show(QInputMethodEvent& input);
    void End();
    void GiveUp();

    QWidget& target_;
    QLineEdit& edit_;
    bool active_ = false;
    bool showing_ = false;
    EditState before_;
};

} // namespace gbcode
