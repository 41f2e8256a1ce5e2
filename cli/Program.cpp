#include "cli/Program.h"

#include "cli/Localisation.h"
#include "cli/Output.h"

#include <exception>
#include <new>

namespace gbcode::cli {

int RunProgram(const Messages& messages, const std::function<ExitStatus()>& body) {
    try {
        const ExitStatus status = body();
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            FailToWriteStandardOutput();
        }
        return static_cast<int>(status);
    } catch (const Error& error) {
        messages.Write(error.what());
        return static_cast<int>(error.Status());
    } catch (const std::bad_alloc&) {
        messages.Write(Tr("out of memory"));
        return static_cast<int>(ExitStatus::kError);
    } catch (const std::exception& error) {
        messages.Write(Substitute(Tr("internal error: {1}"), {error.what()}));
    } catch (...) {
        messages.Write(Tr("internal error"));
    }
    return static_cast<int>(ExitStatus::kInternalError);
}

bool AnswerRequest(Request request, std::string_view program,
                   const std::function<std::string()>& helpText, std::FILE* out) {
    if (request == Request::kRun) {
        return false;
    }
    Output output(out);
    output.Append(request == Request::kHelp ? helpText()
                                            : std::string(program) + " " GBCODE_VERSION "\n");
    output.Release();
    return true;
}

} // namespace gbcode::cli
