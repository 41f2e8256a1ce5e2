#pragma once

#include <cstddef>
#include <vector>

namespace gbcode::font {

// A glyph of width x height dots, rows from the top and each row from the left; a new
// bitmap is empty (every dot off). Each dot is a level of ink of bits bits, 0 none and
// MaxLevel() full: 1 bit for a monochrome glyph, 2, 4 or 8 for an anti-aliased one. A
// byte a dot: packing reads and writes every dot, and a byte is read and written faster
// than a bit of std::vector<bool>.
class Bitmap {
public:
    Bitmap(int width, int height, int bits = 1)
        : width_(width), height_(height), bits_(bits),
          dots_(static_cast<std::size_t>(width * height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Bits() const { return bits_; }
    int MaxLevel() const { return (1 << bits_) - 1; }
    // Whether the dot has any ink.
    bool At(int x, int y) const { return dots_[Index(x, y)] != 0; }
    int Level(int x, int y) const { return dots_[Index(x, y)]; }
    // Full ink, or none.
    void Set(int x, int y, bool on = true) { SetLevel(x, y, on ? MaxLevel() : 0); }
    void SetLevel(int x, int y, int level) {
        dots_[Index(x, y)] = static_cast<unsigned char>(level);
    }

    // The same dots at bits bits a dot, each dot with ink at the full level: a glyph of one
    // bit a dot among anti-aliased ones.
    Bitmap Deepened(int bits) const {
        Bitmap deep(width_, height_, bits);
        for (std::size_t i = 0; i < dots_.size(); ++i) {
            deep.dots_[i] = dots_[i] != 0 ? static_cast<unsigned char>(deep.MaxLevel()) : 0;
        }
        return deep;
    }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    int bits_;
    std::vector<unsigned char> dots_;
};

} // namespace gbcode::font
