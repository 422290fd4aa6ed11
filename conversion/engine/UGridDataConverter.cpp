#include "conversion/engine/UGridDataConverter.h"

#include "conversion/io/UBadFileCreator.h"
#include "conversion/session/UConvertItem.h"
#include "core/log/ULog.h"
#include "core/protocols/UDataReader.h"
#include "core/protocols/UDataWriter.h"
#include "platform/Exception.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int WriteErrorDebugLines = 20;

// A failure after which no row of the item can be written: the transaction
// is gone, the statement cannot run any more, the server is out of a
// resource (a full disk or table space), or its state fails every row (a
// lock held too long by another session, its time limit, a deadlock).
bool EndsWriting(const std::exception& failure)
{
    return IsTransactionLost(failure) || FailsEveryRow(failure);
}

// A value as the run log shows it: "NULL" for NULL, with length 0, which
// no text "NULL" has.
QString LoggedValue(const QString& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value;
}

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
    m_writing = false;
    m_committedRows = 0;
    m_inDoubtRows = 0;
    m_started = false;
    m_failureReported = false;
    // A shared writer left open by an earlier run ends before a new one is made.
    if (ConvertItem->TakesPartInFirstStep())
        FinishSharedWriter();

    LogDebug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    ConvertItem->Prepare();
    LogDebug(QStringLiteral("TGridDataConverter.Init DataReader"));
    Reader = ConvertItem->Reader;
    LogDebug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    Writer = ConvertItem->Writer;
    LogDebug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    BadFileCreator = ConvertItem->BadFileCreator.get();
    MaxErrors = ConvertItem->GetErrorsToAllow();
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
    // Before the writer starts (a Replace deletes every row then): a
    // refused row must have a place, or the item fails here.
    BadFileCreator->PrepareFolder();
    ColumnCount = Reader->GetColumnCount();
}

void TGridDataConverter::CalcTotalRows()
{
    Status->TotalRows = Reader->GetRowCount();
    LogDebug(QStringLiteral("CalcTotalRows: ") + QString::number(Status->TotalRows));
}

void TGridDataConverter::StartConvert()
{
    m_queueing = false;
    m_queued = 0;
    m_sentCount = 0;
    m_currentRecord = 0;
    m_limitRecord = -1;
    m_endAfterQueue = false;
    TIterativeConverter::StartConvert();
    m_started = true;
    // A stop asked while the item opened its source and counted its rows
    // (their statements may wait long) is heard before the writer starts:
    // a Replace then deletes nothing, and no row is read or written.
    if (StopHeard())
        return;
    try {
        if (ConvertItem->TakesPartInFirstStep()) {
            LogDebug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            Writer->BeforeWork();
            if (ConvertItem->HasSharedWriter())
                ConvertItem->OpenSharedWriter = Writer;
        }
        m_writing = !ConvertItem->HasSharedWriter() || ConvertItem->OpenSharedWriter == Writer;
        m_committedAtStart = Writer->GetCommittedCount();
        m_unmatchedAtStart = Writer->GetUnmatchedCount();
        LogDebug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        Reader->GotoIndex(1);
        m_queueing = Writer->StartQueue();
        m_values.assign(ColumnCount, QString());
        m_filteredColumns.clear();
        if (m_queueing)
            FindFilteredColumns();
        LogDebug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        ReportRecordError(message);
        m_failureReported = true;
        throw Exception(message);
    }
}

bool TGridDataConverter::HasNext()
{
    return !m_endAfterQueue && Reader->HasNext();
}

void TGridDataConverter::Next()
{
    Reader->Next();
}

int TGridDataConverter::GetRecordIndex()
{
    // Ended by queued rows: where the loop would have stopped row by row.
    if (m_endAfterQueue)
        return m_limitRecord + 1;
    return Reader ? Reader->GetRowIndex() : 0;
}

void TGridDataConverter::FindFilteredColumns()
{
    for (int i = 0; i < ColumnCount; ++i) {
        bool filters = true;
        try {
            filters = Reader->FiltersValue(i);
        } catch (const std::exception&) {
            // Read again for the raw value, whose failure is kept as before.
        }
        if (filters)
            m_filteredColumns.push_back(i);
    }
}

