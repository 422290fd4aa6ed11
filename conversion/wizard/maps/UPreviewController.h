#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <QPointer>

class QTableWidget;
class TDestOptions;
class TSourceOptions;

// The preview of the first source rows under the destination field names.
class TPreviewController : public TDataConvertController {
    LVX_CLASS(TPreviewController)
public:
    // Not owned.
    TSourceOptions* SourceOptions = nullptr;
    TDestOptions* DestOptions = nullptr;

    void SetSourceOptions(TSourceOptions* sourceOptions) { SourceOptions = sourceOptions; }
    void SetDestOptions(TDestOptions* destOptions) { DestOptions = destOptions; }
    virtual void SelectColumn(int column) = 0;
    virtual void SourceChanged() = 0;
    // The field map changed.
    virtual void Refresh() = 0;
};

// The destinations without a preview.
class TNullPreviewController : public TPreviewController {
    LVX_CLASS(TNullPreviewController)
public:
    void SelectColumn(int) override {}
    void SourceChanged() override {}
    void Refresh() override {}
};

// The preview in the string grid "grdPreview": column 0 numbers the sample
// rows, column c + 1 shows source column c under its destination field;
// the columns not copied are hidden (width 0); with no column chosen every
// column is copied.
class TGridPreviewController : public TPreviewController {
    LVX_CLASS(TGridPreviewController)
public:
    QPointer<QTableWidget> Grid;

    // The package must be a TGridPreviewUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    // Selects grid column c over all rows and scrolls it to the left edge
    // when the columns are wider than the grid; ignores a column it lacks.
    void SelectColumn(int column) override;
    void SourceChanged() override;
    void Refresh() override;

    void FillRows();
    void FillHeader();
    void HideUnselectedColumns();

private:
    // The column's place among the columns a run reads, or -1.
    int ReadPosition(int column) const;
    // Puts the view on the column the scroll bar names after the widths
    // changed under it (the view keeps its old offset in pixels till then).
    void KeepLeftColumn();
};
