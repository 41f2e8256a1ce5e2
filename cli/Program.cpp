#include "cli/Program.h"

#include "cli/Localisation.h"

#include <new>

namespace gbcode::cli {

int RunProgram(const Messages& messages, const std::function<ExitStatus()>& body) {
    try {
        return static_cast<int>(body());
    } catch (const Error& error) {
        messages.Write(error.what());
        return static_cast<int>(error.Status());
    } catch (const std::bad_alloc&) {
        messages.Write(Tr("out of memory"));
        return static_cast<int>(ExitStatus::kError);
    }
}

} // namespace gbcode::cli
