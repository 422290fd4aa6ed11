#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QSpinBox;
class TConvertRowsSelectOptions;
class TConvertRowsSelectUIPackage;

// All rows, or "Part": a number of rows after rows to skip. The number, the
// skip field and its label show only for "Part".
class TConvertRowsSelectView : public TDataConvertView {
    LVX_CLASS(TConvertRowsSelectView)
public:
    explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage& package);

    QPointer<QComboBox> cbbConvertRows;
    QPointer<QSpinBox> edtConvertRows;
    QPointer<QSpinBox> edtSkipRows;
    QPointer<QLabel> lblSkipRows;

    // Shows the three range controls; hides them for "All".
    void ShowRangeControls(bool visible);

private:
    void RowsTypeChanged(QObject* sender);
};

// Binds the rows selection to the session's TConvertRowsSelectOptions.
class TConvertRowsSelectController : public TDataConvertController {
    LVX_CLASS(TConvertRowsSelectController)
public:
    TConvertRowsSelectOptions* RowsSelectOptions = nullptr;

    // Raises the cast error for a model of another class.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TConvertRowsSelectUIPackage.
    void InitUI(TPartUIPackage* package) override;
    // The combo box's text; the number of rows only when it is not "All";
    // the rows to skip always.
    void DoSaveSessionOptions() override;
    // Chooses the entry of LoadRowsType (without regard to case; none
    // matching leaves the choice) and shows the range for "Part".
    void DoLoadSessionOptions() override;

    TConvertRowsSelectView& RowsSelectView() const;
};
