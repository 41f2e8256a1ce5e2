#pragma once

#include <QStyledItemDelegate>

namespace gbcode {

// Draws list rows in the font's own row height, with no extra margin above or below.
class FontRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace gbcode
