// The log file and the error report: the one channel through which start-up
// and the loaders tell the player what went wrong.
#pragma once

#include <fstream>

/// The log file "logfile.log"; only error reports are ever written to it.
extern std::ofstream g_logFile;
/// While set, error reports are echoed to standard output as well.
extern bool g_echoToStdout;

/// Writes one error report: the parts back to back, a newline, a flush;
/// first to standard output (while g_echoToStdout is set), then to the log.
void ErrorReport(const char* first, const char* second, const char* third = nullptr);
