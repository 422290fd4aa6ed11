/*
 * Carries rows one at a time from a convert item's reader to its writer and accounts for those
 * that fail. Init borrows both from the item, along with its bad file creator, StartConvert
 * readies the writer and goes to the first row, ConvertOneRecord moves a row, and EndConvert and
 * Finalize close the work. A failing row is counted and reported, while a failure to start or to
 * finish writing is thrown. A writer can be shared by several items; OpenSharedWriter then
 * remembers that its AfterWork is still due.
 */
#include "conversion/UGridDataConverter.h"

#include "conversion/UBadFileCreator.h"
#include "conversion/UConvertItem.h"
#include "core/UDataReader.h"
#include "core/UDataWriter.h"
#include "core/ULog.h"
#include "platform/Exception.h"

#include <utility>

namespace {

// Compared with the error count of the item, not with a count of log lines.
constexpr int WriteErrorDebugLines = 20;

} // namespace

void TGridDataConverter::Init()
{
    if (!ConvertItem)
        throw Exception(QStringLiteral("TGridDataConverter.Init: no convert item."));
    // A failing Prepare must not leave Finalize with the last item's reader.
    Reader = nullptr;
    Writer = nullptr;
    BadFileCreator = nullptr;
    ColumnCount = 0;
    // A shared writer left open by an earlier run ends before a new one is made.
    if (ConvertItem->TakesPartInFirstStep())
        FinishSharedWriter();

    LogDebug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    // Prepare comes before the three pointers are taken from the item, as they are read only once
    // here and kept until Finalize.
    ConvertItem->Prepare();
    LogDebug(QStringLiteral("TGridDataConverter.Init DataReader"));
    Reader = ConvertItem->Reader;
    LogDebug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    Writer = ConvertItem->Writer;
    LogDebug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    BadFileCreator = ConvertItem->BadFileCreator.get();
    MaxErrors = ConvertItem->GetErrorsToAllow();
    // Both descriptions are set before Reader->Open, so the status already names source and
    // destination if opening throws.
    Status->SourceName = Reader->GetDesc();
    Status->DestName = Writer->GetDesc();
    // Record-level debugging is always on: -1 is the Boolean true as a number.
    LogDebug(QStringLiteral("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1"));
    LogDebug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    Reader->Open();
    LogDebug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    ConvertItem->DoAfterDataReaderOpen();
    LogDebug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    BadFileCreator->StartCreate();
    // Read after Open and then kept for the whole item: the row loop and the write error report
    // both run to this count.
    ColumnCount = Reader->GetColumnCount();
}

void TGridDataConverter::CalcTotalRows()
{
    Status->TotalRows = Reader->GetRowCount();
    LogDebug(QStringLiteral("CalcTotalRows: ") + QString::number(Status->TotalRows));
}

void TGridDataConverter::StartConvert()
{
    TIterativeConverter::StartConvert();
    try {
        if (ConvertItem->TakesPartInFirstStep()) {
            LogDebug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            Writer->BeforeWork();
            // Remembered only once BeforeWork has succeeded, so FinishSharedWriter does not call
            // AfterWork on a writer whose BeforeWork threw.
            if (ConvertItem->HasSharedWriter())
                ConvertItem->OpenSharedWriter = Writer;
        }
        LogDebug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        // Rows are counted from 1. This runs for each item, also for one that skips BeforeWork
        // because the shared writer is already at work.
        Reader->GotoIndex(1);
        LogDebug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const std::exception& e) {
        // Reported first, then thrown on as a plain Exception that keeps the text but not the
        // original type.
        const QString message = ExceptionMessage(e);
        ReportRecordError(message);
        throw Exception(message);
    }
}

bool TGridDataConverter::HasNext()
{
    return Reader->HasNext();
}

void TGridDataConverter::Next()
{
    Reader->Next();
}

int TGridDataConverter::GetRecordIndex()
{
    // 0 stands for no row: before Init has set the reader and after Finalize has let go of it.
    return Reader ? Reader->GetRowIndex() : 0;
}

// The first failure ends the row, so a row with an unreadable or refused value never reaches
// Write. Reading, setting and writing have a try block each, which lets the report name the stage
// and, for the first two, the column.
void TGridDataConverter::ConvertOneRecord()
{
    Writer->BeginRecord();
    for (int i = 0; i < ColumnCount; ++i) {
        QString value;
        try {
            value = Reader->FilteredValue(i);
        } catch (const std::exception& e) {
            ReportReadFailure(i, ExceptionMessage(e));
            return;
        }
        try {
            Writer->SetValue(i, value);
        } catch (const std::exception& e) {
            ReportSetValueFailure(i, value, ExceptionMessage(e));
            return;
        }
    }
    try {
        Writer->Write();
    } catch (const std::exception& e) {
        ReportWriteFailure(ExceptionMessage(e));
    }
}

