#pragma once

#include <QString>

// The errors of a window-mode run: a memory log of error level and 1024
// characters on the "Global" logger, between Start and Stop. A run that ends
// with errors in it opens the exception report.
class TExceptionStat {
public:
    static void Start();
    static void Stop();
    static bool HasErrors();
    static void Clear();
    // The exception report with the message when errors were collected,
    // then an empty collection.
    static void ReportIfErrors(const QString& message);
};
