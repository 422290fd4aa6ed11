#pragma once

#include "conversion/session/UItemMapOptions.h"
#include "conversion/wizard/maps/UItemMapColumnView.h"

#include <functional>
#include <memory>

class TTableCreator;
class TItemMapUIPackage;

// The "Source Item" column of the tables-to-tables map: its "..." button
// shows the row's table of the source set's schema in a table data window;
// the Include column and the selection buttons are hidden (every chosen
// table is a row, included by the destination column).
class TTableItemMapSourceColumnView : public TItemMapSourceColumnView {
    LVX_CLASS(TTableItemMapSourceColumnView)
public:
    // The schema of the source set, asked at each click.
    TTableItemMapSourceColumnView(TItemMapUIPackage& package, std::function<QString()> sourceSchema);

    void SetUpColumns() override;
    // The select of the row's table of the source set's schema.
    QString SelectSql(int row) const;

private:
    std::function<QString()> m_sourceSchema;
};

// The "Destination Item" column: a pick list of the target schema's tables
// and "To Be Created", and the "..." button of "Rows" that shows a paired
// table's data.
class TTableItemMapDestColumnView : public TItemMapDestColumnView {
    LVX_CLASS(TTableItemMapDestColumnView)
public:
    // The schema of the destination set, asked at each use.
    TTableItemMapDestColumnView(TItemMapUIPackage& package, std::function<QString()> destSchema);
    ~TTableItemMapDestColumnView() override;

    void SetUpColumns() override;
    // The pick list: the tables, then "To Be Created".
    void SetDestChoices(const QStringList& tables);
    QStringList GetDestChoices() const;
    // Every row included and paired with the table of its name (without
    // regard to case), else of its cleaned name, else "To Be Created".
    void AutoMapDestTables();
    // Adds the name to the pick list when missing, then chooses it.
    void SetRowDest(int row, const QString& name);
    QString GetRowDest(int row) const;
    // The entries into the rows by source name (that very name first,
    // then one equal without regard to case); a "To Be Created" pair whose
    // table exists by now shows the table.
    void LoadItems(const TItemMapItems& items);
    // One entry per row, in row order.
    void SaveItems(TItemMapItems& items) const;
    // The paired table's data of the destination set's schema.
    void ViewDestData(int row);
    QString DestSelectSql(int row) const;
    // "please config dest table #" n, or "please select tables".
    bool Validate() override;

private:
    // The pick-list entry of that name, else the first equal to it without
    // regard to case ("T" and "t" may both be tables), else -1.
    int FindChoice(const QString& name) const;

    std::function<QString()> m_destSchema;
    // For the cleaned names only.
    std::unique_ptr<TTableCreator> m_tableCreator;
};

// The "Fields" column: a click into a paired row's cell asks for its field
// map (OnFieldConfig); a "To Be Created" row has none to map yet. A
// destination the user picks in a row's list is told by OnDestPicked (the
// destination column's list is set up before this view is made).
class TItemMapFiledsConfigColumnView : public TDataConvertView {
    LVX_CLASS(TItemMapFiledsConfigColumnView)
public:
    explicit TItemMapFiledsConfigColumnView(TItemMapUIPackage& package);

    QPointer<QTableView> Grid;
    TNotifyEvent OnFieldConfig;
    std::function<void(int row)> OnDestPicked;

    void SetUpColumns() {}
    int GetRowCount() const;
    bool IsRowIncluded(int row) const;
    QString GetSourceName(int row) const;
    QString GetDestName(int row) const;
    int GetSelectedRow() const;
    // Focuses the grid, selects and shows the row.
    void FocusRow(int row);
    // What a click into the row's "Fields" cell does.
    void FieldsCellClicked(int row);
};
