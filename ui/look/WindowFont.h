#pragma once

#include <QFont>

namespace gbcode {

// The font of the window and every control: "宋体" 12 px, or the first installed
// Song/Ming face of its stand-ins. The program's own subset of AR PL UMing CN
// (data/WindowFont.ttf, built in) comes before the installed AR PL UMing CN, which still
// draws what the subset lacks (GBK beyond GB2312, pasted text).
QFont WindowFont();

} // namespace gbcode
