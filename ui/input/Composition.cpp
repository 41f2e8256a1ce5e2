#include "ui/input/Composition.h"

#include "ui/input/ForgetLostComposition.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace gbcode {

Composition::Composition(QWidget& target, QLineEdit& edit)
    : QObject(&edit), target_(target), edit_(edit) {
    target_.installEventFilter(this);
}

bool Composition::eventFilter(QObject* /*watched*/, QEvent* event) {
    // The events this object hands to the line edit itself pass through here again when
    // the target is the line edit.
    if (showing_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::InputMethod:
        return InputMethod(*static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusOut:
        // Qt commits the composition when the focus moves to another control, but not
        // when it moves to a drop-down list or another window: that composition is lost.
        if (active_) {
            GiveUp();
        }
        return false;
    default:
        return false;
    }
}

bool Composition::InputMethod(QInputMethodEvent& input) {
    const bool commits = !input.commitString().isEmpty();
    const bool composes = !input.preeditString().isEmpty();
    if (!active_ && !commits && !composes) {
        return false;
    }
    if (active_ && !commits && composes) {
        Show(input);
        return true;
    }
    if (active_ && !commits) {
        GiveUp();
        return true;
    }
    if (active_) {
        End();
    }
    if (commits) {
        emit committed(input.commitString());
    }
    if (composes) {
        // What follows a commit in the same event is a composition of its own.
        active_ = true;
        before_ = EditState::Of(edit_);
        QInputMethodEvent preedit(input.preeditString(), input.attributes());
        Show(preedit);
    }
    return true;
}

QString Composition::EnteredText(const QLineEdit& edit) {
    const auto* composition =
        edit.findChild<const Composition*>(QString(), Qt::FindDirectChildrenOnly);
    return composition != nullptr && composition->active_ ? composition->before_.Text()
                                                          : edit.text();
}

void Composition::GiveUp() {
    End();
    ForgetLostComposition();
}

void Composition::Show(QInputMethodEvent& input) {
    const QSignalBlocker blocker(edit_);
    showing_ = true;
    QCoreApplication::sendEvent(&edit_, &input);
    showing_ = false;
}

void Composition::End() {
    active_ = false;
    QInputMethodEvent ended;
    Show(ended);
    const QSignalBlocker blocker(edit_);
    before_.RestoreTo(edit_);
}

} // namespace gbcode
