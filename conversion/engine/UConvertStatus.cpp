/*
 * Keeps the figures of one item's run: Start zeroes the counts and stamps the clock, Finish stamps
 * the end, and both set their values before firing, so a handler reads the new state.
 */
#include "conversion/engine/UConvertStatus.h"

#include "core/text/UTimeUtil.h"

void TConvertStatus::Start()
{
    ConvertedRows = 0;
    ErrorCount = 0;
    UnmatchedRows = 0;
    ReachedEnd = false;
    Message.clear();
    ErrorMessage.clear();
    StartTick = GetTickCountMs();
    Fire(OnStart);
}

void TConvertStatus::Finish()
{
    EndTick = GetTickCountMs();
    Fire(OnEnd);
}

void TConvertStatus::FixTotalRows()
{
    // With 90 rows converted, 10 unmatched and a total of -1, the total becomes 100; after an
    // error it stays as it was.
    if (TotalRows != ConvertedRows + UnmatchedRows && ErrorCount == 0)
        TotalRows = ConvertedRows + UnmatchedRows;
}

double TConvertStatus::GetElapsed() const
{
    // Measured up to now, not to EndTick, so it goes on growing after Finish.
    return GetTickCountMs() - StartTick;
}

void TConvertStatus::Clear()
{
    TotalRows = 0;
    ConvertedRows = 0;
    ErrorCount = 0;
    UnmatchedRows = 0;
    ReachedEnd = false;
    StartTick = EndTick = GetTickCountMs();
    Message.clear();
    ErrorMessage.clear();
    SourceName.clear();
    DestName.clear();
}

void TConvertStatus::ClearEvents()
{
    OnStart = OnEnd = OnError = OnMessage = OnRecord = nullptr;
}
