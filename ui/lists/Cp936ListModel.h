#pragma once

#include <QAbstractListModel>

#include <span>
#include <string_view>

namespace gbcode {

// A read-only list model over one of the core's built-in tables of CP936 rows. The rows
// stay where they are; each is decoded only when a view asks for it.
class Cp936ListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit Cp936ListModel(std::span<const std::string_view> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    std::string_view Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The first row, from the top, that begins with the prefix, Latin letters compared
    // without regard to case; -1 when none does.
    int FirstStartingWith(std::string_view prefix) const;

private:
    std::span<const std::string_view> rows_;
};

} // namespace gbcode
