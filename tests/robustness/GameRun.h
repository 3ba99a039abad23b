// Runs the real game binary headless in a folder of its own, played by the
// scripted input shim, and collects how it ended and what it wrote.
#pragma once

#include <string>
#include <vector>

/// How one run of the game ended.
struct GameRunResult
{
    bool exited = false;     ///< ended through exit() rather than a signal or the time limit
    int status = -1;         ///< exit status when exited
    bool timedOut = false;   ///< killed after the time limit
    std::string output;      ///< standard output and standard error
    std::string log;         ///< logfile.log as the game left it
    long peakKilobytes = 0;  ///< largest resident memory the game used
    bool scriptPlayed = false;  ///< the input shim reached the end of the script
    /// True when the game played its whole script and then quit with status 0.
    bool PlayedThrough() const { return exited && status == 0 && scriptPlayed; }
    /// One line for a failure message: status, signal or timeout, then the output.
    std::string Describe() const;
};

/// Runs the game in folder (its working directory) with the input script,
/// prefixed by wrapper (for example valgrind and its options) when given.
GameRunResult RunGame(const std::string& folder, const std::string& script,
                      const std::vector<std::string>& wrapper = {}, int timeLimitSeconds = 60);

/// The bytes of the file at path; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

/// True when line is one of the error reports the game defines for its
/// loaders: a bitmap that failed to load, a world file that cannot be
/// opened, or a mission file's error and the note that it is not played.
bool IsLoaderReport(const std::string& line);

/// A short game as a player plays it on the screen layout of layoutFile (a
/// window definition file): both spawn buttons, a selection, move and attack
/// orders, scrolling, the menu opened and closed, the redraw and test-text
/// keys and idle turns between them. The shim presses q after it.
std::string PlayerScript(const std::string& layoutFile);
