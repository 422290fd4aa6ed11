/*
 * Lets a table be designed in two grids, one of columns and one of indexes, viewed as SQL and
 * created. A description or a name=type list is loaded into the grids, and ReadTableInfo turns the
 * grids back into a TTableInfo, from which the table creator builds SQL or the table itself. The
 * design lives in the controls; m_tableInfo is a snapshot renewed for each SQL view and each
 * creation. The creator and the view-only mode have to be set before loading, because they decide
 * how loaded names and empty types are treated.
 */
#include "database/ui/UCreateTableDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UGridDelegates.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/sql/USqlCreator.h"
#include "database/sql/UTableCreator.h"
#include "database/ui/USqlMessageForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {

// These two words are both the choices in the Index Type cells and the values stored in
// TTableInfo::IndexTypes, so loading and reading compare against them exactly.
const QString Unique = QStringLiteral("UNIQUE");
const QString NonUnique = QStringLiteral("NON_UNIQUE");

QTableWidgetItem* TextItem(const QString& text)
{
    // The item has no owner until setItem hands it to the grid.
    return new QTableWidgetItem(text);
}

QTableWidgetItem* CheckItem(bool checked)
{
    auto* item = new QTableWidgetItem;
    // Qt::ItemIsEditable is left out: the grids open an editor on every trigger, and a check cell
    // must toggle its box instead of opening a text editor.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    // A cell nobody has filled has no item at all, so item() may return null; such a cell reads as
    // empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

bool IsTicked(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell without an item counts as not ticked.
    return item && item->checkState() == Qt::Checked;
}

// The first row before `row` whose trimmed text in the column is `name`
// (exactly), or -1.
int EarlierRowNamed(const QTableWidget* grid, int row, int column, const QString& name)
{
    // Only the cells are trimmed here, so the caller passes a name already trimmed. With "id",
    // "name", "id " in rows 0 to 2, asking for row 2 and "id" gives 0.
    for (int earlier = 0; earlier < row; ++earlier) {
        if (CellText(grid, earlier, column).trimmed() == name)
            return earlier;
    }
    return -1;
}

QString DuplicateMessage(const QString& what, const QString& name, int earlier, int row)
{
    // Rows come in counted from 0 and are shown counted from 1, like the grid's row headers:
    // earlier 0 and row 2 read "at row 1 and row 3".
    return QStringLiteral("Duplicate ") + what + QStringLiteral(" name \"") + name + QStringLiteral("\" at row ") +
           QString::number(earlier + 1) + QStringLiteral(" and row ") + QString::number(row + 1);
}

QString Flag(bool value)
{
    // The text form of a flag in the lists of TTableInfo; FillTableInfo reads the same lists back
    // with TextToBool.
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QTableWidget* NewGrid(const QString& name, const QStringList& headers, QWidget* parent)
{
    // The number of headers fixes the number of columns, so their order has to follow the column
    // enums in the header, by which cells are addressed everywhere else.
    auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setShowGrid(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->setVisible(true);
    // Row height follows the grid's font, with 10 pixels to spare, so that larger fonts are not
    // cut off.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Includes the change of the current cell, so moving to a text cell opens its editor at once.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return grid;
}

QToolButton* NewSpeedButton(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    // The button's text is a mere sign, so the hint also serves as the name a screen reader
    // announces.
    button->setAccessibleName(hint);
    button->setAutoRaise(false);
    button->setMinimumSize(26, 26);
    return button;
}

} // namespace

TCreateTableDlg::TCreateTableDlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    // The dialog is the parent and so deletes the form; it is created once and reused for each
    // creation.
    m_sqlMessageForm = new TSqlMessageForm(this);
}

// Defaulted here and not in the header, because destroying the unique_ptr to TTableInfo needs the
// complete type, which the header only declares.
TCreateTableDlg::~TCreateTableDlg() = default;

TSqlMessageForm& TCreateTableDlg::SqlMessageForm() const
{
    // Valid for as long as the dialog lives, since the form is its child.
    return *m_sqlMessageForm;
}

void TCreateTableDlg::BuildControls()
{
    // Creates every control, then the layouts, the tab order and the connections. The order
    // matters: tab order and connections need both ends to exist, and the grids and buttons are
    // first children of pcTable until BuildGridPage moves them to their page.
    setObjectName(QStringLiteral("CreateTableDlg"));
    setWindowTitle(QStringLiteral("Create Table"));
    // Wider than the 644 by 388 of the original form: its six column
    // captions need the room in the fonts used here.
    resize(720, 420);

    pnlDesign = new QWidget(this);
    pnlDesign->setObjectName(QStringLiteral("pnlDesign"));
    lblSchema = new QLabel(QStringLiteral("Schema"), pnlDesign);
    lblSchema->setObjectName(QStringLiteral("lblSchema"));
    cbbSchema = new QComboBox(pnlDesign);
    cbbSchema->setObjectName(QStringLiteral("cbbSchema"));
    cbbSchema->setMinimumWidth(200);
    lbl1 = new QLabel(QStringLiteral("Table Name"), pnlDesign);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edtTableName = new QLineEdit(pnlDesign);
    edtTableName->setObjectName(QStringLiteral("edtTableName"));
    pcTable = new QTabWidget(pnlDesign);
    pcTable->setObjectName(QStringLiteral("pcTable"));

    grdColumns = NewGrid(QStringLiteral("grdColumns"),
                         {QStringLiteral("Field Name"), QStringLiteral("Data Type"), QStringLiteral("Default "),
                          QStringLiteral("Not Null"), QStringLiteral("Primary Key"), QStringLiteral("Auto Increament")},
                         pcTable);
    // The grid does not take ownership of a delegate, so the delegate gets the grid as its parent.
    // Its choices stay unset until SetTableCreator, which casts this column's delegate back to
    // TComboDelegate; another class here would break that cast.
    grdColumns->setItemDelegateForColumn(colDataType, new TComboDelegate(true, grdColumns));
    // Names take the room the fixed columns leave; the check-box columns as
    // wide as their captions.
    QHeaderView* header = grdColumns->horizontalHeader();
    // NewGrid stretches the last column; that is turned off here so that the Field Name column
    // takes the spare width instead.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(colFieldName, QHeaderView::Stretch);
    grdColumns->setColumnWidth(colDataType, 130);
    grdColumns->setColumnWidth(colDefault, 100);
    for (int column : {colNotNull, colPK, colAutoInc})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    btnInsertColumn = NewSpeedButton(QStringLiteral("btnInsertColumn"), QStringLiteral("+"),
                                     QStringLiteral("Insert Column"), pcTable);
    btnDeleteColumn = NewSpeedButton(QStringLiteral("btnDeleteColumn"), QStringLiteral("\u2212"),
                                     QStringLiteral("Delete Column"), pcTable);
    tsColumns = BuildGridPage(grdColumns, btnInsertColumn, btnDeleteColumn);
    tsColumns->setObjectName(QStringLiteral("tsColumns"));
    pcTable->addTab(tsColumns, QStringLiteral("Columns"));

    grdIndexes =
        NewGrid(QStringLiteral("grdIndexes"),
                {QStringLiteral("Index Name"), QStringLiteral("Columns"), QStringLiteral("Index Type")}, pcTable);
    auto* indexTypes = new TComboDelegate(false, grdIndexes);
    // Index types are the same for each creator, so they are set once here, unlike the data types.
    indexTypes->Items = QStringList{Unique, NonUnique};
    grdIndexes->setItemDelegateForColumn(colIndexType, indexTypes);
    grdIndexes->setColumnWidth(colIndexName, 180);
    grdIndexes->setColumnWidth(colColumns, 250);
    btnInsertIndex =
        NewSpeedButton(QStringLiteral("btnInsertIndex"), QStringLiteral("+"), QStringLiteral("Insert Column"), pcTable);
    btnDeleteIndex = NewSpeedButton(QStringLiteral("btnDeleteIndex"), QStringLiteral("\u2212"),
                                    QStringLiteral("Delete Column"), pcTable);
    tsIndexes = BuildGridPage(grdIndexes, btnInsertIndex, btnDeleteIndex);
    tsIndexes->setObjectName(QStringLiteral("tsIndexes"));
    pcTable->addTab(tsIndexes, QStringLiteral("Indexes"));

    // Kept as a member because InitSchemas hides the whole schema row, label and box together,
    // through this layout.
    m_nameRows = new QFormLayout;
    m_nameRows->addRow(lblSchema, cbbSchema);
    m_nameRows->addRow(lbl1, edtTableName);
    auto* design = new QVBoxLayout(pnlDesign);
    design->setContentsMargins(0, 0, 0, 0);
    design->addLayout(m_nameRows);
    design->addWidget(pcTable, 1);

    pnlSql = new QWidget(this);
    pnlSql->setObjectName(QStringLiteral("pnlSql"));
    synSql = NewReadOnlySqlEditor(pnlSql);
    synSql->setObjectName(QStringLiteral("synSql"));
    auto* sql = new QVBoxLayout(pnlSql);
    sql->setContentsMargins(0, 0, 0, 0);
    sql->addWidget(synSql);
    // Whether pnlSql is hidden is the dialog's only record of which view is in front; exactly one
    // of pnlDesign and pnlSql is shown at a time. The tests use isHidden and not isVisible,
    // because isVisible is also false for both panels while the dialog itself is not yet shown.
    pnlSql->hide();

    btnChangeView = new QToolButton(this);
    btnChangeView->setObjectName(QStringLiteral("btnChangeView"));
    // The caption names the view in front, not the one a click leads to; it starts with the form,
    // as pnlSql is hidden.
    btnChangeView->setText(QStringLiteral("View Form"));
    // Splits the button in two: the arrow opens the menu, while the main part emits clicked, which
    // is connected below to switch views.
    btnChangeView->setPopupMode(QToolButton::MenuButtonPopup);
    btnChangeView->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pmChangeView = new QMenu(btnChangeView);
    pmChangeView->setObjectName(QStringLiteral("pmChangeView"));
    pmiViewSQL = pmChangeView->addAction(QStringLiteral("View SQL"));
    pmiViewSQL->setObjectName(QStringLiteral("pmiViewSQL"));
    pmiViewForm = pmChangeView->addAction(QStringLiteral("View Form"));
    pmiViewForm->setObjectName(QStringLiteral("pmiViewForm"));
    btnChangeView->setMenu(pmChangeView);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter presses OK when no other control takes the key.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnChangeView);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    // Both panels sit in the same layout with the same stretch; a hidden widget takes no room, so
    // the one shown fills the dialog.
    layout->addWidget(pnlDesign, 1);
    layout->addWidget(pnlSql, 1);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the calls form one chain and
    // have to stay in this sequence.
    setTabOrder(cbbSchema, edtTableName);
    setTabOrder(edtTableName, pcTable);
    setTabOrder(pcTable, grdColumns);
    setTabOrder(grdColumns, btnInsertColumn);
    setTabOrder(btnInsertColumn, btnDeleteColumn);
    setTabOrder(btnDeleteColumn, grdIndexes);
    setTabOrder(grdIndexes, btnInsertIndex);
    setTabOrder(btnInsertIndex, btnDeleteIndex);
    setTabOrder(btnDeleteIndex, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, btnChangeView);

    connect(OKBtn, &QPushButton::clicked, this, &TCreateTableDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TCreateTableDlg::CancelBtnClick);
    connect(pmiViewSQL, &QAction::triggered, this, &TCreateTableDlg::pmiViewSQLClick);
    connect(pmiViewForm, &QAction::triggered, this, &TCreateTableDlg::pmiViewFormClick);
    // The button's own part switches to the other view.
    connect(btnChangeView, &QToolButton::clicked, this,
            [this] { pnlSql->isHidden() ? pmiViewSQLClick() : pmiViewFormClick(); });
    // itemChanged comes from changes made by code as well as by the user, which is why the methods
    // that fill or insert rows block the grid's signals.
    connect(grdColumns, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { grdColumnsAfterEdit(item->column(), item->row()); });
    connect(btnInsertColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertColumnClick);
    connect(btnDeleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteColumnClick);
    connect(btnInsertIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertIndexClick);
    connect(btnDeleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteIndexClick);
}

