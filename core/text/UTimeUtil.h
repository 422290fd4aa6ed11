#pragma once

#include "platform/cli/SqlTimeStamp.h"

#include <QDateTime>
#include <QString>

// The time separator of the user's locale (":" in most).
QChar LocaleTimeSeparator();
// Formats with a Qt date-time format in which every ":" prints as the
// locale's time separator; digits are never localised.
QString FormatLocaleDateTime(const QDateTime& time, const QString& format);

// Milliseconds of a monotonic clock (the system tick counter): differences
// give durations that never jump with the wall clock.
double GetTickCountMs();
// "hh:mm:ss" of a duration; seconds round half to even, so 59.5 s and more
// print as 60 in the seconds field.
QString FormatElapsedTime(double milliseconds);
// elapsed / (done / total) - elapsed; 0 when done or total is 0.
double EstimateRemainingTime(double elapsed, double done, double total);
// Replaces #yyyy#, #mm#, #dd#, #hh#, #mi# and #ss# (any case) by the
// current local date and time.
QString ExpandDatePlaceholders(const QString& text);
QString ExpandDatePlaceholders(const QString& text, const QDateTime& now);
QString FormatDateText(const QDateTime& time);
QString FormatTimeText(const QDateTime& time);
QString FormatDateTimeText(const QDateTime& time);
// "yyyy-mm-dd hh:mm:ss.zzz": the milliseconds always three digits, so the
// text reads back as the same time.
QString FormatSqlTimeStamp(const TSQLTimeStamp& ts);
// As above, then " +hh:mm" of the zone offset.
QString FormatSqlTimeStampOffset(const TSQLTimeStampOffset& ts);
