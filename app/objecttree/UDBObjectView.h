#pragma once

#include "core/rtti/UObject.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TTableCreator;
class TUniSqlExecutor;

// The object tree of one database side: the database (or the schema the
// user picked) at the root, its "Tables" and "Views" below, the schema
// combo in front, and five items at the top of the tree's popup menu:
// Refresh, Create Table, Drop Table, View Table Struct and View Table Data.
// It writes the side's dictionary's SelectedSchema and SelectedTable, which
// other parts read.
class TDBObjectView : public QObject, public TObject {
    Q_OBJECT
    LVX_CLASS(TDBObjectView)
public:
    // Makes the own executor and the view-only Create Table dialog.
    TDBObjectView();
    ~TDBObjectView() override;

    // ---- Set by the owner right after construction (not owned) ---------------
    QPointer<QTreeWidget> TreeView;
    QPointer<QLabel> SchemaLabel;
    QPointer<QComboBox> SchemaCombo;
    // Indexed by TDBObjectImage; the view's own drawings unless replaced.
    QList<QIcon> Images;
    // The tree's popup menu; the view puts its items ahead of the menu's own.
    QPointer<QMenu> PopupMenu;
    // View Table Data and a double click in the tree; the sender is the
    // menu item or the tree.
    std::function<void(QObject* sender)> OnViewData;

    // Binds the view to a side (not owned) and fills it: after each logon.
    void SetDBObject(TDBObjectFactory* factory);
    // Empties the schema list and the tree and disables the five items: at logoff.
    void Clear();
    // Reloads the tables and views of the chosen schema.
    void Refresh();
    QString GetSchema() const;
    // The selected table's name; empty when no table is selected.
    QString GetSelectedTable() const;
    // The selected table's or view's name; empty when neither is selected.
    QString GetSelectedObject() const;

    // ---- The popup's items and the controls' events --------------------------
    void CreateTableClick();
    // Asks ("Drop table " + the schema-qualified quoted name + "?"), then
    // drops the selected table with one statement and refreshes.
    // A failing drop raises the database's message and leaves the tree.
    void DropTableClick();
    void ViewTableStructClick();
    void ViewTableDataClick();
    void SchemaComboChange();
    void TreeViewChange();
    void TreeViewDblClick();

    QPointer<QAction> mniRefresh;
    QPointer<QAction> mniCreateTable;
    QPointer<QAction> mniDropTable;
    QPointer<QAction> mniViewTableStruct;
    QPointer<QAction> mniViewTableData;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookControls();
    void CreateMenuItems();
    void FillSchemas();
    void BuildTree();
    void EnableMenuItems(bool enabled);
    void ReloadBranch(const QString& branch, const QStringList& names, int image);
    QTreeWidgetItem* Root() const;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int image);
    // The selected node of the second level below the root; none otherwise.
    QTreeWidgetItem* SelectedObjectNode() const;
    // "Please select a table." when none is selected.
    QString TableOrComplain() const;
    TDBDictionary& Dictionary() const;

    TDBObjectFactory* m_factory = nullptr; // not owned
    TDBDictionary* m_dictionary = nullptr; // not owned, the factory's
    std::unique_ptr<TUniSqlExecutor> m_executor;
    std::unique_ptr<TCreateTableDlg> m_structDialog;
    // The creator the struct dialog shows with, kept until the next struct
    // view, so the dialog never holds a freed one.
    std::unique_ptr<TTableCreator> m_structCreator;
    bool m_hooked = false;
};