QWidget* TCreateTableDlg::BuildGridPage(QTableWidget* grid, QToolButton* insert, QToolButton* remove)
{
    // The new page takes over the grid and its two buttons, so they are shown, hidden and deleted
    // with it. The buttons stand in a column at the right, kept at the top by the stretch, and the
    // grid gets the remaining width.
    auto* page = new QWidget(pcTable);
    grid->setParent(page);
    insert->setParent(page);
    remove->setParent(page);
    auto* side = new QVBoxLayout;
    side->addWidget(insert);
    side->addWidget(remove);
    side->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(grid, 1);
    layout->addLayout(side);
    return page;
}

// ---- Setting up ------------------------------------------------------------------

void TCreateTableDlg::SetViewOnly(bool viewOnly)
{
    // Set this before loading: the flag decides in SetTableName, LoadedFieldName and FillTableInfo
    // whether names are cleaned, and a later change does not alter rows already in the grids.
    m_viewOnly = viewOnly;
    for (QToolButton* button :
         {btnInsertColumn.data(), btnDeleteColumn.data(), btnInsertIndex.data(), btnDeleteIndex.data()})
        button->setVisible(!viewOnly);
}

void TCreateTableDlg::SetTableCreator(TTableCreator* creator)
{
    m_creator = creator;
    // Sorted in a copy, so the creator's own list keeps its order.
    TStringList types = creator->FieldTypeList;
    types.Sort();
    static_cast<TComboDelegate*>(grdColumns->itemDelegateForColumn(colDataType))->Items = types.Items();
    // Hidden columns still get their items in AddColumnRow and are still read by ReadTableInfo, so
    // a loaded flag or default stays in the description even where the user can't see it.
    grdColumns->setColumnHidden(colAutoInc, !creator->SupportsAutoIncrement());
    grdColumns->setColumnHidden(colDefault, !creator->SupportsDefaultValue());
    grdColumns->setColumnHidden(colNotNull, !creator->SupportsNotNull());
    pcTable->setTabVisible(pcTable->indexOf(tsIndexes), creator->SupportsIndexes());
}

