#include "platform/process/FileSizeSignal.h"

#include <csignal>

namespace {

extern "C" void OnFileSizeSignal(int)
{
    // Nothing: the write that went past the limit fails with EFBIG.
}

} // namespace

void CatchFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = OnFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}
