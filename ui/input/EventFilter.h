#pragma once

#include <QObject>

#include <functional>

class QEvent;

namespace gbcode {

// A small event filter that is just a function, for a behaviour with no state of its
// own: installed on the object it watches, and owned by it. The function returns true to
// stop the event.
class EventFilter : public QObject {
    Q_OBJECT

public:
    using Function = std::function<bool(QObject& watched, QEvent& event)>;

    EventFilter(QObject& watched, Function function);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Function function_;
};

} // namespace gbcode
