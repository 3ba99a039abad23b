// Ending the game on SIGINT (Ctrl-C in its terminal) and SIGTERM (a
// desktop session logging out): at once, at the start of the next turn,
// and not through SDL, which turns both into close requests that the quit
// filter would swallow.
#pragma once

/// Takes SIGINT and SIGTERM over from SDL; called once SDL has started,
/// since starting it puts SDL's own handlers in place.
void CatchStopSignals();

/// Ends the process when a stop signal has come, with the shell's status
/// for it: 128 plus the signal's number (130 for SIGINT, 143 for SIGTERM).
/// The exit handlers run, so a recording is closed whole. Called once a
/// turn, before the turn takes its event.
void EndOnStopSignal();

/// The signal the process is ending on; 0 while it is not ending on one.
int EndingSignal();