void TCreateTableDlg::InitSchemas(TDBDictionary& dictionary)
{
    const bool hasSchemas = dictionary.HasSchemas();
    // Without schemas the row disappears and the box is left as it is.
    m_nameRows->setRowVisible(cbbSchema, hasSchemas);
    if (!hasSchemas)
        return;
    cbbSchema->clear();
    cbbSchema->addItems(dictionary.GetSchemas().Items());
    // Needs the filled list, since SelectSchema can only choose among the entries of the box.
    SelectSchema(dictionary.SelectedSchema.isEmpty() ? dictionary.GetDefaultSchema() : dictionary.SelectedSchema);
}

void TCreateTableDlg::SelectSchema(const QString& name)
{
    // "S" and "s" are two schemas: the one of exactly that name first.
    QStringList schemas;
    for (int i = 0; i < cbbSchema->count(); ++i)
        schemas << cbbSchema->itemText(i);
    // An index of -1, for a name that is not listed, leaves the box without a choice; currentText
    // is then empty, and so is the schema ReadTableInfo passes on.
    cbbSchema->setCurrentIndex(IndexOfExactOrOnlyAlike(schemas, name));
}

void TCreateTableDlg::SetTableName(const QString& name)
{
    // An existing table is shown by its own name; a new one's is a proposal
    // made acceptable to the kind.
    edtTableName->setText(m_creator && !m_viewOnly ? m_creator->CleanTableName(name) : name);
}

