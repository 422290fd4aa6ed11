#pragma once

#include "conversion/UIterativeConverter.h"

class TBadFileCreator;
class TConvertItem;
class TDataReader;
class TDataWriter;

// Copies the rows of one item from its reader to its writer, column by
// column as text. A value that cannot be read counts as a failed record; a
// value that cannot be set or a row that cannot be written also goes to the
// rejected-row file. Failed records never end the item: only Stop or the
// error limit do.
//
//     TGridDataConverter converter;
//     converter.ConvertItem = &session.ConvertItem();   // configured per item
//     converter.Execute();                               // raises when the item fails
//     converter.FinishSharedWriter();                    // after the last item run
class TGridDataConverter : public TIterativeConverter {
    LVX_CLASS(TGridDataConverter)
public:
    // The session's item; not owned.
    TConvertItem* ConvertItem = nullptr;
    qint32 ColumnCount = 0;

    // Ends a shared writer that is still open (a stopped run, a last item
    // that failed, an item that never ran): the writer that started always
    // gets its AfterWork. A failing AfterWork is reported through the
    // status and raised: its rows since the last commit were not written.
    // Nothing when no shared writer is open.
    void FinishSharedWriter();
    // An item that converts nothing starts from a clean status.
    void ResetStatus();

protected:
    // Taken from ConvertItem in Init, the one way they are set; not owned.
    TDataReader* Reader = nullptr;
    TDataWriter* Writer = nullptr;
    TBadFileCreator* BadFileCreator = nullptr;

    void Init() override;
    void StartConvert() override;
    void EndConvert() override;
    void Finalize() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    void CalcTotalRows() override;
    int GetRecordIndex() override;

private:
    [[noreturn]] static void RaiseAfterWorkFailure(const QString& message);
    void ReportReadFailure(int column, const QString& message);
    void ReportSetValueFailure(int column, const QString& value, const QString& message);
    void ReportWriteFailure(const QString& message);
};