void TGridDataConverter::ConvertOneRecord()
{
    m_currentRecord = GetRecordIndex();
    // The block the writer wrote meanwhile is reported and committed as
    // soon as it is done; its error limit ends the item before this record.
    if (m_sentCount > 0 && Writer->SentQueueWritten() && !AwaitSentRows(false))
        return;
    // A row that may be queued is read straight into its place in the queue.
    std::vector<QString>& values = m_queueing ? NextQueuedRow().Values : m_values;
    Writer->BeginRecord();
    for (int i = 0; i < ColumnCount; ++i) {
        QString& value = values[i];
        try {
            value = Reader->FilteredValue(i);
        } catch (const std::exception& e) {
            if (WriteQueuedRows(false))
                ReportReadFailure(i, ExceptionMessage(e));
            return;
        }
        try {
            Writer->SetValue(i, value);
        } catch (const std::exception& e) {
            if (WriteQueuedRows(false))
                ReportSetValueFailure(i, value, ExceptionMessage(e));
            return;
        }
    }
    try {
        Writer->Write();
    } catch (const std::exception& e) {
        if (EndsWriting(e))
            RaiseWritingEnded(e);
        if (WriteQueuedRows(false))
            ReportWriteFailure(ExceptionMessage(e));
        return;
    }
    Status->UnmatchedRows = qint32(Writer->GetUnmatchedCount() - m_unmatchedAtStart);
    // Only a row the writer took is queued: the queue's rows and the
    // writer's match one to one.
    if (m_queueing) {
        QueueCurrentRow();
        if (Writer->QueueFull())
            SendQueuedRows();
    }
}

TGridDataConverter::TQueuedRow& TGridDataConverter::NextQueuedRow()
{
    if (static_cast<int>(m_queue.size()) <= m_queued)
        m_queue.resize(m_queued + 1);
    TQueuedRow& row = m_queue[m_queued];
    row.Values.resize(ColumnCount);
    return row;
}

void TGridDataConverter::QueueCurrentRow()
{
    TQueuedRow& row = m_queue[m_queued++];
    row.RecordIndex = m_currentRecord;
    row.PositionRow = Reader->GetPositionRow();
    row.ValueErrors.clear();
    // The values read are the raw ones but where the reader's filter can
    // change them.
    for (const int i : m_filteredColumns) {
        try {
            row.Values[i] = Reader->GetValue(i);
        } catch (const std::exception& e) {
            row.Values[i].clear();
            row.ValueErrors.resize(ColumnCount);
            row.ValueErrors[i] = ExceptionMessage(e);
        }
    }
}

void TGridDataConverter::SendQueuedRows()
{
    if (!AwaitSentRows(false))
        return;
    // The writer stops where the error limit would. A shared writer's
    // transaction outlives a failed item, so rows after one whose report
    // failed must never be in it: its blocks are written at once.
    const int allowed = MaxErrors > 0 ? MaxErrors - Status->ErrorCount : std::numeric_limits<int>::max();
    if (!ConvertItem->HasSharedWriter() && Writer->SendQueue(allowed)) {
        std::swap(m_queue, m_sent);
        m_sentCount = std::exchange(m_queued, 0);
        return;
    }
    WriteQueuedRows(false);
}

bool TGridDataConverter::AwaitSentRows(bool atEnd)
{
    if (m_sentCount == 0)
        return !m_endAfterQueue;
    const int sent = std::exchange(m_sentCount, 0);
    const int limitRow = HandToWriter(&TDataWriter::AwaitQueue, m_sent, sent);
    if (limitRow < 0)
        return true;
    // The rows read after the limit's one are never written (the writer
    // dropped its queue too).
    m_queued = 0;
    return !EndAtLimit(m_sent[limitRow].RecordIndex, atEnd);
}

bool TGridDataConverter::EndAtLimit(int limitRecord, bool atEnd)
{
    m_limitRecord = limitRecord;
    // Row by row the loop would have stopped before the record after the
    // limit's one, with the limit's message, when there was such a record.
    // For the current record the loop itself sees the limit next.
    if (m_limitRecord < m_currentRecord || (atEnd && !Stopped && Reader->HasNext())) {
        CheckErrorLimit();
        m_endAfterQueue = true;
    }
    return m_endAfterQueue;
}

bool TGridDataConverter::WriteQueuedRows(bool atEnd)
{
    if (!AwaitSentRows(atEnd))
        return false;
    if (m_queued == 0)
        return !m_endAfterQueue;
    const int queued = std::exchange(m_queued, 0);
    const int limitRow = HandToWriter(&TDataWriter::WriteQueue, m_queue, queued);
    if (limitRow < 0)
        return true;
    return !EndAtLimit(m_queue[limitRow].RecordIndex, atEnd);
}

int TGridDataConverter::HandToWriter(void (TDataWriter::*hand)(const TDataWriter::TQueueFailure&),
                                     const std::vector<TQueuedRow>& rows, int count)
{
    int limitRow = -1;
    try {
        (Writer->*hand)([&](int index, const QString& message) {
            if (index < 0 || index >= count)
                return true;
            ReportQueuedFailure(rows[index], message);
            if (MaxErrors > 0 && Status->ErrorCount > MaxErrors) {
                limitRow = index;
                return false;
            }
            return true;
        });
    } catch (const std::exception& e) {
        if (EndsWriting(e))
            RaiseWritingEnded(e);
        throw;
    }
    return limitRow;
}