QString TCreateTableDlg::GetTableName() const
{
    return NameIn(edtTableName->text());
}

QString TCreateTableDlg::NameIn(const QString& text) const
{
    // Used for table, column and index names and for an index's column list. A typed " orders "
    // stands for "orders", while an existing table whose name really ends in a blank keeps it in
    // view-only mode.
    return m_viewOnly ? text : text.trimmed();
}

QString TCreateTableDlg::LoadedFieldName(const QString& name) const
{
    // View-only mode goes round the uniqueness test as well: a catalog may hold both "A" and "a",
    // and both have to show as they are.
    return m_viewOnly ? name : UniqueFieldName(name);
}

// ---- Filling and reading the grids ---------------------------------------------------

QString TCreateTableDlg::UniqueFieldName(const QString& name) const
{
    // Compares with the rows already in the grid, so each loaded column has to be added before the
    // name of the next is asked for. Needs a creator.
    const int maxLength = m_creator->GetMaxFieldNameLength();
    auto taken = [this](const QString& candidate) {
        for (int row = 0; row < grdColumns->rowCount(); ++row) {
            // Case is ignored here, unlike in validation: with "ID" in the grid, a loaded "id"
            // counts as taken and gets another name, while a user who types both passes the
            // duplicate test.
            if (CellText(grdColumns, row, colFieldName).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString result = m_creator->CleanFieldName(name);
    // The changed name may be taken too, so it is tested again and changed further until no row
    // has it. The length limit is passed along so that the result still fits the creator's
    // maximum.
    while (taken(result))
        result = MakeUniqueName(result, maxLength, 4);
    return result;
}

void TCreateTableDlg::AddColumnRow(int row, const QString& name, const QString& type, const QString& defaultValue,
                                   bool notNull, bool primaryKey, bool autoInc)
{
    // insertRow only makes room; the six cells are empty until setItem gives each its item, and a
    // check cell without an item would show no box. Rows from this position on move down by one.
    grdColumns->insertRow(row);
    grdColumns->setItem(row, colFieldName, TextItem(name));
    grdColumns->setItem(row, colDataType, TextItem(type));
    grdColumns->setItem(row, colDefault, TextItem(defaultValue));
    grdColumns->setItem(row, colNotNull, CheckItem(notNull));
    grdColumns->setItem(row, colPK, CheckItem(primaryKey));
    grdColumns->setItem(row, colAutoInc, CheckItem(autoInc));
}

void TCreateTableDlg::AddIndexRow(int row, const QString& name, const QString& columns, const QString& type)
{
    grdIndexes->insertRow(row);
    grdIndexes->setItem(row, colIndexName, TextItem(name));
    grdIndexes->setItem(row, colColumns, TextItem(columns));
    // A type other than the two known words is shown as an empty cell, which ReadTableInfo later
    // reads as NON_UNIQUE.
    grdIndexes->setItem(row, colIndexType, TextItem(type == Unique || type == NonUnique ? type : QString()));
}

void TCreateTableDlg::ShowPages()
{
    // Leaves Columns in front after a load. A load without columns returns before this call and
    // leaves the current page as it was.
    pcTable->setCurrentWidget(tsIndexes);
    pcTable->setCurrentWidget(tsColumns);
}

void TCreateTableDlg::LoadColumns()
{
    // The grids are filled first, because ShowLoadedSql reads them again to build the SQL.
    FillColumns();
    ShowLoadedSql();
}

void TCreateTableDlg::LoadTableInfo(const TTableInfo& info)
{
    FillTableInfo(info);
    ShowLoadedSql();
}

void TCreateTableDlg::ShowLoadedSql()
{
    // The SQL in front is that of what was just loaded, never the last table's.
    if (!pnlSql->isHidden())
        ShowSql();
}

void TCreateTableDlg::FillColumns()
{
    // Keeps grdColumnsAfterEdit from running on rows that are only half filled; the signals come
    // back when the method returns, by whichever path.
    const QSignalBlocker blocker(grdColumns);
    grdColumns->setRowCount(0);
    // Both grids are emptied before the test for an empty list, so nothing of an earlier table
    // remains. Schema and table name are left alone here, in contrast to FillTableInfo.
    grdIndexes->setRowCount(0);
    if (!m_columns || m_columns->IsEmpty())
        return;
    for (int i = 0; i < m_columns->Count(); ++i) {
        const QString type = m_columns->ValueFromIndex(i);
        // Appends, as the row count is the index after the last row. An entry without a type gets
        // the creator's default, and the list carries no flags or defaults, so those start empty.
        AddColumnRow(grdColumns->rowCount(), LoadedFieldName(ColumnNameOfEntry(*m_columns, i)),
                     type.isEmpty() ? m_creator->DefaultFieldType : type, QString(), false, false, false);
    }
    ShowPages();
}

void TCreateTableDlg::FillTableInfo(const TTableInfo& info)
{
    // Flags are shown as the description has them: with the signals blocked, the rule of
    // grdColumnsAfterEdit is not applied to loaded rows.
    const QSignalBlocker blocker(grdColumns);
    grdColumns->setRowCount(0);
    grdIndexes->setRowCount(0);
    // Schema and name are set even when the description has no columns.
    SelectSchema(info.Schema);
    SetTableName(info.TableName);
    if (info.Columns.IsEmpty())
        return;
    // The grid's name of each catalog column, so the indexes follow their columns.
    QHash<QString, QString> renamed;
    for (const QString& column : info.Columns) {
        // The lists of the description are keyed by the catalog's name, so types, flags and
        // defaults are looked up with column and only the grid gets the new name.
        const QString name = LoadedFieldName(column);
        renamed.insert(column, name);
        const QString type = info.FieldTypes.Values(column);
        AddColumnRow(grdColumns->rowCount(), name, type.isEmpty() ? m_creator->DefaultFieldType : type,
                     info.DefaultValues.Values(column), TextToBool(info.NotNulls.Values(column)),
                     TextToBool(info.PrimaryKeys.Values(column)), TextToBool(info.Identities.Values(column)));
    }
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        QStringList columns = info.IndexColumns.ValueFromIndex(i).split(u',');
        // Index columns come as one comma-separated text. If "a b" was renamed to "a_b" and "c"
        // kept its name, "a b,c" becomes "a_b,c". A part that matches no loaded column, compared
        // with case, is normalised by the creator, or kept in view-only mode.
        for (QString& column : columns)
            column = renamed.value(column, m_viewOnly ? column : m_creator->NormalizeName(column));
        const QString name = info.IndexColumns.Names(i);
        AddIndexRow(grdIndexes->rowCount(), name, columns.join(u','), info.IndexTypes.Values(name));
    }
    ShowPages();
}

std::unique_ptr<TTableInfo> TCreateTableDlg::ReadTableInfo() const
{
    // Reads whatever the grids hold without checking it: OKBtnClick validates first, but the SQL
    // view may ask for a half-finished design with empty names or types.
    auto info = std::make_unique<TTableInfo>(cbbSchema->currentText(), GetTableName());
    for (int row = 0; row < grdColumns->rowCount(); ++row) {
        const QString name = NameIn(CellText(grdColumns, row, colFieldName));
        info->Columns.Add(name);
        info->FieldTypes.SetValue(name, CellText(grdColumns, row, colDataType).trimmed());
        info->NotNulls.SetValue(name, Flag(IsTicked(grdColumns, row, colNotNull)));
        info->PrimaryKeys.SetValue(name, Flag(IsTicked(grdColumns, row, colPK)));
        info->Identities.SetValue(name, Flag(IsTicked(grdColumns, row, colAutoInc)));
        // Types and defaults are trimmed in view-only mode too; only names go through NameIn.
        info->DefaultValues.SetValue(name, CellText(grdColumns, row, colDefault).trimmed());
    }
    for (int row = 0; row < grdIndexes->rowCount(); ++row) {
        const QString name = NameIn(CellText(grdIndexes, row, colIndexName));
        info->IndexColumns.SetValue(name, NameIn(CellText(grdIndexes, row, colColumns)));
        // Anything but exactly UNIQUE, an empty cell included, is read as NON_UNIQUE, so the index
        // type needs no check in ValidateIndexes.
        info->IndexTypes.SetValue(name, CellText(grdIndexes, row, colIndexType) == Unique ? Unique : NonUnique);
    }
    return info;
}

// ---- Validation ----------------------------------------------------------------------

bool TCreateTableDlg::Refuse(const QString& message, QWidget* page, QTableWidget* grid, int row, int column)
{
    // Always returns false, so that a check can end with "return Refuse(...)". The message comes
    // first, then the form view is brought back if the SQL is in front, since a control in a
    // hidden panel can't take the focus.
    ShowMessage(message);
    if (pnlDesign->isHidden())
        pmiViewFormClick();
    // No grid means that the problem is the table name.
    if (!grid) {
        edtTableName->setFocus();
        return false;
    }
    pcTable->setCurrentWidget(page);
    // A row of -1 stands for a problem of the grid as a whole, such as having no rows, and leaves
    // the current cell alone.
    if (row >= 0)
        grid->setCurrentCell(row, column);
    grid->setFocus();
    return false;
}

bool TCreateTableDlg::Validate()
{
    const QString tableName = edtTableName->text().trimmed();
    if (tableName.isEmpty())
        return Refuse(QStringLiteral("Please input Table Name"), nullptr, nullptr, -1, -1);
    // The creator's checks return the message to show, and an empty text when the name is
    // acceptable.
    const QString tableMessage = m_creator->CheckTableName(tableName);
    if (!tableMessage.isEmpty())
        return Refuse(tableMessage, nullptr, nullptr, -1, -1);
    if (grdColumns->rowCount() == 0)
        return Refuse(QStringLiteral("No Field, Please add"), tsColumns, grdColumns, -1, -1);
    // The columns come first, and indexes are looked at only when the columns pass, so the user
    // sees one message at a time.
    return ValidateColumns() && ValidateIndexes();
}

bool TCreateTableDlg::ValidateColumns()
{
    // Goes row by row and stops at the first problem; within a row, a missing name is reported
    // before the creator's own rules, and the type is needed before it can be tested for a key.
    for (int row = 0; row < grdColumns->rowCount(); ++row) {
        const QString r = QString::number(row + 1);
        const QString name = CellText(grdColumns, row, colFieldName).trimmed();
        if (name.isEmpty())
            return Refuse(QStringLiteral("Please input Field Name, Row: ") + r, tsColumns, grdColumns, row,
                          colFieldName);
        const QString nameMessage = m_creator->CheckFieldName(name);
        if (!nameMessage.isEmpty())
            return Refuse(nameMessage + QStringLiteral(" Row: ") + r, tsColumns, grdColumns, row, colFieldName);
        const QString type = CellText(grdColumns, row, colDataType).trimmed();
        if (type.isEmpty())
            return Refuse(QStringLiteral("Please select Data Type, Row: ") + r, tsColumns, grdColumns, row,
                          colDataType);
        // LobTypes lists the types the creator can't use in a key; IndexOf gives -1 for the
        // others.
        if (m_creator->LobTypes.IndexOf(type) >= 0 && IsTicked(grdColumns, row, colPK))
            return Refuse(QStringLiteral("can not set primary key to data type ") + type, tsColumns, grdColumns, row,
                          colPK);
        // Looking back only is enough: each pair of equal names is found when the later of the two
        // is reached. The test is exact, so "Id" and "ID" are two names here.
        const int earlier = EarlierRowNamed(grdColumns, row, colFieldName, name);
        if (earlier >= 0)
            return Refuse(DuplicateMessage(QStringLiteral("column"), name, earlier, row), tsColumns, grdColumns, row,
                          colFieldName);
    }
    return true;
}

bool TCreateTableDlg::ValidateIndexes()
{
    // Works like ValidateColumns, with the column list in place of the data type and no key test.
    for (int row = 0; row < grdIndexes->rowCount(); ++row) {
        const QString r = QString::number(row + 1);
        const QString name = CellText(grdIndexes, row, colIndexName).trimmed();
        if (name.isEmpty())
            return Refuse(QStringLiteral("Please input Index Name, Row: ") + r, tsIndexes, grdIndexes, row,
                          colIndexName);
        const QString nameMessage = m_creator->CheckIndexName(name);
        if (!nameMessage.isEmpty())
            return Refuse(nameMessage + QStringLiteral(" Row: ") + r, tsIndexes, grdIndexes, row, colIndexName);
        if (CellText(grdIndexes, row, colColumns).trimmed().isEmpty())
            return Refuse(QStringLiteral("Please input Columns, Row: ") + r, tsIndexes, grdIndexes, row, colColumns);
        const int earlier = EarlierRowNamed(grdIndexes, row, colIndexName, name);
        if (earlier >= 0)
            return Refuse(DuplicateMessage(QStringLiteral("index"), name, earlier, row), tsIndexes, grdIndexes, row,
                          colIndexName);
    }
    return true;
}

// ---- Events --------------------------------------------------------------------------

void TCreateTableDlg::OKBtnClick()
{
    if (m_viewOnly) {
        // Nothing is validated or created, and m_created keeps its value.
        accept();
        return;
    }
    // Cleared before anything can fail, so that Created is false after a refused check or a
    // database error passing through, whatever an earlier attempt left.
    m_created = false;
    if (!Validate())
        return;
    CreateTableFromGrid();
    // After a failed creation the dialog stays open with the grids untouched, so the user can
    // correct them and press OK again.
    if (m_created)
        accept();
}

// A database error while creating the table passes on (the dialog stays
// open, without the Sql Message window). A table whose index failed exists:
// it is reported as created, with the failing statement.
void TCreateTableDlg::CreateTableFromGrid()
{
    // The assignment destroys the previous description, to which the creator was given a raw
    // pointer. Handing over the new one has to follow directly, and m_tableInfo keeps it alive
    // afterwards.
    m_tableInfo = ReadTableInfo();
    m_creator->SetTableInfo(m_tableInfo.get());
    QString message;
    bool created = false;
    try {
        created = m_creator->CreateTable();
        message = created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed.");
    } catch (const EIndexCreateError& e) {
        // The exception skips the assignment from CreateTable, so created is still false and has
        // to be set here: the table exists, and a second OK would try to create it again.
        created = true;
        message = QStringLiteral("Table created.\r\nAn index could not be created:\r\n") + e.Statement +
                  QStringLiteral("\r\n") + e.DatabaseMessage;
    }
    m_sqlMessageForm->SetMessage(message);
    // Read after the attempt, so the window shows the SQL for failures as well as for success.
    m_sqlMessageForm->SetSql(m_creator->GetSql());
    Dialogs().ShowModal(*m_sqlMessageForm);
    // Set only after the message window has closed; OKBtnClick then uses it to decide whether to
    // close the dialog.
    m_created = created;
}

void TCreateTableDlg::CancelBtnClick()
{
    // Goes through the override below, so that Cancel and Escape leave the same state.
    reject();
}

void TCreateTableDlg::reject()
{
    m_created = false;
    QDialog::reject();
}

void TCreateTableDlg::pmiViewSQLClick()
{
    btnChangeView->setText(QStringLiteral("View SQL"));
    pnlDesign->hide();
    pnlSql->show();
    // Built anew on each switch, so edits made in the form since the last look are included.
    ShowSql();
}

void TCreateTableDlg::ShowSql()
{
    // The view can be switched before a creator is set; the editor then keeps its text.
    if (!m_creator)
        return;
    m_tableInfo = ReadTableInfo();
    m_creator->SetTableInfo(m_tableInfo.get());
    // GetSql returns what BuildSql made from the description just set, so these calls have to keep
    // their order. Nothing is run against the database by reading the text.
    m_creator->BuildSql();
    synSql->setText(m_creator->GetSql());
}

void TCreateTableDlg::pmiViewFormClick()
{
    btnChangeView->setText(QStringLiteral("View Form"));
    pnlDesign->show();
    pnlSql->hide();
}

void TCreateTableDlg::grdColumnsAfterEdit(int column, int row)
{
    // Only unticking Not Null has an effect: a key or auto-increment column may not be null, so
    // both ticks are removed with it. Ticking it changes nothing else.
    if (column != colNotNull || IsTicked(grdColumns, row, colNotNull))
        return;
    for (int unticked : {colPK, colAutoInc}) {
        // Each change emits itemChanged again, but for another column, so the nested call returns
        // at the first test and there is no endless loop.
        if (QTableWidgetItem* item = grdColumns->item(row, unticked))
            item->setCheckState(Qt::Unchecked);
    }
}

void TCreateTableDlg::InsertRow(QTableWidget* grid)
{
    // The new row goes below the current one: with row 1 current it becomes row 2. Without a
    // current cell currentRow is -1, and the new row becomes row 0, the first.
    int row = grid->currentRow();
    if (row >= grid->rowCount())
        row = grid->rowCount() - 1;
    const QSignalBlocker blocker(grid);
    if (grid == grdColumns)
        AddColumnRow(row + 1, QString(), QString(), QString(), false, false, false);
    else
        AddIndexRow(row + 1, QString(), QString(), QString());
    // Puts the user in the name cell of the new row, and makes a further insert go below it.
    grid->setCurrentCell(row + 1, 0);
}

void TCreateTableDlg::DeleteRow(QTableWidget* grid, const QString& message)
{
    // An empty grid is passed over silently; the message is only for a grid that has rows but no
    // current one.
    if (grid->rowCount() == 0)
        return;
    int row = grid->currentRow();
    if (row >= grid->rowCount())
        row = grid->rowCount() - 1;
    if (row < 0) {
        ShowMessage(message);
        return;
    }
    // Also deletes the row's items, and the rows below move up by one.
    grid->removeRow(row);
}

void TCreateTableDlg::btnInsertColumnClick()
{
    InsertRow(grdColumns);
}

void TCreateTableDlg::btnDeleteColumnClick()
{
    DeleteRow(grdColumns, QStringLiteral("Please select the COLUMN you want to delete."));
}

void TCreateTableDlg::btnInsertIndexClick()
{
    InsertRow(grdIndexes);
}

void TCreateTableDlg::btnDeleteIndexClick()
{
    DeleteRow(grdIndexes, QStringLiteral("Please select the INDEX you want to delete."));
}
