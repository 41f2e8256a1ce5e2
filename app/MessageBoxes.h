#pragma once

#include <QString>

#include <string_view>

namespace gbcode {

// The application's modal message boxes, each with one OK button.
class MessageBoxes {
public:
    enum class Icon { Information, Stop };

    virtual ~MessageBoxes() = default;

    // Shows the box and returns when the user has closed it. The text is CP936 and is
    // handed over as it is, line ends included.
    virtual void Show(const QString& caption, std::string_view text, Icon icon) = 0;
};

} // namespace gbcode
