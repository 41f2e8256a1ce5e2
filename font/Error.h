#pragma once

#include <stdexcept>
#include <string>

namespace gbcode::font {

// Bad input: the message names what was wrong; the run ends with exit status 2.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace gbcode::font
