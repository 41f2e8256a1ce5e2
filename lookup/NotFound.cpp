/*
 * Gathers what a run failed to find and turns it into translated messages. Characters are counted
 * and placed through a map from each character to its index in a vector that keeps first-met
 * order. Row messages are kept once each by comparing their text.
 */
#include "lookup/NotFound.h"

#include "cli/CharacterName.h"
#include "cli/Localisation.h"
#include "lookup/Fields.h"

#include <algorithm>

namespace gbcode::lookup {

using cli::Substitute;
using cli::Tr;

std::string NotFoundMessage(const Row& row, Charset charset) {
    const Fields fields(row, 0);
    const std::string_view name = charset.Name();
    // A character wins over any given code; otherwise the first non-empty given code in this order
    // is named.
    if (row.character) {
        return Substitute(Tr("{1} is not in {2}"), {cli::CharacterName(*row.character), name});
    }
    if (!row.givenCode.empty()) {
        return Substitute(Tr("code {1} names no GB2312 character"), {row.givenCode});
    }
    if (!row.givenExchange.empty()) {
        return Substitute(Tr("exchange code {1} names no GB2312 character"), {row.givenExchange});
    }
    return Substitute(Tr("internal code {1} names no {2} character"), {row.givenInternal, name});
}

void NotFound::NoteCharacter(char32_t character, const TextSource& source) {
    // The stored index is the vector's size before the push, so it is valid only because the push
    // follows when first is true.
    const auto [at, first] = indexOf_.try_emplace(character, characters_.size());
    if (first) {
        characters_.push_back({character, 1, source.name + ':' + LineColumn(source.place.Next())});
    } else {
        ++characters_[at->second].count;
    }
}

void NotFound::NoteRow(const Row& row) {
    std::string message = NotFoundMessage(row, charset_);
    if (std::find(rows_.begin(), rows_.end(), message) == rows_.end()) {
        rows_.push_back(std::move(message));
    }
}

std::vector<std::string> NotFound::Messages() const {
    std::vector<std::string> messages = rows_;
    for (const Missing& missing : characters_) {
        // A row holding only its character takes the first branch of NotFoundMessage.
        Row row;
        row.character = missing.character;
        messages.push_back(Substitute(
            Tr("{1}: {2} (occurrences: {3})"),
            {missing.where, NotFoundMessage(row, charset_), std::to_string(missing.count)}));
    }
    return messages;
}

} // namespace gbcode::lookup
