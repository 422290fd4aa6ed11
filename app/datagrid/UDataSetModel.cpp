/*
 * Presents a data set's records to a grid and passes edits, inserts and deletes back to it. Reads
 * go through the statement run, and while one is on, Active() is false, so cells and titles come
 * from the copy made by KeepShown. The model's own row count trails the data set's: rows read by a
 * run become visible when ShowFetched announces them, or when Reload starts anew. Model rows count
 * from 0 and the data set's records from 1, hence the row + 1 in the calls.
 */
#include "app/datagrid/UDataSetModel.h"

#include "app/datagrid/UStatementRun.h"
#include "core/app/UApp.h"
#include "core/text/UStringUtil.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/UniDataSet.h"

#include <QBrush>
#include <QFont>
#include <QScopeGuard>

namespace {

// The marker a grid shows for a large object, or empty for other types.
QString LargeObjectMarker(TFieldType type, bool null)
{
    QString marker;
    switch (type) {
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: marker = QStringLiteral("(MEMO)"); break;
    case ftWideMemo: marker = QStringLiteral("(WIDEMEMO)"); break;
    case ftBlob:
    case ftOraBlob:
    case ftTypedBinary: marker = QStringLiteral("(BLOB)"); break;
    case ftGraphic: marker = QStringLiteral("(GRAPHIC)"); break;
    default: return QString();
    }
    return null ? marker.toLower() : marker;
}

// What a grid cell shows of a value.
QString DisplayText(TFieldType type, const TUniCell& cell)
{
    // The marker comes before the NULL test, so a NULL memo shows "(memo)" rather than "(NULL)".
    const QString marker = LargeObjectMarker(type, cell.Null);
    if (!marker.isEmpty())
        return marker;
    if (cell.Null)
        return TDataSetModel::NullText();
    return IsBinaryFieldType(type) ? BytesToHex(cell.Bytes) : cell.Text;
}

} // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent), m_run(new TStatementRun(this))
{
    connect(m_run, &TStatementRun::RunningChanged, this, [this] {
        // The signal comes at both ends of a run; only the end drops the copy, since the start is
        // when KeepShown fills it.
        if (m_run->Running())
            return;
        m_kept.clear();
        m_keptNames.clear();
    });
}

// Asks the data set itself whether it is open, because the model's Active() is already false once
// the run counts as running.
void TDataSetModel::KeepShown(int first, int last)
{
    m_kept.clear();
    m_keptNames.clear();
    // Read here before the worker starts, so the data set is still the UI thread's.
    if (!m_dataSet || !m_dataSet->Active())
        return;
    m_keptFirst = std::max(first, 0);
    // `last` is inclusive and is cut to the rows that are both shown and kept: with 100 of each, a
    // request for 90 to 120 copies rows 90 to 99.
    const int to = std::min(last, std::min(m_rows, m_dataSet->KeptRecordCount()) - 1);
    for (int column = 0; column < m_columns; ++column)
        m_keptNames << m_dataSet->Fields(column).FieldName();
    for (int row = m_keptFirst; row <= to; ++row) {
        std::vector<TKeptCell>& cells = m_kept.emplace_back();
        for (int column = 0; column < m_columns; ++column) {
            const TUniCell& cell = m_dataSet->RecordCell(row + 1, column);
            const TFieldType type = m_dataSet->Fields(column).DataType();
            cells.push_back({DisplayText(type, cell), cell.Null});
        }
    }
}

// Reads the data set when no run is on, otherwise the kept copy.
bool TDataSetModel::Shown(int row, int column, QString& text, bool& null) const
{
    if (Active()) {
        const TUniCell& cell = m_dataSet->RecordCell(row + 1, column);
        null = cell.Null;
        text = DisplayText(FieldType(column), cell);
        return true;
    }
    // Turns the row into a position in the copy: with m_keptFirst 90, row 95 is entry 5. Rows
    // outside the copy give false, and data() then leaves them blank.
    const int kept = row - m_keptFirst;
    if (kept < 0 || kept >= static_cast<int>(m_kept.size()) || column < 0 ||
        column >= static_cast<int>(m_kept[kept].size()))
        return false;
    text = m_kept[kept][column].Text;
    null = m_kept[kept][column].Null;
    return true;
}

