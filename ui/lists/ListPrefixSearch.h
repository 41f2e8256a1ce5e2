#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QAbstractItemView;
class QInputMethodQueryEvent;

namespace gbcode {

class Cp936ListModel;

// Moves a list's selection by a typed prefix: each typed character is added to the
// prefix, which starts afresh when 500 ms or more have passed since the previous one;
// Backspace takes its last character off. The first row from the top that begins with
// the prefix (Latin letters without regard to case) is selected and scrolled into view;
// an empty prefix selects the first row; no match leaves the selection alone. Every
// typed character but Enter, Backspace and Escape is consumed, so the view's own
// keyboard search never runs. The input method is on in the list: what it commits is
// typed, its composition is left to the view (which shows none).
class ListPrefixSearch : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds kRestartAfter{500};

    ListPrefixSearch(QAbstractItemView& list, const Cp936ListModel& model, Clock clock = {});

    const QString& Prefix() const { return prefix_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AnswerInputMethod(QInputMethodQueryEvent& query) const;
    void Type(const QString& characters);
    void Select();

    QAbstractItemView& list_;
    const Cp936ListModel& model_;
    Clock clock_;
    QString prefix_;
    std::chrono::milliseconds last_{};
    bool typed_ = false;
    bool composing_ = false;
};

} // namespace gbcode
