#pragma once

#include "platform/cli/FieldType.h"

#include <QAbstractTableModel>

class TUniDataSet;

// The records of an open data set as a table for a grid: one column a
// field, one row a record kept by the data set, read from the result as
// the grid scrolls (FetchBlock records at a time). Cells are edited, and
// records inserted and removed, through the data set's cached updates
// where it allows them and the model is not ReadOnly.
//
// Texts: a field's text as the data set gives it, NULL as an empty cell;
// large objects show as "(MEMO)", "(WIDEMEMO)" or "(BLOB)" ("(memo)"...
// when NULL), binary values as hexadecimal digits. CellText is the whole
// value as text (the text of a large text, the digits of bytes).
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);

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
    // Reads the rest of the result.
    void FetchAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit is a changed value: a text equal to the cell's changes
    // nothing, and an empty text leaves a NULL cell NULL (an editor opened
    // and left is no edit). Otherwise an empty text is NULL in a field that
    // is not a character one, an empty text in a character one.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A changed cell, an insert or a delete went into the data set's cached edits.
    void Edited();

private:
    bool Active() const;
    // Takes in the records the data set read beyond those shown.
    void ShowFetched();

    TUniDataSet* m_dataSet = nullptr; // not owned
    int m_rows = 0;                   // the records shown
    int m_columns = 0;
    bool m_readOnly = false;
    bool m_fetchFailed = false;
};
