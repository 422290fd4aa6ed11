/*
 * Runs the items of a conversion session one after another through a single converter and reports
 * on each. Execute binds the outputer to the converter's status and calls Convert, which loops
 * over ConvertOne and then prints the totals. A failing step of an item is mostly turned into that
 * item's result, so later items still run, while an exception that escapes Convert ends the run in
 * Execute. Stop and Terminate can come in while an item is running; they set the Stopped flag,
 * which is looked at between items and cleared when the run ends.
 */
#include "conversion/engine/UConvertSessionExecutor.h"

#include "conversion/engine/UBatchOutputer.h"
#include "conversion/engine/UConvertOutputer.h"
#include "conversion/engine/UGridDataConverter.h"
#include "conversion/io/UBadFileCreator.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/app/UApp.h"
#include "core/app/UExceptionStat.h"
#include "core/log/ULog.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "platform/Exception.h"

#include <QScopeGuard>

TConvertSessionExecutor::TConvertSessionExecutor() : Converter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

// The converter gets the address of the session's item, not a copy, so the session must stay alive
// while the converter may use it. With no session that pointer is null, and Execute then refuses
// to run.
void TConvertSessionExecutor::SetSession(TTaskSession* session)
{
    TSessionExecutor::SetSession(session);
    ConvertSession = TRttiUtil::CheckedCast<TConvertSession>(session);
    Converter->ConvertItem = ConvertSession ? &ConvertSession->ConvertItem() : nullptr;
}

void TConvertSessionExecutor::SetProcessMessages(std::function<void()> processMessages, std::function<void()> hearStop)
{
    Converter->ProcessMessages = std::move(processMessages);
    Converter->HearStop = std::move(hearStop);
}

// Sets the flag before telling the converter, so the item loop starts no further item. The line
// goes through Output once Execute has found a conversion outputer, which tolerates a failed log
// file; before that it goes to the plain outputer, if there is one.
void TConvertSessionExecutor::Stop()
{
    Stopped = true;
    Converter->Stop();
    if (ConvertOutputer)
        Output(QStringLiteral("Stopped"), false);
    else if (Outputer)
        Outputer->Print(QStringLiteral("Stopped"));
}

void TConvertSessionExecutor::Terminate()
{
    // The writer hears of it before "Stopped" is printed: no commit starts
    // after that line.
    Converter->StopRollingBack();
    Stop();
}

void TConvertSessionExecutor::PrintLine(const QString& text)
{
    Output(text, false);
    LogDebug(text);
}

void TConvertSessionExecutor::PrintErrorLine(const QString& text)
{
    Output(text, true);
    LogDebug(text);
}

// Needs ConvertOutputer to be set; Stop and Execute test it before they call. An exception is
// swallowed when the outputer reports that its log file failed, and goes on to the caller
// otherwise.
void TConvertSessionExecutor::Output(const QString& text, bool error)
{
    try {
        if (error)
            ConvertOutputer->PrintError(text);
        else
            ConvertOutputer->Print(text);
    } catch (const std::exception&) {
        // The run log could not take the line and handed it to standard
        // error with its reason: the report goes on there, and the run
        // ends after this item.
        if (!ConvertOutputer->LogFileFailed())
            throw;
    }
}