void TGridDataConverter::ReportQueuedFailure(const TQueuedRow& row, const QString& message)
{
    ReportWriteFailure(
        Reader->PositionTextOf(row.PositionRow),
        [&row](int column) {
            if (column < static_cast<int>(row.ValueErrors.size()) && !row.ValueErrors[column].isEmpty())
                throw Exception(row.ValueErrors[column]);
            return column < static_cast<int>(row.Values.size()) ? row.Values[column] : QString();
        },
        message);
}

void TGridDataConverter::RaiseWritingEnded(const std::exception& failure)
{
    // Not a row's failure: every row since the last commit is gone with the
    // transaction (or, when the commit that ended it is in doubt, maybe
    // in), so none of them is counted or rejected, and no row may follow.
    // A statement that cannot run any more, a server out of a resource or
    // a lock or time limit of the server would fail every row after it the
    // same way: the item ends with the database's message.
    QString message = ExceptionMessage(failure);
    if (IsCommitInDoubt(failure))
        message = QStringLiteral("The connection was lost during a commit; whether the rows since the commit before "
                                 "were written is unknown.\r\n") +
                  message;
    else if (IsTransactionLost(failure))
        message = QStringLiteral("The transaction was lost; no row since the last commit was written.\r\n") + message;
    throw Exception::Rewrapped(failure, message);
}

void TGridDataConverter::FinishQueue()
{
    if (!m_queueing)
        return;
    WriteQueuedRows(true);
    m_queueing = false;
    if (m_currentRecord == 0)
        return;
    // The converted count as the loop leaves it after the last record it ran.
    const int last = m_limitRecord >= 0 ? m_limitRecord : m_currentRecord;
    const int converted = std::max(0, last - Status->ErrorCount - Status->UnmatchedRows);
    if (converted != Status->ConvertedRows) {
        Status->ConvertedRows = converted;
        Status->DoRecord();
    }
}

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
                            Reader->GetColumnName(column) + u']' + QStringLiteral(", Value: ") + LoggedValue(value);
    BadFileCreator->WriteRow();
    ReportError(context, message);
}

void TGridDataConverter::ReportWriteFailure(const QString& message)
{
    ReportWriteFailure(
        Reader->GetPositionText(), [this](int column) { return Reader->GetValue(column); }, message);
}

void TGridDataConverter::ReportWriteFailure(const QString& position, const std::function<QString(int column)>& valueOf,
                                            const QString& message)
{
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
            value = valueOf(i);
            // A NULL stays null, whatever trimming an empty text gives.
            if (!value.isNull())
                value = value.trimmed();
        } catch (const std::exception& e) {
            value = ExceptionMessage(e);
        }
        context += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") + LoggedValue(value) +
                   QStringLiteral("  Length: ") + QString::number(value.size()) + QStringLiteral("\r\n");
    }
    BadFileCreator->WriteRow(valueOf);
    ReportError(context, message);
}

void TGridDataConverter::StopRollingBack()
{
    RollBackOnStop = true;
    Stop();
    if (Writer && m_writing)
        Writer->CommitNoMore();
}

void TGridDataConverter::EndConvert()
{
    if (Stopped && RollBackOnStop && m_writing) {
        LogDebug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AbortWork"));
        if (ConvertItem->OpenSharedWriter == Writer)
            ConvertItem->OpenSharedWriter = nullptr;
        // The block the writer was writing when the stop came is rolled
        // back with the rest: none of its rows is in the target, so none
        // of its failures is reported either (a run again meets them).
        m_sentCount = 0;
        DropUncommittedRows(false);
    } else {
        FinishQueue();
    }
    if (m_writing && ConvertItem->TakesPartInLastStep()) {
        LogDebug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
        ConvertItem->OpenSharedWriter = nullptr;
        try {
            Writer->AfterWork();
        } catch (const std::exception& e) {
            ReportRecordError(ExceptionMessage(e));
            m_failureReported = true;
            RaiseAfterWorkFailure(e);
        }
        m_writing = false;
        m_committedRows = Status->ConvertedRows;
        LogDebug(QStringLiteral("TGridDataConverter.EndConvert Done"));
    }
    if (BadFileCreator->HasRows())
        ReportRecordError(QStringLiteral("Please see the Bad File: ") + BadFileCreator->FileName() + u'.');
    TIterativeConverter::EndConvert();
}

