#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <functional>

class TDestOptions;
class TFieldMapView;
class TSourceOptions;

// The field map of a copy into one destination item: binds the grid to the
// source's column selection and the destination's field list. It has no
// option model of its own: row i stands for source column i, and the k-th
// destination field belongs to the k-th selected column.
class TFieldMapController : public TDataConvertController {
    LVX_CLASS(TFieldMapController)
public:
    // Raised with the grid's row when the user moves to a row.
    std::function<void(int row)> OnSelectRow;
    // Not owned.
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;

    // The view as a TFieldMapView; none before InitUI made it.
    TFieldMapView* FieldMapView() const;

    // Rebuilds the rows from the source columns.
    virtual void ClearSourceFields() = 0;
    // Rebuilds the destination field choices.
    virtual void ClearDestFields() = 0;
    // Keeps the destination; fills the format list when its date-format
    // matcher can match.
    virtual void SetDestOptions(TDestOptions* destOptions);
    virtual void SourceChanged() = 0;
    virtual void DestChanged() = 0;

    void SetSourceOptions(TSourceOptions* sourceOptions) { SourceOptions = sourceOptions; }
    // The view's format choices: the destination matcher's list.
    void FillFormatList();
    // The format the destination's matcher detects for the field in the
    // row's column of the sample rows, into the row.
    void MatchDateFormat(const QString& destFieldName, int row);
    static QString CleanFieldName(const QString& name);
    // The grid as a field-map text (NULLIF texts are not part of it).
    QString GetFieldMapText() const;
    // The rows of a field-map text; a malformed entry raises an error
    // naming the entry.
    void SetFieldMapText(const QString& text);

    // Included rows into the source selection and the destination fields.
    void DoSaveSessionOptions() override;
    // The source selection and destination fields into the rows; a row past
    // the last field stays included with none. A destination without a
    // field list first takes the fields the shared pairing gives the
    // chosen columns, as a run from the command line does.
    void DoLoadSessionOptions() override;
};

// The field map of the many-to-many copies, which keep one per item
// elsewhere: it does nothing.
class TNullFieldMapController : public TFieldMapController {
    LVX_CLASS(TNullFieldMapController)
public:
    void DoSaveSessionOptions() override {}
    void DoLoadSessionOptions() override {}
    void ClearSourceFields() override {}
    void ClearDestFields() override {}
    void SourceChanged() override {}
    void DestChanged() override {}
};
