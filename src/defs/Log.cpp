// The log file and the error report.
#include "defs/Log.h"

#include <cstdio>

// Writes each report to the log and, if asked, standard output; while the log stream isn't open,
// its writes fail silently.
std::ofstream g_logFile;
bool g_echoToStdout = false;

void ErrorReport(const char* first, const char* second, const char* third)
{
    // Any part may be null; both loops skip it.
    const char* parts[] = {first, second, third};
    if (g_echoToStdout) {
        for (const char* part : parts) {
            if (part) std::fputs(part, stdout);
        }
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    for (const char* part : parts) {
        if (part) g_logFile << part;
    }
    g_logFile << '\n';
    // Empties the stream's buffer, so a later crash can't lose this report.
    g_logFile.flush();
}
