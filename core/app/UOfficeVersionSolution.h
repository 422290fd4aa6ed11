#pragma once

#include <QString>

// The hint an error report gives for an error of the Office file drivers
// (Access and Excel files): install the Access database engine, or install
// the program of the other architecture.
class TOfficeVersionSolution {
public:
    // Gathered by Solve.
    QString Message;
    QString OSArch;
    QString BuildArch;
    QString AccessArch;
    QString AccessVersion;
    // The result.
    QString Hint;
    QString Keyword;

    // Gathers the system's texts for the text, then Decide.
    bool Solve(const QString& text);
    // True when the gathered texts call for a hint, which is then in Hint
    // and Keyword.
    bool Decide();
};
