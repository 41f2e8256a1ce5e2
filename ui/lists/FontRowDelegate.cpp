#include "ui/lists/FontRowDelegate.h"

namespace gbcode {

QSize FontRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height()};
}

} // namespace gbcode
