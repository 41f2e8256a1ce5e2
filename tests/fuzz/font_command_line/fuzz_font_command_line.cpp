// Fuzz target: gbcode-font's command line and standard input, run as the program runs
// them, over a small BDF font and a small HZK file it makes in a folder of its own
// (the run's working folder; an argument naming "@BDF" or "@HZK" names one of them,
// and one with a "/" in it is left untried, so that nothing is read or written
// elsewhere). The input is the arguments, each ended by a zero byte, then, after an
// empty argument, standard input. Whatever they are, the run keeps the manual's
// promises: status 0, 1 or 2 (never an internal error); whole lines on standard error;
// status 2, one line there and nothing on standard output; status 1, each character
// left out named once.
#include "FuzzCheck.h"
#include "FuzzRun.h"

#include "font/Run.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// 啊 (U+554A), 一 (U+4E00) and A in 8 x 8 dots: enough for FreeType to read and for
// characters it lacks.
constexpr std::string_view kBdf = "STARTFONT 2.1\n"
                                  "FONT -gbcode-fuzz-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                                  "SIZE 8 75 75\n"
                                  "FONTBOUNDINGBOX 8 8 0 -1\n"
                                  "STARTPROPERTIES 4\n"
                                  "FONT_ASCENT 7\n"
                                  "FONT_DESCENT 1\n"
                                  "CHARSET_REGISTRY \"ISO10646\"\n"
                                  "CHARSET_ENCODING \"1\"\n"
                                  "ENDPROPERTIES\n"
                                  "CHARS 3\n"
                                  "STARTCHAR U+554A\nENCODING 21834\nSWIDTH 1000 0\nDWIDTH 8 0\n"
                                  "BBX 8 8 0 -1\nBITMAP\nFF\n81\nBD\nA5\nA5\nBD\n81\nFF\nENDCHAR\n"
                                  "STARTCHAR U+4E00\nENCODING 19968\nSWIDTH 1000 0\nDWIDTH 8 0\n"
                                  "BBX 8 1 0 3\nBITMAP\nFF\nENDCHAR\n"
                                  "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\n"
                                  "BBX 4 6 0 0\nBITMAP\n60\n90\n90\nF0\n90\n90\nENDCHAR\n"
                                  "ENDFONT\n";

// The runs' own folder, with the two fonts, made once.
const std::filesystem::path& Folder() {
    static const std::filesystem::path ready = [] {
        static const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("gbcode-fuzz-font-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The places of fonts the runs keep, there too.
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        });
        std::ofstream(folder / "fuzz.bdf", std::ios::binary) << kBdf;
        // Areas 01-16 of 16 x 16 dots, each glyph its index's bytes.
        std::ofstream hzk(folder / "fuzz.hzk", std::ios::binary);
        for (int glyph = 0; glyph < 16 * 94; ++glyph) {
            for (int byte = 0; byte < 32; ++byte) {
                hzk.put(static_cast<char>((glyph * 7 + byte) & 0xFF));
            }
        }
        return folder;
    }();
    return ready;
}

// The working folder for as long as it lives, then the one before: the corpus runner
// and libFuzzer name their files relative to that.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

// The argument with the fonts' placeholders replaced; false for one to leave untried.
bool Resolve(std::string& argument) {
    for (const auto& [placeholder, name] : {std::pair{"@BDF", "fuzz.bdf"}, {"@HZK", "fuzz.hzk"}}) {
        for (std::size_t at; (at = argument.find(placeholder)) != std::string::npos;) {
            argument.replace(at, 4, name);
        }
    }
    return argument.find('/') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    gbcode::fuzz::CommandLine run(whole);
    for (std::string& argument : run.arguments) {
        if (!Resolve(argument)) {
            return 0;
        }
    }
    const InFolder inFolder(Folder());
    const gbcode::fuzz::Ran ran =
        gbcode::fuzz::RunMain("gbcode-font", whole, run, gbcode::font::Run);
    const int status = ran.status;
    const std::string& output = ran.output;
    const std::string& errors = ran.errors;
    const std::vector<std::string_view> errorLines = gbcode::fuzz::Lines(errors);
    const auto fail = [&](const char* promise) { return ran.Broken(promise); };
    using gbcode::fuzz::Require;
    Require(status >= 0 && status <= 2, [&] { return fail("status 0, 1 or 2"); });
    Require(errors.empty() || errors.back() == '\n', [&] { return fail("whole lines"); });
    for (const std::string_view line : errorLines) {
        Require(line.starts_with("gbcode-font: "), [&] { return fail("each line the program's"); });
    }
    if (status == 2) {
        Require(errorLines.size() == 1, [&] { return fail("one line for bad input"); });
        Require(output.empty(), [&] { return fail("nothing written for bad input"); });
        return 0;
    }
    if (status == 1) {
        const std::set<std::string_view> distinct(errorLines.begin(), errorLines.end());
        Require(!errorLines.empty() && distinct.size() == errorLines.size(),
                [&] { return fail("each character left out named once"); });
    }
    return 0;
}
