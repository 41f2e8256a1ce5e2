#include "ui/lists/ListPrefixSearch.h"

#include "ui/input/ForgetLostComposition.h"
#include "ui/lists/Cp936ListModel.h"
#include "ui/text/QStringCp936.h"
#include "ui/text/Typing.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>

namespace gbcode {

namespace {

ListPrefixSearch::Clock SteadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

} // namespace

ListPrefixSearch::ListPrefixSearch(QAbstractItemView& list, const Cp936ListModel& model,
                                   Clock clock)
    : QObject(&list), list_(list), model_(model), clock_(clock ? std::move(clock) : SteadyClock()) {
    list_.installEventFilter(this);
}

bool ListPrefixSearch::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::InputMethodQuery) {
        AnswerInputMethod(*static_cast<QInputMethodQueryEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        const bool composedBefore = composing_;
        composing_ = !input->preeditString().isEmpty();
        if (composedBefore && !composing_ && input->commitString().isEmpty()) {
            ForgetLostComposition();
        }
        if (!Typing::IsTyped(input->commitString())) {
            return false;
        }
        Type(input->commitString());
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
        if (!prefix_.isEmpty()) {
            prefix_.chop(QChar::requiresSurrogates(prefix_.toUcs4().back()) ? 2 : 1);
        }
        last_ = clock_();
        Select();
        // Left to the window, which has nothing to do with it; the view must not see
        // it, or it would search for it.
        key->ignore();
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (Typing::HasCommandModifier(*key) || !Typing::IsTyped(key->text())) {
        return false;
    }
    Type(key->text());
    return true;
}

// Qt's item views take the input method only while their current item is editable, and
// the list's items are not: the list answers for itself that it takes it, so that a
// committed text reaches the search. The view answers every other question.
void ListPrefixSearch::AnswerInputMethod(QInputMethodQueryEvent& query) const {
    for (int bit = 0; bit < 32; ++bit) {
        const auto asked = static_cast<Qt::InputMethodQuery>(query.queries().toInt() & (1 << bit));
        if (asked != 0) {
            query.setValue(asked, asked == Qt::ImEnabled ? QVariant(list_.isEnabled())
                                                         : list_.inputMethodQuery(asked));
        }
    }
    query.accept();
}

void ListPrefixSearch::Type(const QString& characters) {
    const std::chrono::milliseconds now = clock_();
    if (!typed_ || now - last_ >= kRestartAfter) {
        prefix_.clear();
    }
    typed_ = true;
    last_ = now;
    prefix_ += characters;
    Select();
}

void ListPrefixSearch::Select() {
    const int row = prefix_.isEmpty() ? (model_.rowCount() > 0 ? 0 : -1)
                                      : model_.FirstStartingWith(QStringCp936::Encode(prefix_));
    if (row < 0) {
        return;
    }
    const QModelIndex index = model_.index(row);
    list_.setCurrentIndex(index);
    list_.scrollTo(index);
}

} // namespace gbcode