// Unlike the other two reports, this one puts no row in the bad file.
void TGridDataConverter::ReportReadFailure(int column, const QString& message)
{
    LogDebug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(") + QString::number(column) +
             u')');
    ++Status->ErrorCount;
    ReportError(QStringLiteral("Read Data Error, at: ") + Reader->GetPositionText(), message);
}

void TGridDataConverter::ReportSetValueFailure(int column, const QString& value, const QString& message)
{
    LogDebug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") + QString::number(column) +
             u')');
    ++Status->ErrorCount;
    const QString context = QStringLiteral("Set Value Error, at ") + Reader->GetPositionText() +
                            QStringLiteral(", Col: ") + QString::number(column) + QStringLiteral(" [") +
                            Reader->GetColumnName(column) + u']' + QStringLiteral(", Value: ") + value;
    // The count is raised and the row saved before ReportError, so both stand even if that call
    // ends the run.
    BadFileCreator->WriteRow();
    ReportError(context, message);
}

void TGridDataConverter::ReportWriteFailure(const QString& message)
{
    const QString position = Reader->GetPositionText();
    // ErrorCount also includes read and set value errors, so these use up the limit too. With
    // write errors alone, counts 0 to 19 log a line each, count 20 logs the closing line, and
    // later ones log nothing here.
    if (Status->ErrorCount < WriteErrorDebugLines)
        LogDebug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") + position +
                 QStringLiteral(": ") + message);
    else if (Status->ErrorCount == WriteErrorDebugLines)
        LogDebug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
    ++Status->ErrorCount;

    QString context = QStringLiteral("Write Data Error, at: ") + position + QStringLiteral("\r\n");
    for (int i = 0; i < ColumnCount; ++i) {
        QString value;
        try {
            // The length printed below is that of the trimmed text: " ab " is shown with length 2.
            // A column that cannot be read shows its error text instead, so the report still
            // covers the whole row.
            value = Reader->GetValue(i).trimmed();
        } catch (const std::exception& e) {
            value = ExceptionMessage(e);
        }
        context += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") + value +
                   QStringLiteral("  Length: ") + QString::number(value.size()) + QStringLiteral("\r\n");
    }
    BadFileCreator->WriteRow();
    ReportError(context, message);
}

void TGridDataConverter::EndConvert()
{
    if (ConvertItem->TakesPartInLastStep()) {
        LogDebug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
        // Cleared before AfterWork, so that a failure here does not lead FinishSharedWriter to run
        // it again. RaiseAfterWorkFailure throws, which skips the bad file notice and the
        // inherited EndConvert.
        ConvertItem->OpenSharedWriter = nullptr;
        try {
            Writer->AfterWork();
        } catch (const std::exception& e) {
            ReportRecordError(ExceptionMessage(e));
            RaiseAfterWorkFailure(ExceptionMessage(e));
        }
        LogDebug(QStringLiteral("TGridDataConverter.EndConvert Done"));
    }
    if (BadFileCreator->HasRows())
        ReportRecordError(QStringLiteral("Please see the Bad File: ") + BadFileCreator->FileName() + u'.');
    TIterativeConverter::EndConvert();
}

void TGridDataConverter::FinishSharedWriter()
{
    // Takes the writer from the item rather than from Writer, which Init has already set to null
    // when it calls this. With no item or no open shared writer there is nothing to finish.
    if (!ConvertItem || !ConvertItem->OpenSharedWriter)
        return;
    TDataWriter* writer = ConvertItem->OpenSharedWriter;
    // Cleared first: a failed AfterWork is never run a second time.
    ConvertItem->OpenSharedWriter = nullptr;
    LogDebug(QStringLiteral("TGridDataConverter.FinishSharedWriter DataWriter.AfterWork"));
    try {
        writer->AfterWork();
    } catch (const std::exception& e) {
        // No record stands behind this failure: the text is the message alone.
        Status->ErrorMessage = ExceptionMessage(e);
        Status->DoError();
        LogError(Status->ErrorMessage);
        RaiseAfterWorkFailure(Status->ErrorMessage);
    }
}

void TGridDataConverter::RaiseAfterWorkFailure(const QString& message)
{
    // The final commit failed: whatever was written since the last commit
    // is lost, so the item must not count as a success.
    throw Exception(QStringLiteral("DataWriter.AfterWork failed, the rows since the last commit were not written: ") +
                    message);
}

void TGridDataConverter::Finalize()
{
    // The item's reader, writer and file are done with; none of them is
    // touched again after this (the reader may be freed by the next item).
    TDataReader* reader = std::exchange(Reader, nullptr);
    TBadFileCreator* badFile = std::exchange(BadFileCreator, nullptr);
    Writer = nullptr;
    // Either pointer may be null, as when Prepare threw during Init or Finalize is called twice.
    // The bad file is finished while the reader is still open.
    if (badFile)
        badFile->Finish();
    if (reader)
        reader->Close();
}

void TGridDataConverter::ResetStatus()
{
    // Without this a converter stopped once would still carry the stop into its next run.
    Stopped = false;
    Status->Clear();
}
