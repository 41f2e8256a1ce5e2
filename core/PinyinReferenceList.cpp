#include "core/PinyinReferenceList.h"

#include <array>

namespace gbcode {

namespace {

#include "core/data/PinyinReferenceListData.inc"

} // namespace

std::span<const std::string_view> PinyinReferenceList() {
    return kPinyinReferenceList;
}

} // namespace gbcode
