#pragma once

// What the format tests share: a writer's output read back, and the glyphs they write.
#include "cli/Output.h"
#include "font/glyphs/Bitmap.h"
#include "font/glyphs/GlyphSource.h"

#include <cstdio>
#include <memory>
#include <string>

namespace gbcode::font {

// What a writer writes through the programs' output, read back.
class Captured {
public:
    cli::Output& Output() { return output_; }
    std::string str() {
        output_.Release();
        std::rewind(file_.get());
        std::string bytes;
        char chunk[4096];
        while (const std::size_t read = std::fread(chunk, 1, sizeof chunk, file_.get())) {
            bytes.append(chunk, read);
        }
        return bytes;
    }

private:
    // Closed after the output that writes to it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{std::tmpfile(), std::fclose};
    cli::Output output_{file_.get()};
};

inline constexpr Character kAh{U'啊', 0xB0A1};
inline constexpr Character kNi{U'你', 0xC4E3};

// 9 x 3 dots: the top left one and the bottom right one.
inline Bitmap Corners() {
    Bitmap bitmap(9, 3);
    bitmap.Set(0, 0);
    bitmap.Set(8, 2);
    return bitmap;
}

} // namespace gbcode::font
