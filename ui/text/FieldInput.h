#pragma once

#include <QString>
#include <QStringView>

class QLineEdit;

namespace gbcode {

// What a field keeps of the text the user types, pastes or drops into it. Its bytes are
// the text's CP936 bytes up to the first zero byte, so it shows just that: the text cut
// at its first zero character, and each character CP936 cannot hold as the "?" that
// stands for it.
namespace FieldInput {

// The longest text a field takes, as Qt's and Windows' own one-line fields do by
// default. Qt's line edit lays out and draws its whole text on each change and each
// blink of the caret: 32767 characters take some 25 ms, a megabyte most of a second.
inline constexpr int kMaxLength = 32767;

// UpperCase: the letters a-z show as A-Z.
enum class Letters { AsEntered, UpperCase };

// The text as a field shows it.
QString Held(QStringView text);

// Puts the line edit's text, just changed by the user, into the form the field shows;
// the caret keeps its place in the text.
void Settle(QLineEdit& edit, Letters letters = Letters::AsEntered);

} // namespace FieldInput

} // namespace gbcode
