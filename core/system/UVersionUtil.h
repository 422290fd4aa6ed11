#pragma once

#include <QString>

// The version of a program file: the version compiled into this program for
// its own executable, "x.x.x.x" for any other file (no version resources here).
QString GetFileVersionText(const QString& file);
struct TVersionParts {
    QString Major, Minor, Release, Build;
};
// Splits "1.7.1.180905" into 1, 7, 1 and 180905; longer first parts are
// taken whole up to their dot, a missing part is "x".
TVersionParts SplitVersionText(const QString& version);
// "major.minor" of GetFileVersionText.
QString GetMajorMinorVersion(const QString& file);
// The path of the running program.
QString ApplicationFilePath();
