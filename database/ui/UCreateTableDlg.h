#pragma once

#include "core/rtti/UObject.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QsciScintilla;
class TDBDictionary;
class TSqlMessageForm;
class TStringList;
class TTableCreator;
class TTableInfo;

// "Create Table": the user names a table, lists its columns (name, type,
// default, not null, key, auto increment) and indexes, may look at the SQL,
// and creates the table on one side through the side's table creator. The
// outcome is shown in the Sql Message window; Created tells the caller
// whether the last OK created the table.
class TCreateTableDlg : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TCreateTableDlg)
public:
    // Column numbers of the two grids.
    enum { colFieldName, colDataType, colDefault, colNotNull, colPK, colAutoInc };
    enum { colIndexName, colColumns, colIndexType };

    explicit TCreateTableDlg(QWidget* parent = nullptr);
    ~TCreateTableDlg() override;

    // View-only: no insert or delete buttons, and OK only closes.
    void SetViewOnly(bool viewOnly);
    bool ViewOnly() const { return m_viewOnly; }
    // Not owned. Offers its types and shows the columns and pages it supports.
    void SetTableCreator(TTableCreator* creator);
    // The schema choice of the dictionary's side (hidden for kinds without
    // schemas): the object tree's selected schema, else the default one.
    void InitSchemas(TDBDictionary& dictionary);
    // Chooses the schema of exactly that name, else one equal to it without
    // regard to case; none when it is not listed.
    void SelectSchema(const QString& name);
    // The creator's cleaned form of the name; in view-only mode the name as
    // it is.
    void SetTableName(const QString& name);
    // The name the table is created under (the box's text without blanks at
    // its ends; as it stands in view-only mode).
    QString GetTableName() const;
    // Not owned: the name=type list LoadColumns reads.
    void SetColumns(const TStringList* columns) { m_columns = columns; }
    // One row per column of the list, names cleaned and made unique.
    void LoadColumns();
    // The grids from a description: its schema and name, columns with
    // flags and defaults, and its indexes over the columns as renamed. In
    // view-only mode (an existing table shown) every name stays exactly as
    // the description has it. The SQL view, when in front, shows the SQL of
    // what was loaded.
    void LoadTableInfo(const TTableInfo& info);
    // A new description of what the grids hold: names without blanks at
    // their ends, or exactly as they stand in view-only mode.
    std::unique_ptr<TTableInfo> ReadTableInfo() const;
    // Shows the first problem (focusing its control or cell); true when none.
    bool Validate();
    bool Created() const { return m_created; }
    TSqlMessageForm& SqlMessageForm() const;

    // ---- Events ------------------------------------------------------------
    void OKBtnClick();
    void CancelBtnClick();
    void pmiViewSQLClick();
    void pmiViewFormClick();
    void grdColumnsAfterEdit(int column, int row);
    void btnInsertColumnClick();
    void btnDeleteColumnClick();
    void btnInsertIndexClick();
    void btnDeleteIndexClick();

    // Closing without OK (Cancel, Escape, the title bar) creates nothing.
    void reject() override;

    QPointer<QPushButton> OKBtn;
    QPointer<QPushButton> CancelBtn;
    QPointer<QToolButton> btnChangeView;
    QPointer<QMenu> pmChangeView;
    QPointer<QAction> pmiViewSQL;
    QPointer<QAction> pmiViewForm;
    QPointer<QWidget> pnlDesign;
    QPointer<QLabel> lblSchema;
    QPointer<QComboBox> cbbSchema;
    QPointer<QLabel> lbl1;
    QPointer<QLineEdit> edtTableName;
    QPointer<QTabWidget> pcTable;
    QPointer<QWidget> tsColumns;
    QPointer<QWidget> tsIndexes;
    QPointer<QTableWidget> grdColumns;
    QPointer<QTableWidget> grdIndexes;
    QPointer<QToolButton> btnInsertColumn;
    QPointer<QToolButton> btnDeleteColumn;
    QPointer<QToolButton> btnInsertIndex;
    QPointer<QToolButton> btnDeleteIndex;
    QPointer<QWidget> pnlSql;
    QPointer<QsciScintilla> synSql;

private:
    void BuildControls();
    QWidget* BuildGridPage(QTableWidget* grid, QToolButton* insert, QToolButton* remove);
    void CreateTableFromGrid();
    void ShowSql();
    void AddColumnRow(int row, const QString& name, const QString& type, const QString& defaultValue, bool notNull,
                      bool primaryKey, bool autoInc);
    void AddIndexRow(int row, const QString& name, const QString& columns, const QString& type);
    QString UniqueFieldName(const QString& name) const;
    // The name a name box or cell stands for: a typed name without the
    // blanks at its ends; in view-only mode the existing table's name as
    // the catalog has it.
    QString NameIn(const QString& text) const;
    // A loaded column's grid name: the catalog's in view-only mode, else
    // cleaned and made unique.
    QString LoadedFieldName(const QString& name) const;
    void FillColumns();
    void FillTableInfo(const TTableInfo& info);
    void ShowLoadedSql();
    void ShowPages();
    bool Refuse(const QString& message, QWidget* page, QTableWidget* grid, int row, int column);
    bool ValidateColumns();
    bool ValidateIndexes();
    void InsertRow(QTableWidget* grid);
    void DeleteRow(QTableWidget* grid, const QString& message);

    QFormLayout* m_nameRows = nullptr;          // schema and table name; owned by pnlDesign's layout
    TTableCreator* m_creator = nullptr;         // not owned
    const TStringList* m_columns = nullptr;     // not owned
    std::unique_ptr<TTableInfo> m_tableInfo;    // the creator's description of the last OK
    QPointer<TSqlMessageForm> m_sqlMessageForm; // a child window of the dialog
    bool m_viewOnly = false;
    bool m_created = false;
};