void TDataSetModel::SetDataSet(TUniDataSet* dataSet)
{
    m_dataSet = dataSet;
    Reload();
}

// The run is tested before the data set is asked, so the data set is not touched while the worker
// uses it.
bool TDataSetModel::Active() const
{
    return m_dataSet && !m_run->Running() && m_dataSet->Active();
}

void TDataSetModel::Reload()
{
    beginResetModel();
    // A new start lets the grid read on again after a failed fetch.
    m_fetchFailed = false;
    m_rows = Active() ? m_dataSet->KeptRecordCount() : 0;
    m_columns = Active() ? m_dataSet->FieldCount() : 0;
    endResetModel();
}

void TDataSetModel::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool TDataSetModel::CanModify() const
{
    return !m_readOnly && Active() && m_dataSet->CanModify();
}

TFieldType TDataSetModel::FieldType(int column) const
{
    return Active() && column >= 0 && column < m_columns ? m_dataSet->Fields(column).DataType() : ftUnknown;
}

QString TDataSetModel::FieldName(int column) const
{
    return Active() && column >= 0 && column < m_columns ? m_dataSet->Fields(column).FieldName() : QString();
}

// Answers true while nothing can be read, so CellText returns an empty text without touching the
// data set.
bool TDataSetModel::IsNull(int row, int column) const
{
    return !Active() || m_dataSet->RecordCell(row + 1, column).Null;
}

QString TDataSetModel::CellText(int row, int column) const
{
    if (IsNull(row, column))
        return QString();
    const TUniCell& cell = m_dataSet->RecordCell(row + 1, column);
    return IsBinaryFieldType(FieldType(column)) ? BytesToHex(cell.Bytes) : cell.Text;
}

// A cell has no children in a flat table, so a valid parent has no rows.
int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    QString text;
    bool null = false;
    if (!index.isValid() || !Shown(index.row(), index.column(), text, null))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return text;
    // The full value is not in the kept copy, which holds display texts only, so an edit text is
    // not offered during a run.
    case Qt::EditRole: return Active() ? CellText(index.row(), index.column()) : QVariant();
    case NullRole: return null;
    case Qt::FontRole: {
        if (!null)
            return QVariant();
        QFont font;
        font.setItalic(true);
        return font;
    }
    case Qt::ForegroundRole: return null ? QVariant(QBrush(Qt::gray)) : QVariant();
    default: return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    // During a run the titles come from the copy too, as FieldName would give empty texts.
    if (!Active() && section >= 0 && section < m_keptNames.size())
        return m_keptNames[section];
    return FieldName(section);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_readOnly && Active() && m_dataSet->CanModifyField(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if ((role != Qt::EditRole && role != TypedRole) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString text = value.toString();
    // An empty text becomes either an empty string or a null QString, which stands for NULL.
    // Erasing "abc" in a character field gives an empty string; a plain EditRole paste of nothing
    // into a NULL cell of that field gives NULL, but TypedRole gives an empty string. A field of
    // another type gets NULL in each case.
    if (text.isEmpty())
        text = IsCharacterFieldType(FieldType(index.column())) &&
                       (role == TypedRole || !IsNull(index.row(), index.column()))
                   ? QStringLiteral("")
                   : QString();
    // False here means that no edit is to be announced; the value still counts as accepted.
    if (!m_dataSet->SetFieldValue(index.row() + 1, index.column(), text))
        return true;
    emit dataChanged(index, index);
    emit Edited();
    return true;
}

// A row equal to m_rows is accepted and adds at the end. With row 3 and count 2 the new records
// get the numbers 4 and 5.
bool TDataSetModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || !CanModify() || row < 0 || row > m_rows)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_dataSet->InsertRecord(row + 1 + i);
    m_rows += count;
    endInsertRows();
    emit Edited();
    return true;
}

