// What the data checker reports: findings located by file and line, kept in
// the order the game reads its files, and printed as text or as JSON.
#pragma once

#include <string>
#include <vector>

enum class Severity
{
    error,    ///< the game loses or misreads something the modder wrote
    warning,  ///< the game copes, but probably not as meant
};

/// One problem found in the data.
struct Finding
{
    std::string file;     ///< path of the file the problem is in
    int line;             ///< 1-based line; 0: the file as a whole
    Severity severity;    ///< error or warning
    std::string message;  ///< what is wrong and what the game does about it
};

class CFindings
{
public:
    /// Adds a finding.
    void Add(const std::string& file, int line, Severity severity, const std::string& message);

    /// Notes that the checks read file, so that its findings come in the
    /// order the files were read, even when a later file is reported first.
    void NoteFile(const std::string& file);

    /// True when any finding is an error.
    bool HasError() const;

    /// The findings grouped by file in the order the files were noted (or
    /// first reported), each file's findings by ascending line.
    std::vector<Finding> InFileOrder() const;

private:
    std::vector<Finding> findings;  ///< in the order they were added
    std::vector<std::string> files; ///< in the order they were noted
};

/// "file:line: error|warning: message", one finding a line.
std::string FormatText(const std::vector<Finding>& findings);

/// One JSON array of objects with the keys file, line, severity and message.
std::string FormatJson(const std::vector<Finding>& findings);
