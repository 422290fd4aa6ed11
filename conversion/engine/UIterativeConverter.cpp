/*
 * Runs one item's record loop over steps that a derived class supplies, keeping the status current
 * on the way. Execute prepares the item, loops until the records run out or a stop condition
 * holds, then closes the status; a failure in these steps goes through CleanUpFailure and is
 * raised again. A reported record failure does not end the loop by itself: the error count is
 * checked before the next record is converted.
 */
#include "conversion/engine/UIterativeConverter.h"

#include "core/log/ULog.h"

#include <algorithm>

namespace {
const QString StepHasNext = QStringLiteral("HasNext");
const QString StepConvertOneRecord = QStringLiteral("ConvertOneRecord");
const QString StepAfterRecord = QStringLiteral("DoAfterConvertOneRecord");
const QString StepNext = QStringLiteral("Next");
constexpr int MaxLoggedErrors = 5;
} // namespace

TIterativeConverter::TIterativeConverter() : Status(std::make_unique<TConvertStatus>()) {}

TIterativeConverter::~TIterativeConverter()
{
    Stop();
}

bool TIterativeConverter::Execute()
{
    try {
        Init();
        StartConvert();
        ConvertRecords();
        EndConvert();
    } catch (const std::exception& e) {
        CleanUpFailure(&e);
        throw;
    } catch (...) {
        CleanUpFailure(nullptr);
        throw;
    }
    // Outside the try, so Finalize is called once per item: here on success, in CleanUpFailure
    // otherwise. What it raises here reaches the caller directly.
    Finalize();
    return true;
}

void TIterativeConverter::CleanUpFailure(const std::exception* failure)
{
    // The first error is the one that counts; this only cleans up.
    try {
        // Null stands for an exception not derived from std::exception; AbortConvert is then
        // skipped, but Finalize still runs.
        if (failure)
            AbortConvert(*failure);
    } catch (...) {
    }
    try {
        Finalize();
    } catch (...) {
    }
}

void TIterativeConverter::StartConvert()
{
    Stopped = false;
    m_errorLimitReached = false;
    LoggedErrorCount = 0;
    CalcTotalRows();
    Status->Start();
}

void TIterativeConverter::EndConvert()
{
    if (!Stopped)
        Status->FixTotalRows();
    // Running into the row limit still counts as reaching the end; a stop or the error limit does
    // not.
    Status->ReachedEnd = !Stopped && !m_errorLimitReached;
    Status->Finish();
}

void TIterativeConverter::ConvertRecords()
{
    RecordCounter = 0;
    Step = StepHasNext;
    // Stopped before the first record (StartConvert heard a stop): nothing
    // is read, not even whether there is a record.
    while (!Stopped && HasNext() && !IsStopCondition()) {
        Step = StepConvertOneRecord;
        ConvertOneRecord();
        Step = StepAfterRecord;
        DoAfterConvertOneRecord();
        Step = StepNext;
        Next();
        ++RecordCounter;
    }
}

void TIterativeConverter::ReportRecordError(const QString& message)
{
    SetRecordError(message);
    Status->DoError();
    LogError(message);
}

void TIterativeConverter::SetRecordError(const QString& message)
{
    Status->ErrorMessage =
        QStringLiteral("On record index ") + QString::number(GetRecordIndex()) + QStringLiteral(", ") + message;
}

void TIterativeConverter::ReportError(const QString& context, const QString& message)
{
    Status->ErrorMessage = context + QStringLiteral("\r\n") + message;
    Status->DoError();
    LogErrorCapped(message);
}

void TIterativeConverter::LogErrorCapped(const QString& message)
{
    if (LoggedErrorCount >= MaxLoggedErrors)
        return;
    LogError(message);
    ++LoggedErrorCount;
}

bool TIterativeConverter::CheckErrorLimit()
{
    // With MaxErrors at 3, the third failure is still allowed and the fourth ends the item.
    if (MaxErrors <= 0 || Status->ErrorCount <= MaxErrors)
        return false;
    Status->Message =
        QStringLiteral("Maxinum error count (") + QString::number(MaxErrors) + QStringLiteral(") exceeded. ");
    m_errorLimitReached = true;
    LogInfo(Status->Message);
    Status->DoMessage();
    return true;
}

bool TIterativeConverter::IsRowLimitReached()
{
    return Status->TotalRows != -1 && GetRecordIndex() > Status->TotalRows;
}

bool TIterativeConverter::IsStopCondition()
{
    // Stopped is tested first, so a stopped item does not also announce the error limit, which
    // CheckErrorLimit does as a side effect.
    return Stopped || CheckErrorLimit() || IsRowLimitReached();
}

bool TIterativeConverter::StopHeard()
{
    if (HearStop)
        HearStop();
    return Stopped;
}

void TIterativeConverter::DoAfterConvertOneRecord()
{
    TConvertStatus& status = *Status;
    // Runs before Next, so the index is still that of the record just converted: index 10 with 2
    // errors and 1 unmatched row gives 7.
    status.ConvertedRows = std::max(0, GetRecordIndex() - status.ErrorCount - status.UnmatchedRows);
    status.DoRecord();
    if (ProcessMessages)
        ProcessMessages();
}