bool TDataSetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || !CanModify() || row < 0 || row + count > m_rows)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same number is deleted each time, because the following records move up into the gap.
    for (int i = 0; i < count; ++i)
        m_dataSet->DeleteRecord(row + 1);
    m_rows -= count;
    endRemoveRows();
    emit Edited();
    return true;
}

// Refused while any statement run is on, not just this model's own. Records the data set already
// keeps but the model does not yet show also count as more, even when the result is fully read.
bool TDataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !TStatementRun::AnyRunning() && Active() && !m_fetchFailed &&
           !m_dataSet->UniDirectional() && (!m_dataSet->AllFetched() || m_dataSet->KeptRecordCount() > m_rows);
}

void TDataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        // FetchBlock is copied before the run, so the worker does not read a public member that
        // the UI thread may change.
        ReadOn([this, rows = FetchBlock] { m_dataSet->FetchMore(rows); });
    } catch (const std::exception& e) {
        // The grid asks again while it scrolls: one report is enough.
        m_fetchFailed = true;
        ReportException(this, e);
    }
    // Needed after a failure too, as some rows may have been read before the error.
    ShowFetched();
}

void TDataSetModel::FetchAll()
{
    if (!Active() || m_dataSet->UniDirectional())
        return;
    // A guard, so that the rows read are shown even when the read throws; the exception itself
    // goes on to the caller.
    const auto show = qScopeGuard([this] { ShowFetched(); });
    // Reading in blocks gives a Stop the chance to take effect between two of them.
    ReadOn([this] {
        while (!m_run->StopRequested() && m_dataSet->FetchMore(FetchBlock)) {
        }
    });
}

void TDataSetModel::ReadOn(const std::function<void()>& read)
{
    // A true result means the run was stopped.
    if (m_run->RunStoppable(read))
        m_dataSet->EndResult();
}

void TDataSetModel::Refresh()
{
    if (!m_dataSet)
        return;
    // Whatever the run leaves (the rows read, or a data set that failed to
    // open), the model shows it.
    const auto reload = qScopeGuard([this] { Reload(); });
    // What the data set showed waits aside until the new rows are in: a
    // Stop brings it back as it was, read on where it was.
    TUniDataSet::TSetAside before;
    // The set-aside state is made on the worker but declared outside, so it outlives the run and
    // can be restored here. The guard inside covers success and exceptions alike, and leaves
    // `before` alone only after a Stop.
    const bool stopped = m_run->RunStoppable([this, &before, rows = FetchBlock] {
        before = m_dataSet->SetAside();
        // Not stopped, opened or failed: what was set aside goes, its cursor
        // closed here, on the worker.
        const auto drop = qScopeGuard([this, &before] {
            if (!m_run->StopRequested())
                before.reset();
        });
        m_dataSet->Open();
        if (!m_dataSet->UniDirectional())
            m_dataSet->FetchMore(rows);
    });
    // `before` is empty if the stop came before anything was set aside. Restoring must precede the
    // reload guard, which runs as the method ends and shows whatever the data set then holds.
    if (stopped && before)
        m_dataSet->Restore(std::move(before));
}

void TDataSetModel::ShowFetched()
{
    const int kept = m_dataSet->KeptRecordCount();
    // Without growth there is nothing to announce, and the range below would be invalid.
    if (kept <= m_rows)
        return;
    // The end of the range is inclusive: with 100 rows shown and 150 kept, rows 100 to 149 are
    // inserted.
    beginInsertRows(QModelIndex(), m_rows, kept - 1);
    m_rows = kept;
    endInsertRows();
}
