#pragma once

#include "platform/cli/FieldType.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

class TStatementRun;
class TUniDataSet;

// The records of an open data set as a table for a grid: one column a
// field, one row a record kept by the data set, read from the result as
// the grid scrolls (FetchBlock records at a time). Cells are edited, and
// records inserted and removed, through the data set's cached updates
// where it allows them and the model is not ReadOnly.
//
// Every read of the data set that may wait for the server (the next rows,
// the rest of them, opening it again) runs through Runner(), the one way a
// data window runs its statements; meanwhile the model does not touch the
// data set, since the worker is changing it: nothing can be edited, and the
// cells show the rows kept as the run began (KeepShown), the others blank.
//
// Texts: a field's text as the data set gives it; large objects show as
// "(MEMO)", "(WIDEMEMO)" or "(BLOB)" ("(memo)"... when NULL), binary values
// as hexadecimal digits. A NULL shows as "(NULL)" in grey italics (NullRole
// tells it apart from a text "(NULL)"), and its editor opens empty.
// CellText is the whole value as text (the text of a large text, the digits
// of bytes; empty for NULL, which is also how a copy of the cells gives it).
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);

    // True in a cell that holds NULL.
    static constexpr int NullRole = Qt::UserRole + 1;
    // setData with this role: a text the user typed into the cell's editor
    // (an empty one is an empty text in a character field).
    static constexpr int TypedRole = Qt::UserRole + 2;
    // What a NULL cell shows.
    static QString NullText() { return QStringLiteral("(NULL)"); }

    // The runs of the statements that read the data set; owned.
    TStatementRun& Runner() const { return *m_run; }
    // The data set shown (not owned; it must outlive the model or be
    // replaced first); none shows nothing. The model starts anew.
    void SetDataSet(TUniDataSet* dataSet);
    TUniDataSet* DataSet() const { return m_dataSet; }
    // Starts anew on what the data set holds now (after it was opened,
    // refreshed or had its edits written).
    void Reload();
    // Editing off, whatever the data set allows (a run is on).
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Whether records can be inserted and deleted.
    bool CanModify() const;
    int FetchBlock = 100;

    TFieldType FieldType(int column) const;
    QString FieldName(int column) const;
    // The whole value of a cell as text; empty for NULL.
    QString CellText(int row, int column) const;
    bool IsNull(int row, int column) const;
    // Reads the rest of the result; Stop ends it after the rows of the block
    // being read, or at once where the driver ends a fetch: the rows read
    // are then the result (Refresh reads it anew).
    void FetchAll();
    // Opens the data set again (its cached edits dropped) and reads its
    // first FetchBlock rows. Stop ends it: the data set then holds again
    // what it held before, edits included.
    void Refresh();
    // As a run begins (the worker not yet started): keeps what the rows
    // from `first` to `last` and the titles show, so that they show the
    // same while it runs. Forgotten when the run ends.
    void KeepShown(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit is a changed value: a text equal to the cell's changes
    // nothing, and an empty text leaves a NULL cell NULL (a paste of an
    // empty clipboard, an editor opened and left). Otherwise an empty text
    // is NULL in a field that is not a character one, an empty text in a
    // character one; with TypedRole (the user typed into the editor and
    // erased it) also in a NULL cell of a character field.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A changed cell, an insert or a delete went into the data set's cached edits.
    void Edited();

private:
    // Whether the data set is open and no run is changing it.
    bool Active() const;
    // Reads more of the result through Runner(). After a Stop the rows read
    // are the result: it is read no further, not even by the grid scrolling
    // on (a cancel that reached the statement may have closed its cursor).
    void ReadOn(const std::function<void()>& read);
    // Takes in the records the data set read beyond those shown.
    void ShowFetched();
    // What a cell shows: its text and whether it is NULL; false when it
    // shows nothing.
    bool Shown(int row, int column, QString& text, bool& null) const;

    struct TKeptCell {
        QString Text;
        bool Null = false;
    };
    int m_keptFirst = 0;
    std::vector<std::vector<TKeptCell>> m_kept; // rows m_keptFirst...
    QStringList m_keptNames;

    TUniDataSet* m_dataSet = nullptr; // not owned
    TStatementRun* m_run;             // owned as a child
    int m_rows = 0;                   // the records shown
    int m_columns = 0;
    bool m_readOnly = false;
    bool m_fetchFailed = false;
};
