/*
 * Assembles the reader and writer for one item from the options it was given, and checks that they
 * fit each other. Prepare runs first and sets Reader and Writer; DoAfterDataReaderOpen follows
 * once the reader is open, when row and column counts can be checked. With a shared writer only
 * the first item asks the destination for a writer, and later items take OpenSharedWriter, which
 * is read here but set by whoever runs the items.
 */
#include "conversion/session/UConvertItem.h"

#include "conversion/io/UBadFileCreator.h"
#include "conversion/io/UPartRowDataReader.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/USourceOptions.h"
#include "core/log/ULog.h"
#include "core/protocols/UDataReader.h"
#include "core/protocols/UDataWriter.h"
#include "platform/Exception.h"

TConvertItem::TConvertItem() : BadFileCreator(std::make_unique<TBadFileCreator>()) {}

TConvertItem::~TConvertItem() = default;

bool TConvertItem::HasSharedWriter() const
{
    return DestOptions && DestOptions->SharedWriter;
}

// Without a shared writer each item is both first and last, so it makes and ends its own writer.
// The short circuit also keeps a null DestOptions from being read.
bool TConvertItem::TakesPartInFirstStep() const
{
    return !HasSharedWriter() || DestOptions->IsFirstItem;
}

bool TConvertItem::TakesPartInLastStep() const
{
    return !HasSharedWriter() || DestOptions->IsLastItem;
}

void TConvertItem::Prepare()
{
    if (!SourceOptions || !DestOptions || !RowsSelectOptions || !MiscOptions)
        throw Exception(QStringLiteral("TConvertItem.Prepare: the item is not configured."));
    // Nothing of an earlier item may be read or written by mistake.
    Reader = nullptr;
    // Reader may have pointed at this range, so it is cleared before the range is freed.
    m_rowRange.reset();

    LogDebug(QStringLiteral("SourceOptions.PrepareConvert"));
    SourceOptions->PrepareConvert();
    LogDebug(QStringLiteral("SourceOptions.DataReader"));
    Reader = SourceOptions->DataReader();
    if (!Reader)
        throw Exception(QStringLiteral("SourceOptions.DataReader gave no reader."));

    if (TakesPartInFirstStep()) {
        // Cleared before the destination prepares, so if that raises, no writer of an earlier item
        // is left in place.
        Writer = nullptr;
        LogDebug(QStringLiteral("DestOptions.PrepareConvert"));
        DestOptions->PrepareConvert();
        LogDebug(QStringLiteral("DestOptions.DataWriter"));
        Writer = DestOptions->DataWriter();
        if (!Writer)
            throw Exception(QStringLiteral("DestOptions.DataWriter gave no writer."));
    } else if (!OpenSharedWriter) {
        // The first item failed before its writer started: nothing to
        // write into, and an earlier writer must not be reused.
        Writer = nullptr;
        throw Exception(QStringLiteral("The shared data writer is not open: the first item failed before its "
                                       "writer started."));
    } else {
        Writer = OpenSharedWriter;
    }

    LogDebug(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    ConfigDataReaderWithConvertRowsSelectOptions();

    // This and the sample step also run for items that reuse the shared writer.
    if (Writer->NeedInitBySourceTableStruct()) {
        LogDebug(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        Writer->InitBySourceTableStruct(SourceOptions->TableStruct());
    }
    if (Writer->NeedReadSourceSample()) {
        LogDebug(QStringLiteral("FDataWriter.ReadSourceSample"));
        Writer->ReadSourceSample(SourceOptions->SampleRows);
    }
    LogDebug(SourceOptions->GetDescription());
    LogDebug(DestOptions->GetDescription());
    LogDebug(Reader->GetDescription());
    LogDebug(Writer->GetDescription());
}

void TConvertItem::ConfigDataReaderWithConvertRowsSelectOptions()
{
    if (!RowsSelectOptions->LoadsPartOfRows())
        return;
    // A negative count skips nothing.
    const int skipRows = qMax(0, RowsSelectOptions->SkipRows);
    // Readers that know their count before they open are checked here,
    // the others once they are open (DoAfterDataReaderOpen).
    CheckSkipRows(*Reader, skipRows);
    // StartRow is 1-based, hence the + 1: skipping 10 rows and loading 5 shows inner rows 11 to
    // 15. The range reads through the source's reader, which therefore has to outlive it.
    m_rowRange = std::make_unique<TPartRowDataReader>(*Reader, skipRows + 1, RowsSelectOptions->LoadRows);
    Reader = m_rowRange.get();
}

void TConvertItem::CheckSkipRows(TDataReader& source, int skipRows)
{
    const int total = source.GetRowCount();
    // With 10 rows, skipping 9 passes and leaves one row, while skipping 10 raises because 10 <
    // 11. A total of 0 or -1 passes, as it may only mean that the count is not known yet.
    if (total > 0 && total < skipRows + 1)
        throw Exception(QStringLiteral("Error: Skip rows (") + QString::number(skipRows) +
                        QStringLiteral(") >= Total rows (") + QString::number(total) + u')');
}

// The skip check goes to the inner reader, because the range's own count is already cut to its
// limit. StartRow - 1 gives back the skipped rows, with a negative setting already raised to 0.
void TConvertItem::DoAfterDataReaderOpen()
{
    // Database readers count their rows as they open.
    if (m_rowRange)
        CheckSkipRows(*m_rowRange->Inner, m_rowRange->StartRow - 1);
    BadFileCreator->Bind(*Reader);
    CheckColumnCount();
    SourceOptions->CheckReadColumns(*Reader);
}

void TConvertItem::CheckColumnCount()
{
    const int readCount = Reader->GetColumnCount();
    const int writeCount = Writer->GetWriteColumnCount();
    // Fewer columns read than fields written is allowed; only the reverse raises.
    if (writeCount < readCount)
        throw Exception(QStringLiteral("ReadColumnCount: %1 > WriteColumnCount: %2, SourceOptions.SelectedColumnCount: "
                                       "%3, SourceOptions.OriginColumnCount: %4. ")
                            .arg(readCount)
                            .arg(writeCount)
                            .arg(SourceOptions->SelectedColumnCount())
                            .arg(SourceOptions->OriginColumnCount()));
}

// Without destination options the answer is yes.
bool TConvertItem::NeedConvert() const
{
    return !DestOptions || DestOptions->NeedConvert();
}

int TConvertItem::GetErrorsToAllow() const
{
    return MiscOptions ? MiscOptions->ErrorsToAllow : 0;
}
