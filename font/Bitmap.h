#pragma once

#include <cstddef>
#include <vector>

namespace gbcode::font {

// A glyph of width x height dots, rows from the top and each row from the left; a new
// bitmap is empty (every dot off). A byte a dot: packing reads and writes every dot,
// and a byte is read and written faster than a bit of std::vector<bool>.
class Bitmap {
public:
    Bitmap(int width, int height)
        : width_(width), height_(height), dots_(static_cast<std::size_t>(width * height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool At(int x, int y) const { return dots_[Index(x, y)] != 0; }
    void Set(int x, int y, bool on = true) { dots_[Index(x, y)] = on ? 1 : 0; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    std::vector<unsigned char> dots_;
};

} // namespace gbcode::font
