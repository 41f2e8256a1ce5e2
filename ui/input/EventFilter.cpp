#include "ui/input/EventFilter.h"

namespace gbcode {

EventFilter::EventFilter(QObject& watched, Function function)
    : QObject(&watched), function_(std::move(function)) {
    watched.installEventFilter(this);
}

bool EventFilter::eventFilter(QObject* watched, QEvent* event) {
    return function_(*watched, *event);
}

} // namespace gbcode