// The result tells whether the run got through, not whether the items succeeded: a run in which 2
// of 3 items fail still returns true. Failed items show through OnItemResult, the batch outputer
// and the printed totals. False means that a run was already going on or that an exception reached
// this method.
bool TConvertSessionExecutor::Execute()
{
    // The window processes its events between records: a second Execute
    // from there would run the one converter inside itself.
    if (m_running) {
        LogError(QStringLiteral("TConvertSessionExecutor.Execute: a run is already going on."));
        return false;
    }
    m_running = true;
    // A guard rather than a plain assignment at the end, because calls outside the try block, such
    // as EndRun, could raise too and would leave the executor refusing later runs.
    const auto done = qScopeGuard([this] { m_running = false; });
    // Reset for each run, so that a value left by an earlier terminated run does not carry over.
    Converter->RollBackOnStop = false;
    if (TApp::IsGuiMode())
        DumpSession();
    bool result = true;
    try {
        if (!ConvertSession)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no session."));
        ItemCount = ConvertSession->GetItemCount();
        if (m_batchOutputer) {
            m_batchOutputer->Start();
            m_batchOutputer->SetItemCount(ItemCount);
        }
        ConvertOutputer = TRttiUtil::CheckedCast<TConvertOutputer>(Outputer);
        if (!ConvertOutputer)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no outputer."));
        ConvertOutputer->SetStatus(Converter->Status.get());
        ConvertOutputer->Bind(Converter->Status.get());
        Convert();
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        // The failure may have come before the cast of the outputer, so the plain outputer is the
        // fallback.
        if (ConvertOutputer)
            Output(message, true);
        else if (Outputer)
            Outputer->PrintError(message);
        LogError(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
        result = false;
        // Whatever broke the run, a started shared writer still ends.
        try {
            Converter->FinishSharedWriter();
        } catch (const std::exception& e) {
            LogDebug(QStringLiteral("TConvertSessionExecutor.Execute FinishSharedWriter: ") + ExceptionMessage(e));
        }
        // Convert clears the flag itself only when it gets past its loop. After an exception it
        // must be cleared here, or the next run would leave the loop before its first item.
        Stopped = false;
    }
    if (m_batchOutputer)
        m_batchOutputer->EndRun();
    // The handlers belong to an outputer the caller may free after the run.
    Converter->Status->ClearEvents();
    TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
    return result;
}

// A convenience that must not hinder the conversion: Execute calls it outside its try block, so
// exceptions from finding the folder, saving or reading back are logged here and go no further. A
// null session is passed over, since Execute reports that itself.
void TConvertSessionExecutor::DumpSession()
{
    if (!ConvertSession)
        return;
    QString path;
    try {
        path = GetAppDataDir(QStringLiteral(LVX_PRODUCT_NAME)) + QStringLiteral("recent.") + ConvertSession->DefaultExt;
    } catch (const std::exception& e) {
        LogDebug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
        return;
    }
    const QString reason = CanWriteFile(path);
    if (!reason.isEmpty()) {
        LogDebug(QStringLiteral("Cannot create template session file \"") + path + QStringLiteral("\": ") + reason);
        return;
    }
    try {
        ConvertSession->SaveModels(path);
        LogDebug(ReadTextFileContent(path));
    } catch (const std::exception& e) {
        LogDebug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
}

void TConvertSessionExecutor::Convert()
{
    const QString itemsWord = GetItemsWord(ConvertSession->ConvertTypeOptions().SourceType);
    TotalRecords = 0;
    int attempted = 0;
    m_failedItems.clear();
    m_succeededItems.clear();

    PrintLine(QStringLiteral("Start Convert"));
    for (int i = 0; i < ItemCount; ++i) {
        // Looked at between items, so an item already running comes to its own end and result
        // first.
        if (Stopped || ConvertOutputer->LogFileFailed())
            break;
        ++attempted;
        const QString result = ConvertOne(i);
        ConvertOutputer->OnItemResult(result);
        OutputItemResult(result);
    }
    // Nothing should be left open here; if something is, it still ends.
    try {
        Converter->FinishSharedWriter();
    } catch (const std::exception& e) {
        ReportFailure(ExceptionMessage(e), QStringLiteral("GridDataConverter.FinishSharedWriter"));
    }
    // Cleared only after the loop, because ConvertOne also reads it to decide whether its item is
    // the last one.
    Stopped = false;

    PrintLine(QStringLiteral("Total Convert Records: ") + QString::number(TotalRecords));
    PrintLine(QStringLiteral("End Convert"));
    if (ItemCount > 1) {
        // Partly converted items count as failed. With 5 items, a loop left after 3 attempts and 1
        // name in the failed list, the lines say Total 5, Converted 3, Succeeded 2 and Failed
        // (partly) 1.
        const int failed = int(m_failedItems.size());
        const QString word = u' ' + itemsWord;
        PrintLine(QStringLiteral("Total ") + QString::number(ItemCount) + word);
        PrintLine(QStringLiteral("Converted ") + QString::number(attempted) + word);
        PrintLine(QStringLiteral("Succeeded ") + QString::number(attempted - failed) + word);
        PrintLine(QStringLiteral("Failed (partly) ") + QString::number(failed) + word);
        if (failed > 0) {
            PrintLine(QStringLiteral("Failed (partly) ") + itemsWord + u':');
            for (const QString& name : m_failedItems)
                PrintLine(name);
        }
    }
    if (m_batchOutputer)
        m_batchOutputer->SetTotalRows(TotalRecords);
    // Receives the fully successful items; those that ended partly are left out.
    const TStringList succeeded(m_succeededItems);
    ConvertSession->SourceSet().SetConvertedItems(succeeded);
}

// Can be called when configuring failed halfway: missing source options, an exception or an empty
// description all lead to the index, counted from zero, as in "Item on index: 2" for the third
// item.
QString TConvertSessionExecutor::CurrentItemName(int index) const
{
    QString name;
    try {
        if (TSourceOptions* source = ConvertSession->SourceOptions())
            name = source->GetSourceDesc();
    } catch (const std::exception&) {
    }
    return name.isEmpty() ? QStringLiteral("Item on index: ") + QString::number(index) : name;
}

// Takes one item through preparing, configuring, converting and the step afterwards. Each of the
// returns before the end must add the name to the failed list exactly once, since Convert works
// out the successes by subtracting that list's size.
QString TConvertSessionExecutor::ConvertOne(int index)
{
    // The run ends after this item: a shared writer gets its AfterWork here.
    auto endsRun = [&] { return Stopped || index == ItemCount - 1; };
    auto fail = [&](const QString& name) {
        m_failedItems << name;
        if (endsRun())
            FinishSharedWriter(nullptr);
        return ResultFailed;
    };

    // An item whose refused rows would have nowhere to go never starts:
    // configuring it may already make its target table (many tables).
    if (TDestOptions* dest = ConvertSession->DestOptions(); !dest || dest->NeedConvert()) {
        try {
            TBadFileCreator::PrepareDocumentsFolder();
        } catch (const std::exception& e) {
            ReportFailure(ExceptionMessage(e), QStringLiteral("BadFileCreator.PrepareFolder"));
            try {
                ConvertSession->NameItem(index);
            } catch (const std::exception&) {
                // Then it goes by its index.
            }
            return fail(CurrentItemName(index));
        }
    }
    try {
        ConvertSession->ConfigOne(index);
    } catch (const std::exception& e) {
        ReportFailure(ExceptionMessage(e), QStringLiteral("ConvertSession.ConfigOne(") + QString::number(index) + u')');
        return fail(CurrentItemName(index));
    }
    const QString name = ConvertSession->SourceOptions()->GetSourceDesc();

    if (ConvertSession->NeedConvert()) {
        try {
            Converter->Execute();
        } catch (const std::exception& e) {
            // Asked before anything is reported, so that a statement broken off by a stop is not
            // shown as a failed conversion.
            if (StoppedWhileWaiting(e))
                return EndStoppedItem(name);
            const QString message = ExceptionMessage(e);
            const QString reason = Converter->Step.isEmpty() ? message : Converter->Step;
            LogDebug(
                QStringLiteral("MaybeExceptReason: %1 , DataIndex: %2. ").arg(reason).arg(Converter->RecordCounter));
            ReportFailure(message, QStringLiteral("GridDataConverter.Execute"));
            ReportCommittedRows();
            return fail(name);
        }
    } else {
        // Nothing converted: no counts of the item before may show here.
        Converter->ResetStatus();
    }
    // The writer ends before the item is judged, as its failure turns the last item into "Failed".
    // The step after the rows and the adding to the total are then skipped.
    if (endsRun()) {
        QString result;
        FinishSharedWriter(&result);
        if (result == ResultFailed) {
            m_failedItems << name;
            return ResultFailed;
        }
    }

    // A step after the rows that fails (an index that cannot be made) leaves
    // the item short of what it should be: never "Success".
    bool afterFailed = false;
    try {
        ConvertSession->AfterConvertOne(index);
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        Output(message, true);
        LogError(QStringLiteral("In ConvertSession.AfterConvertOne(") + QString::number(index) + QStringLiteral("), ") +
                 message);
        afterFailed = true;
    }
    const TConvertStatus& status = *Converter->Status;
    // Rows count even when the item ends partly: 100 converted rows with 3 errors add 100 to the
    // total and return "Partly".
    TotalRecords += status.ConvertedRows;
    if (Converter->IsStopped() || status.ErrorCount > 0 || afterFailed) {
        m_failedItems << name;
        return ResultPartly;
    }
    m_succeededItems << name;
    return ResultSuccess;
}

// Both conditions are needed: a server state failure without a stop is a real failure, and another
// kind of failure stays one even if a stop was heard.
bool TConvertSessionExecutor::StoppedWhileWaiting(const std::exception& failure)
{
    if (!IsServerStateFailure(failure) || !Converter->StopHeard())
        return false;
    LogDebug(QStringLiteral("Stopped while a statement waited, which then failed: ") + ExceptionMessage(failure));
    return true;
}

// The row count is replaced by the committed rows before the status finishes, so the end event,
// the total and the batch report agree on it. An error from the shared writer is reported but
// leaves the result at "Partly".
QString TConvertSessionExecutor::EndStoppedItem(const QString& name)
{
    TConvertStatus& status = *Converter->Status;
    // The failure set it; a stopped item has none.
    status.ErrorMessage.clear();
    status.ConvertedRows = Converter->CommittedRows();
    status.Finish();
    TotalRecords += status.ConvertedRows;
    m_failedItems << name;
    FinishSharedWriter(nullptr);
    return ResultPartly;
}

// Reports a failure of the converter's writer instead of raising it. The result is written only on
// failure, so a caller's empty string stays empty when all went well; null is for items whose
// result is already settled.
void TConvertSessionExecutor::FinishSharedWriter(QString* result)
{
    try {
        Converter->FinishSharedWriter();
    } catch (const std::exception& e) {
        ReportFailure(ExceptionMessage(e), QStringLiteral("GridDataConverter.FinishSharedWriter"));
        if (result)
            *result = ResultFailed;
    }
}

void TConvertSessionExecutor::ReportFailure(const QString& message, const QString& step)
{
    Output(QStringLiteral("Convert Failed"), true);
    Output(QStringLiteral("ConvertSessionExecutor.Convert ") + step + QStringLiteral(" Exception"), true);
    Output(message, true);
    // The whole trimmed message must match; a longer text that contains these words gets no hint.
    if (message.trimmed() == u"I/O error 32")
        Output(QStringLiteral("Please close data file if it is opened in other application."), true);
    LogError(QStringLiteral("In ") + step + QStringLiteral(", ") + message);
}

void TConvertSessionExecutor::ReportCommittedRows()
{
    // What a rerun needs to know: these rows are in the destination.
    const int committed = Converter->CommittedRows();
    // Added here because a failed item returns before ConvertOne adds its rows. Rows in doubt stay
    // out of the total: 200 committed and 50 in doubt add 200 and print "between 200 and 250".
    TotalRecords += committed;
    if (const int inDoubt = Converter->InDoubtRows(); inDoubt > 0) {
        // Only the target can tell: count its rows before running the item again.
        PrintErrorLine(QStringLiteral("The outcome of the last commit is unknown: between %1 and %2 records "
                                      "committed before the failure.")
                           .arg(committed)
                           .arg(committed + inDoubt));
        return;
    }
    PrintErrorLine(QString::number(committed) + QStringLiteral(" records committed before the failure."));
}

// Must run before the next item starts, as it reads the names and the row count from the session
// and the converter's status, which the items share.
void TConvertSessionExecutor::OutputItemResult(const QString& result)
{
    if (!m_batchOutputer)
        return;
    m_batchOutputer->AddItem(ConvertSession->GetSourceItemName());
    m_batchOutputer->SetItemStatus(result);
    if (result != ResultFailed)
        m_batchOutputer->SetItemRows(Converter->Status->ConvertedRows);
    m_batchOutputer->SetItemDest(ConvertSession->GetDestItemName());
}
