// Findings: collecting, ordering and printing them.
#include "check/Finding.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* SeverityName(Severity severity)
{
    return severity == Severity::error ? "error" : "warning";
}

/// A JSON string literal of text: quotes, backslashes and control
/// characters escaped, everything else (UTF-8 included) as it stands.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // compare below 0x20 and be escaped as a control character.
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

void CFindings::NoteFile(const std::string& file)
{
    // A file already noted keeps its place, so its first mention alone fixes where its findings
    // come in InFileOrder.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

void CFindings::Add(const std::string& file, int line, Severity severity, const std::string& message)
{
    // Noting the file here gives every finding's file an entry, which the ranking in InFileOrder
    // relies on.
    NoteFile(file);
    findings.push_back(Finding{file, line, severity, message});
}

bool CFindings::HasError() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.severity == Severity::error; });
}

std::vector<Finding> CFindings::InFileOrder() const
{
    auto rank = [this](const Finding& finding) {
        return std::find(files.begin(), files.end(), finding.file) - files.begin();
    };
    std::vector<Finding> ordered = findings;
    // Stable, so that findings of one line keep the order they were met in.
    std::stable_sort(ordered.begin(), ordered.end(), [&rank](const Finding& a, const Finding& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
    });
    return ordered;
}

std::string FormatText(const std::vector<Finding>& findings)
{
    std::string out;
    for (const Finding& finding : findings) {
        out += finding.file + ":" + std::to_string(finding.line) + ": " + SeverityName(finding.severity) +
               ": " + finding.message + "\n";
    }
    return out;
}

std::string FormatJson(const std::vector<Finding>& findings)
{
    std::string out = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& finding = findings[i];
        out += i ? ",\n " : "\n ";
        out += "{\"file\": " + JsonString(finding.file) + ", \"line\": " + std::to_string(finding.line) +
               ", \"severity\": \"" + SeverityName(finding.severity) +
               "\", \"message\": " + JsonString(finding.message) + "}";
    }
    // An empty list gives [] on one line; otherwise the closing bracket stands on a line of its
    // own.
    return out + (findings.empty() ? "]\n" : "\n]\n");
}
