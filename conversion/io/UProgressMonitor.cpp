/*
 * Builds the percent and progress texts from the numbers passed in, without reading the monitor's
 * own fields.
 */
#include "conversion/io/UProgressMonitor.h"

#include "core/text/UTimeUtil.h"

#include <cmath>

// The total must be known and above 0, as there is no branch for an unknown one. Position 1 of 8
// is 12.5, which reads "13 %".
QString TProgressMonitor::PercentText(int position, int total)
{
    // Halves round away from zero, as the format of the original texts did.
    const double percent = double(position) * 100.0 / double(total);
    return QString::number(std::round(percent), 'f', 0) + QStringLiteral(" %");
}

QString TProgressMonitor::ProgressText(int position, const QString& unitWord, int total, double elapsedMs)
{
    // Position 250 with total 0 reads "> 250".
    const QString totalText = total <= 0 ? QStringLiteral("> ") + QString::number(position) : QString::number(total);
    const double remaining = total <= 0 ? 0 : EstimateRemainingTime(elapsedMs, position, total);
    return QString::number(position) + u' ' + unitWord + QStringLiteral(" / ") + totalText + u' ' + unitWord +
           QStringLiteral("    Elapsed: ") + FormatElapsedTime(elapsedMs) + QStringLiteral("    Remaining: ") +
           FormatElapsedTime(remaining);
}
