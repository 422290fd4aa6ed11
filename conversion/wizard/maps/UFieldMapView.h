#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"

#include <QPointer>
#include <QStringList>

class QPushButton;
class QStandardItemModel;
class QTableView;
class TFieldMapUIPackage;

// The field-map grid: one row per source column, whether it is copied,
// into which destination field, with which date or number format and
// NULLIF text. Select All and Select None check or uncheck every row.
// The NULLIF column shows when the session object factory says so
// (ShowNullIfColumn); only then is "NULL" preset in it.
class TFieldMapView : public TDataConvertView {
    LVX_CLASS(TFieldMapView)
public:
    static constexpr int IncludeColumn = 0;
    static constexpr int SourceColumn = 1;
    static constexpr int DestColumn = 2;
    static constexpr int FormatColumn = 3;
    static constexpr int NullIfColumn = 4;

    explicit TFieldMapView(TFieldMapUIPackage& package);

    QPointer<QTableView> Grid;
    QPointer<QPushButton> SelectAllButton;
    QPointer<QPushButton> SelectNoneButton;

    // "please select table fields.", "please config field #" n, or "field #"
    // s " should not same as field #" r " please change it."; the row
    // concerned is selected.
    bool Validate() override;

    // --- The destination field of a row, as the subclass keeps it.
    virtual QString GetDestField(int row) const = 0;
    virtual void SetDestField(int row, const QString& name) = 0;
    // No view of this program marks rows.
    virtual bool IsRowMarked(int row) const { return false; }
    virtual void SetRowMarked(int row, bool marked) {}

    bool IsRowIncluded(int row) const;
    void SetRowIncluded(int row, bool included);
    QString GetRowSourceField(int row) const;
    void SetRowSourceField(int row, const QString& name);
    QString GetRowFormat(int row) const;
    void SetRowFormat(int row, const QString& format);
    QString GetRowNullIf(int row) const;
    void SetRowNullIf(int row, const QString& text);
    // No destination field, format or NULLIF text.
    void ClearRowMapping(int row);
    // The destination field, and "NULL" as NULLIF text where the column shows.
    void MapRowToField(int row, const QString& name);
    int GetRowCount() const;
    // New rows are unchecked and empty.
    void SetRowCount(int count);
    // The grid's current row; -1 when none.
    int GetSelectedRow() const;
    // Selects the row and scrolls it into view.
    void SelectRow(int row);
    // The format pick list; an empty list hides the format column.
    void SetFormatChoices(const QStringList& formats);
    // One row's own format pick list (e.g. the formats of its field's type).
    void SetRowFormatChoices(int row, const QStringList& formats);
    // The indexes of the included rows, as decimal texts.
    QStringList GetIncludedRows() const;
    bool IsNullIfShown() const { return m_nullIfShown; }

protected:
    QStandardItemModel& Model() const;
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);

private:
    void CheckAll(bool checked);
    void HideNullIfColumn();
    void HideFormatColumn();
    void ShowFormatColumn();
    // The column's width, also while it is hidden.
    int ColumnWidth(int column) const;
    void Widen(int column, int by);

    bool m_nullIfShown = true;
    int m_formatHalf = 0;
};