void TGridDataConverter::FinishSharedWriter()
{
    if (!ConvertItem || !ConvertItem->OpenSharedWriter)
        return;
    TDataWriter* writer = ConvertItem->OpenSharedWriter;
    // Cleared first: a failed AfterWork is never run a second time.
    ConvertItem->OpenSharedWriter = nullptr;
    if (RollBackOnStop) {
        LogDebug(QStringLiteral("TGridDataConverter.FinishSharedWriter DataWriter.AbortWork"));
        writer->AbortWork();
        return;
    }
    LogDebug(QStringLiteral("TGridDataConverter.FinishSharedWriter DataWriter.AfterWork"));
    try {
        writer->AfterWork();
    } catch (const std::exception& e) {
        // No record stands behind this failure: the text is the message alone.
        Status->ErrorMessage = ExceptionMessage(e);
        Status->DoError();
        LogError(Status->ErrorMessage);
        writer->AbortWork();
        RaiseAfterWorkFailure(e);
    }
}

void TGridDataConverter::RaiseAfterWorkFailure(const std::exception& failure)
{
    // The final commit failed: whatever was written since the last commit
    // is lost, or in doubt, so the item must not count as a success.
    const QString what =
        IsCommitInDoubt(failure)
            ? QStringLiteral("DataWriter.AfterWork failed, the outcome of the last commit is unknown: ")
            : QStringLiteral("DataWriter.AfterWork failed, the rows since the last commit were not "
                             "written: ");
    throw Exception(what + ExceptionMessage(failure), ExceptionSqlState(failure), true, IsCommitInDoubt(failure));
}

void TGridDataConverter::AbortConvert(const std::exception& failure)
{
    // What ended the item reaches the status once, whatever it was. It is
    // not printed or logged here: the failure passes on to the executor,
    // which reports it, and a second line of the same text (a rejected-row
    // file that cannot be written) would only repeat it.
    if (m_started && !m_failureReported) {
        m_failureReported = true;
        SetRecordError(ExceptionMessage(failure));
    }
    if (!Writer || !m_writing)
        return;
    // A shared writer whose transaction is still whole goes on with the
    // next item and ends at the end of the run; its queued rows are written
    // in Finalize.
    if (ConvertItem->OpenSharedWriter == Writer && !EndsWriting(failure)) {
        m_committedRows = Status->ConvertedRows;
        return;
    }
    if (ConvertItem->OpenSharedWriter == Writer)
        ConvertItem->OpenSharedWriter = nullptr;
    LogDebug(QStringLiteral("TGridDataConverter.AbortConvert DataWriter.AbortWork"));
    DropUncommittedRows(IsTransactionLost(failure));
}

void TGridDataConverter::DropUncommittedRows(bool transactionLost)
{
    m_writing = false;
    // A block sent was handed on: its failures are reported as when it was
    // written at once. Rows queued here were never handed on: nothing of
    // them is written.
    try {
        AwaitSentRows(false);
    } catch (const std::exception&) {
        // Whatever it lost is dropped with the rest below.
    }
    m_queued = 0;
    m_queueing = false;
    Writer->AbortWork();
    const qint64 committed = Writer->GetCommittedCount();
    m_inDoubtRows = qint32(Writer->GetInDoubtCount());
    if (committed >= 0)
        Status->ConvertedRows = qint32(std::max<qint64>(0, committed - m_committedAtStart));
    else if (transactionLost)
        Status->ConvertedRows = 0; // a writer that cannot tell lost what it had: nothing is counted
    // Otherwise the writer keeps every row it wrote (a file): the rows converted stay.
    m_committedRows = Status->ConvertedRows;
}

void TGridDataConverter::Finalize()
{
    // The item's reader, writer and file are done with; none of them is
    // touched again after this (the reader may be freed by the next item).
    // Rows still queued when the item failed were handed to the writer
    // and are written, as each was when it was handed over row by row.
    if (m_queued > 0 || m_sentCount > 0) {
        try {
            FinishQueue();
        } catch (const std::exception& e) {
            ReportRecordError(ExceptionMessage(e));
        }
    }
    m_queueing = false;
    TDataReader* reader = std::exchange(Reader, nullptr);
    TBadFileCreator* badFile = std::exchange(BadFileCreator, nullptr);
    Writer = nullptr;
    // Each is ended whatever the other does: a rejected-row file that
    // cannot be saved must not leave the reader's transaction open.
    QString failure;
    try {
        if (badFile)
            badFile->Finish();
    } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
    }
    try {
        if (reader)
            reader->Close();
    } catch (const std::exception& e) {
        if (failure.isEmpty())
            failure = ExceptionMessage(e);
    }
    if (failure.isEmpty())
        return;
    // Reported by the executor, as in AbortConvert.
    if (m_started && !m_failureReported) {
        m_failureReported = true;
        Status->ErrorMessage = failure;
    }
    throw Exception(failure);
}

void TGridDataConverter::ResetStatus()
{
    Stopped = false;
    Status->Clear();
}
