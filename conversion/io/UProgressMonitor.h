#pragma once

#include "core/rtti/UObject.h"

// Drives the progress of a run: a bar and three texts (message, notice,
// percent). Screen updates are thinned to every Step-th position.
class TProgressMonitor : public TObject {
    LVX_CLASS(TProgressMonitor)
public:
    // Milliseconds of the tick counter at the start of the measured work.
    double StartTick = 0;
    // Refresh step; never 0.
    qint32 Step = 1;
    // "records", or the items word of a set run ("tables").
    QString UnitWord;

    virtual void SetTotal(int total) = 0;
    virtual void Progress(int position) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Reset() = 0;
    virtual void SetNotify(const QString& text) = 0;
    virtual void SetMessage(const QString& text) = 0;

    void SetStep(int step) { Step = step == 0 ? 1 : step; }

    // "50 %": the position's share of the total, rounded to a whole number.
    static QString PercentText(int position, int total);
    // "250 records / 1000 records    Elapsed: 00:00:01    Remaining: 00:00:03";
    // an unknown total (0 or less) reads "> " + position and leaves no
    // time remaining.
    static QString ProgressText(int position, const QString& unitWord, int total, double elapsedMs);
};
