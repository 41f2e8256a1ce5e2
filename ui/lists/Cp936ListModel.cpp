#include "ui/lists/Cp936ListModel.h"

#include "core/LatinCase.h"
#include "ui/text/QStringCp936.h"

#include <algorithm>

namespace gbcode {

namespace {

// Walks character by character: a two-byte character (lead byte 0x81 or above) is
// compared exactly, so that a trail byte that happens to be a letter is never folded.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (static_cast<unsigned char>(prefix[i]) >= 0x81 && i + 1 < prefix.size()) {
            if (text[i] != prefix[i] || text[i + 1] != prefix[i + 1]) {
                return false;
            }
            ++i;
        } else if (LatinCase::ToUpper(text[i]) != LatinCase::ToUpper(prefix[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

Cp936ListModel::Cp936ListModel(std::span<const std::string_view> rows, QObject* parent)
    : QAbstractListModel(parent), rows_(rows) {}

int Cp936ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant Cp936ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return QStringCp936::Decode(Row(index.row()));
}

Qt::ItemFlags Cp936ListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

int Cp936ListModel::FirstStartingWith(std::string_view prefix) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [prefix](std::string_view row) {
        return StartsWithFolded(row, prefix);
    });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

} // namespace gbcode
