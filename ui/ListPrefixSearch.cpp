#include "ui/ListPrefixSearch.h"

#include "ui/Cp936.h"
#include "ui/Cp936ListModel.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace gbcode {

namespace {

ListPrefixSearch::Clock SteadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

bool IsTyped(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

ListPrefixSearch::ListPrefixSearch(QAbstractItemView& list, const Cp936ListModel& model,
                                   Clock clock)
    : QObject(&list), list_(list), model_(model), clock_(clock ? std::move(clock) : SteadyClock()) {
    list_.installEventFilter(this);
}

bool ListPrefixSearch::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        if (!IsTyped(input->commitString())) {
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
            prefix_.chop(prefix_.size() > 1 && prefix_.back().isLowSurrogate() ? 2 : 1);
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
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ||
        !IsTyped(key->text())) {
        return false;
    }
    Type(key->text());
    return true;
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
                                      : model_.FirstStartingWith(Cp936::Encode(prefix_));
    if (row < 0) {
        return;
    }
    const QModelIndex index = model_.index(row);
    list_.setCurrentIndex(index);
    list_.scrollTo(index);
}

} // namespace gbcode
