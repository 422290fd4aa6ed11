/*
 * Moves the choice of rows between the summary page's controls and the session's options. The view
 * keeps the visibility of the range controls in step with the combo box, and the controller copies
 * values in both directions. InitUI has to create the view and SetModel has to supply the options
 * before anything is loaded or saved. Where code sets the combo box itself, change events are
 * suspended and the visibility is set by hand.
 */
#include "conversion/wizard/run/UConvertRowsSelectController.h"

#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "core/rtti/URttiUtil.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace {
const QString ChangeEvent = QStringLiteral("OnChange");
} // namespace

// The control pointers are copied, so the view does not need the package after construction.
TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage& package)
    : cbbConvertRows(package.cbbConvertRows), edtConvertRows(package.edtConvertRows), edtSkipRows(package.edtSkipRows),
      lblSkipRows(package.lblSkipRows)
{
    SetControlEvent(cbbConvertRows, ChangeEvent, [this](QObject* sender) { RowsTypeChanged(sender); });
    SetControlEvent(edtConvertRows, ChangeEvent, [this](QObject* sender) { DoChange(sender); });
    SetControlEvent(edtSkipRows, ChangeEvent, [this](QObject* sender) { DoChange(sender); });
    RegisterControlEvent(cbbConvertRows, ChangeEvent);
    RegisterControlEvent(edtConvertRows, ChangeEvent);
    // Lasts to the end of the constructor, so choosing the first entry does not count as a user's
    // change; the range is hidden directly instead.
    TSuspendedControlEvents quiet(*this);
    cbbConvertRows->setCurrentIndex(0);
    ShowRangeControls(false);
}

void TConvertRowsSelectView::ShowRangeControls(bool visible)
{
    edtConvertRows->setVisible(visible);
    edtSkipRows->setVisible(visible);
    lblSkipRows->setVisible(visible);
}

void TConvertRowsSelectView::RowsTypeChanged(QObject* sender)
{
    // Entry 0 has to be the one for all rows, as the position and not the text decides here. The
    // controls are switched before the change is passed on.
    ShowRangeControls(cbbConvertRows->currentIndex() != 0);
    DoChange(sender);
}

void TConvertRowsSelectController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    RowsSelectOptions = TRttiUtil::CheckedCast<TConvertRowsSelectOptions>(model);
}

void TConvertRowsSelectController::InitUI(TPartUIPackage* package)
{
    View = std::make_unique<TConvertRowsSelectView>(*TRttiUtil::CheckedCast<TConvertRowsSelectUIPackage>(package));
}

TConvertRowsSelectView& TConvertRowsSelectController::RowsSelectView() const
{
    // The unchecked cast holds because InitUI puts this view class into View; before InitUI there
    // is nothing to refer to.
    return static_cast<TConvertRowsSelectView&>(*View);
}

void TConvertRowsSelectController::DoSaveSessionOptions()
{
    const TConvertRowsSelectView& view = RowsSelectView();
    RowsSelectOptions->LoadRowsType = view.cbbConvertRows->currentText();
    // With "Part" and 500 in the field, LoadRows becomes 500; with "All" it becomes 0, whatever
    // the hidden field still holds. The comparison is case-sensitive, so the page's entry must
    // read exactly "All".
    RowsSelectOptions->LoadRows = view.cbbConvertRows->currentText() != u"All" ? view.edtConvertRows->value() : 0;
    RowsSelectOptions->SkipRows = view.edtSkipRows->value();
}

void TConvertRowsSelectController::DoLoadSessionOptions()
{
    TConvertRowsSelectView& view = RowsSelectView();
    TSuspendedControlEvents quiet(view);
    // findText gives -1 when no entry matches. A stored "part" finds an entry "Part", and the
    // lower-case comparison below accepts it too.
    const int index = view.cbbConvertRows->findText(RowsSelectOptions->LoadRowsType, Qt::MatchFixedString);
    if (index >= 0) {
        view.cbbConvertRows->setCurrentIndex(index);
        if (RowsSelectOptions->LoadRowsType.toLower() == u"part")
            view.ShowRangeControls(true);
    }
    view.edtConvertRows->setValue(RowsSelectOptions->LoadRows);
    view.edtSkipRows->setValue(RowsSelectOptions->SkipRows);
}
