#pragma once

#include "core/rtti/UObject.h"

#include <memory>

class TBadFileCreator;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDataReader;
class TDataWriter;
class TDestOptions;
class TPartRowDataReader;
class TSourceOptions;

// The item being converted: its options (given by the session for each
// item), and the reader, writer and rejected-row file built from them.
// One per session, reused for every item of every run.
//
// A destination with SharedWriter set (many items into one) writes every
// item through one writer: the first item makes it and starts it, the last
// one ends it. OpenSharedWriter is that writer between its BeforeWork and
// its AfterWork, so whoever runs the items can always end it (a stopped
// run, a last item that failed), and a later item never writes into a
// writer that was not started.
class TConvertItem : public TObject {
    LVX_CLASS(TConvertItem)
public:
    TConvertItem();
    ~TConvertItem() override;
    TConvertItem(const TConvertItem&) = delete;
    TConvertItem& operator=(const TConvertItem&) = delete;

    // Owned by the session.
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;
    TConvertRowsSelectOptions* RowsSelectOptions = nullptr;
    TConvertMiscOptions* MiscOptions = nullptr;
    // The reader the engine reads: the source options' reader, or a row
    // range over it owned here (until the next Prepare).
    TDataReader* Reader = nullptr;
    // Owned by the destination options.
    TDataWriter* Writer = nullptr;
    const std::unique_ptr<TBadFileCreator> BadFileCreator;
    // The shared writer that ran BeforeWork and waits for its AfterWork.
    TDataWriter* OpenSharedWriter = nullptr;

    // Builds the reader and writer of the current item.
    void Prepare();
    // "part" rows: a row range after the skipped rows (a negative count
    // skips none).
    void ConfigDataReaderWithConvertRowsSelectOptions();
    // Checks that the rows selection skips no further than the open
    // reader's rows, binds the rejected-row file to the reader, then
    // checks the columns: their count, and that they are the ones the
    // field map was made for (TSourceOptions::CheckReadColumns).
    void DoAfterDataReaderOpen();
    // Raises when the writer has fewer fields than the reader has columns.
    void CheckColumnCount();
    bool NeedConvert() const;
    int GetErrorsToAllow() const;
    // The destination makes and starts its writer in this item.
    bool TakesPartInFirstStep() const;
    // The destination ends its writer in this item.
    bool TakesPartInLastStep() const;
    bool HasSharedWriter() const;

private:
    // Raises the skip-rows error when the source's row count is known (above
    // 0) and the rows selection skips all of them.
    static void CheckSkipRows(TDataReader& source, int skipRows);

    std::unique_ptr<TPartRowDataReader> m_rowRange;
};
