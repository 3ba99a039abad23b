// The stop signals: the handler only notes the signal, since nothing else
// it could do is safe inside a signal handler; the main loop acts on it.
#include "app/StopSignals.h"

#include <csignal>
#include <cstdlib>

namespace {

/// The shell's exit status for a process ended by signal n is 128 + n.
constexpr int kSignalStatusBase = 128;

volatile std::sig_atomic_t pendingSignal = 0;
int endingSignal = 0;

void NoteStopSignal(int signal)
{
    pendingSignal = signal;
}

}  // namespace

void CatchStopSignals()
{
    std::signal(SIGINT, NoteStopSignal);
    std::signal(SIGTERM, NoteStopSignal);
}

void EndOnStopSignal()
{
    const int signal = pendingSignal;
    if (signal == 0) return;
    endingSignal = signal;
    std::exit(kSignalStatusBase + signal);
}

int EndingSignal()
{
    return endingSignal;
}
