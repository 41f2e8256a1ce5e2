// Fuzz target: gbcode-lookup's command line and standard input, run as the program
// runs them. The input is the arguments, each ended by a zero byte, then, after an
// empty argument, standard input; whatever they are, the run ends in exit status 0, 1
// or 2, with no crash and no sanitizer finding.
#include "FuzzCheck.h"

#include "cli/Program.h"
#include "lookup/Run.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Files that hold what the run writes, opened once: the run's output is not checked,
// only that it ends well.
std::FILE* Sink() {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t end; (end = rest.find('\0')) != std::string_view::npos;) {
        const std::string_view argument = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (argument.empty()) {
            break;
        }
        arguments.emplace_back(argument);
    }
    // The rest is standard input (fmemopen takes no empty buffer).
    std::string input(rest);
    std::FILE* in =
        input.empty() ? std::fopen("/dev/null", "r") : fmemopen(input.data(), input.size(), "r");
    const gbcode::cli::Messages messages("gbcode-lookup", Sink());
    const int status = gbcode::cli::RunProgram(
        messages, [&] { return gbcode::lookup::Run(arguments, in, Sink(), messages); });
    std::fclose(in);
    gbcode::fuzz::Require(status >= 0 && status <= 2, [&] {
        return "exit status " + std::to_string(status) + " for " +
               gbcode::fuzz::Quoted(std::string_view(reinterpret_cast<const char*>(data), size));
    });
    return 0;
}
