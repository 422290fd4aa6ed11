/*
 * Reads a statement's rows into memory and moves a one-based position, m_recNo, over them; 0 means
 * no current record. OpenResult builds the fields and reads the first row, and later rows arrive
 * through FetchNext as Next, Last or FetchMore ask for them. Rows are kept in m_rows, or in
 * unidirectional mode each replaces the one before in m_current, so moving back and editing need
 * the kept rows. Edits change m_rows in place, while m_states, parallel by index, holds status and
 * original values until CommitUpdates forgets them. SetAside and Restore move this whole state out
 * and back in.
 */
#include "platform/cli/UniDataSet.h"

#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniResultSet.h"

#include <algorithm>
#include <optional>

TUniDataSet::TUniDataSet(TUniConnection* connection)
{
    SetConnection(connection);
}

TUniDataSet::~TUniDataSet()
{
    // The connection holds a bare pointer to this object, so it has to be taken off the list
    // before the memory goes.
    if (m_connection)
        m_connection->DetachDataSet(this);
}

void TUniDataSet::SetConnection(TUniConnection* connection)
{
    if (connection == m_connection)
        return;
    // The result and the statements belong to the old connection, so they go while it is still the
    // current one.
    Close();
    ReleaseStatements();
    if (m_connection)
        m_connection->DetachDataSet(this);
    m_connection = connection;
    if (m_connection)
        m_connection->AttachDataSet(this);
}

TUniConnection& TUniDataSet::CheckedConnection() const
{
    if (!m_connection)
        throw Exception(ClassName() + QStringLiteral(": Connection is not defined"));
    if (!m_connection->Connected())
        throw Exception(QStringLiteral("Connection is not connected"));
    return *m_connection;
}

void TUniDataSet::ConnectionClosing()
{
    Close();
    ReleaseStatements();
}

void TUniDataSet::ConnectionDestroyed()
{
    ConnectionClosing();
    // No DetachDataSet here: the connection is going away, and a null pointer keeps the destructor
    // from calling into it.
    m_connection = nullptr;
}

void TUniDataSet::OpenResult(void* statement)
{
    Close();
    TUniResultSet::TOptions options;
    options.FetchRows = m_fetchRows;
    options.TrimFixedChar = m_trimFixedChar;
    options.UseUnicode = m_connection && m_connection->UseUnicode();
    options.DescribeBase = DescribeBase();
    m_result = std::make_unique<TUniResultSet>(statement, options);
    const auto& columns = m_result->Columns();
    // The fields are built before the first fetch because `columns` refers into m_result, which
    // FetchNext frees at once when the result is empty.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        m_fields.push_back(std::make_unique<TUniField>(this, i, columns[i]));
    // Set before fetching: Close calls CloseCursor only while m_active is true, so a first fetch
    // that throws still gets its cursor closed below.
    m_active = true;
    m_bof = true;
    try {
        m_eof = !FetchNext();
    } catch (...) {
        Close(); // no data set is left open without its first row
        throw;
    }
    m_recNo = m_eof ? 0 : 1;
}

void TUniDataSet::Close()
{
    // The result reads from the statement, so it goes before the cursor is closed. When FetchNext
    // has already met the end, CloseCursor runs a second time here and must accept that.
    if (m_result)
        m_result.reset();
    if (m_active)
        CloseCursor();
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    // clear() keeps the capacity; this asks for the memory of a large result to be given back.
    m_rows.shrink_to_fit();
    m_current.clear();
    m_states.clear();
    m_deleted.clear();
    m_eof = true;
    m_bof = true;
    m_recNo = 0;
    m_fetched = 0;
    m_endedEarly = false;
}

bool TUniDataSet::FetchNext()
{
    // Also the answer after the end was read or EndResult was called, so asking again is harmless
    // and returns false.
    if (!m_result)
        return false;
    TUniRow row;
    TUniRow& target = m_uniDirectional ? m_current : row;
    bool fetched = false;
    {
        // A fetch may wait for the server too (the next block of rows).
        std::optional<TUniConnection::TExecuting> executing;
        // Marks the statement so CancelRunning can reach it, and raises before fetching when a
        // stop was asked. The inner block ends the mark before the cursor is closed below.
        if (m_connection)
            executing.emplace(*m_connection, m_result->Statement());
        fetched = m_result->Fetch(target);
    }
    if (!fetched) {
        m_result.reset(); // the whole result is read; the cursor can go
        CloseCursor();
        return false;
    }
    ++m_fetched;
    if (!m_uniDirectional)
        m_rows.push_back(std::move(row));
    return true;
}

void TUniDataSet::Next()
{
    if (!m_active || m_eof)
        return;
    m_bof = false;
    // After stepping back from record 5 to 3, Next walks the kept rows 4 and 5 and fetches only
    // when it needs a sixth.
    if (!m_uniDirectional && m_recNo < static_cast<int>(m_rows.size())) {
        ++m_recNo;
        return;
    }
    if (FetchNext())
        ++m_recNo;
    else
        m_eof = true;
}

void TUniDataSet::CheckBidirectional(const char* operation) const
{
    if (m_uniDirectional)
        throw Exception(QStringLiteral("Operation is not allowed in unidirectional mode: ") + QLatin1String(operation));
}

void TUniDataSet::Prior()
{
    if (!m_active)
        return;
    // Checked before any state changes, so a refused call leaves the position as it was.
    CheckBidirectional("Prior");
    m_eof = false;
    if (m_recNo > 1)
        --m_recNo;
    else
        m_bof = true;
    m_eof = m_recNo == 0;
}

void TUniDataSet::First()
{
    if (!m_active)
        return;
    // A unidirectional set still on its first record may call this, since no earlier row has to be
    // read again.
    if (m_recNo > 1)
        CheckBidirectional("First");
    m_bof = true;
    m_recNo = m_fetched > 0 ? 1 : 0;
    m_eof = m_recNo == 0;
}

void TUniDataSet::Last()
{
    if (!m_active)
        return;
    // Kept rows are counted from m_rows afterwards; in unidirectional mode each row replaces the
    // last, so the position has to be counted along.
    while (FetchNext())
        if (m_uniDirectional)
            ++m_recNo;
    if (!m_uniDirectional)
        m_recNo = static_cast<int>(m_rows.size());
    m_bof = m_recNo <= 1;
    m_eof = true;
}

void TUniDataSet::SetRecNo(int recNo)
{
    if (!m_active || recNo == m_recNo)
        return;
    if (recNo < m_recNo)
        CheckBidirectional("RecNo");
    // A number past the end stops at the last row with m_eof set: asking for 9 of 5 rows gives
    // record 5.
    while (m_recNo < recNo && !m_eof)
        Next();
    if (!m_uniDirectional && recNo >= 1 && recNo < m_recNo) {
        m_recNo = recNo;
        m_eof = false;
        m_bof = recNo == 1;
    }
}

int TUniDataSet::RecordCount()
{
    return m_fetched;
}

TUniField& TUniDataSet::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw Exception(QStringLiteral("Field index out of range: ") + QString::number(index));
    return *m_fields[index];
}

TUniField* TUniDataSet::FindField(const QString& name)
{
    // The first match wins, so of two columns with the same name the second is reached only by
    // index.
    for (const auto& field : m_fields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TUniField& TUniDataSet::FieldByName(const QString& name)
{
    if (TUniField* field = FindField(name))
        return *field;
    throw Exception(QStringLiteral("Field '") + name + QStringLiteral("' not found"));
}

QStringList TUniDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& field : m_fields)
        names.append(field->FieldName());
    return names;
}

const TUniCell& TUniDataSet::CurrentCell(int index) const
{
    // Static because a reference is returned; it must outlive the call.
    static const TUniCell kNull;
    if (m_recNo == 0)
        return kNull;
    const TUniRow& row = m_uniDirectional ? m_current : m_rows[m_recNo - 1];
    return index < static_cast<int>(row.size()) ? row[index] : kNull;
}

const TUniCell& TUniDataSet::RecordCell(int recNo, int index) const
{
    static const TUniCell kNull;
    if (recNo < 1 || recNo > KeptRecordCount())
        return kNull;
    const TUniRow& row = m_rows[recNo - 1];
    return index >= 0 && index < static_cast<int>(row.size()) ? row[index] : kNull;
}

void TUniDataSet::EndResult()
{
    if (!m_result)
        return;
    m_result.reset();
    CloseCursor();
    // Tells a result cut short from one read to its end, as m_result is empty in both cases.
    m_endedEarly = true;
}

// Own comes first: members go in the reverse order, so the result, which
// reads the subclass's statement, goes before the statement.
class TUniDataSet::TOpenState {
public:
    std::unique_ptr<TOwnState> Own;
    std::unique_ptr<TUniResultSet> Result;
    std::vector<std::unique_ptr<TUniField>> Fields;
    TUniRow Current;
    std::vector<TUniRow> Rows;
    std::vector<TRecordState> States;
    std::vector<TUniRow> Deleted;
    bool Eof = true;
    bool Bof = true;
    int RecNo = 0;
    int Fetched = 0;
    bool EndedEarly = false;
};

// Defined here, where TOpenState is complete, so holders of a TSetAside can destroy it without
// seeing the class.
void TUniDataSet::TOpenStateDeleter::operator()(TOpenState* state) const
{
    delete state;
}

// Returns null when nothing is open. The fields were built for this data set, so the state has to
// be restored into the same object.
TUniDataSet::TSetAside TUniDataSet::SetAside()
{
    if (!m_active)
        return nullptr;
    TSetAside state(new TOpenState);
    state->Own = SetAsideOwn();
    // Without a state of its own to carry the statement, only the rows read so far survive; the
    // unread rest is given up.
    if (!state->Own)
        EndResult(); // the cursor cannot stay open aside
    state->Result = std::move(m_result);
    state->Fields = std::move(m_fields);
    state->Current = std::move(m_current);
    state->Rows = std::move(m_rows);
    state->States = std::move(m_states);
    state->Deleted = std::move(m_deleted);
    state->Eof = m_eof;
    state->Bof = m_bof;
    state->RecNo = m_recNo;
    state->Fetched = m_fetched;
    state->EndedEarly = m_endedEarly;
    m_active = false; // its cursor went with the statement: nothing to close
    Close();
    return state;
}

void TUniDataSet::Restore(TSetAside state)
{
    Close();
    if (!state)
        return;
    // The statement comes back before the result that reads from it.
    RestoreOwn(std::move(state->Own));
    m_result = std::move(state->Result);
    m_fields = std::move(state->Fields);
    m_current = std::move(state->Current);
    m_rows = std::move(state->Rows);
    m_states = std::move(state->States);
    m_deleted = std::move(state->Deleted);
    m_eof = state->Eof;
    m_bof = state->Bof;
    m_recNo = state->RecNo;
    m_fetched = state->Fetched;
    m_endedEarly = state->EndedEarly;
    m_active = true;
}

bool TUniDataSet::FetchMore(int rows)
{
    // Reading ahead leaves m_recNo alone, which works only when rows are kept; otherwise the
    // current row would be overwritten.
    CheckBidirectional("FetchMore");
    for (int i = 0; i < rows; ++i)
        if (!FetchNext())
            return false;
    return !AllFetched();
}

void TUniDataSet::FetchAll()
{
    while (FetchMore(1000)) {
    }
}

void TUniDataSet::CheckCachedUpdates() const
{
    if (!m_cachedUpdates || !m_active)
        throw Exception(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBidirectional("Edit");
}

void TUniDataSet::CheckKept(int recNo) const
{
    if (recNo < 1 || recNo > KeptRecordCount())
        throw Exception(QStringLiteral("Record number out of range: ") + QString::number(recNo));
}

// m_states may be shorter than m_rows; a missing entry counts as unmodified. Growing it can move
// the entries, so a reference from an earlier call must not be used after another.
TUniDataSet::TRecordState& TUniDataSet::StateAt(int index)
{
    if (index >= static_cast<int>(m_states.size()))
        m_states.resize(index + 1);
    return m_states[index];
}

bool TUniDataSet::SetFieldValue(int recNo, int index, const QString& value)
{
    CheckCachedUpdates();
    CheckKept(recNo);
    if (!CanModifyField(index))
        throw Exception(QStringLiteral("Field '") + Fields(index).FieldName() + QStringLiteral("' cannot be modified"));
    TUniRow& row = m_rows[recNo - 1];
    const TUniCell& current = row[index];
    // A null QString stands for NULL and differs from an empty text, so setting "" on a NULL cell
    // is a change.
    if (current.Null ? value.isNull() : !value.isNull() && current.Text == value)
        return false;
    TRecordState& state = StateAt(recNo - 1);
    // The original is saved on the first edit only: changing A to B and then to C keeps A. An
    // inserted record stays usInserted and has no original.
    if (state.Status == usUnmodified) {
        state.Status = usModified;
        state.Original = row;
    }
    state.Changed.resize(FieldCount());
    state.Changed.setBit(index);
    TUniCell& cell = row[index];
    cell.Null = value.isNull();
    cell.Text = value;
    cell.Bytes.clear();
    return true;
}

void TUniDataSet::InsertRecord(int recNo)
{
    CheckCachedUpdates();
    if (!CanModify())
        throw Exception(QStringLiteral("Cannot modify a read-only dataset"));
    if (recNo < 1 || recNo > KeptRecordCount() + 1)
        throw Exception(QStringLiteral("Record number out of range: ") + QString::number(recNo));
    m_rows.insert(m_rows.begin() + (recNo - 1), TUniRow(FieldCount()));
    // Pads the states up to the insertion point. Inserting at record 3 with no states yet makes
    // two unmodified entries and puts the new one at index 2, in line with m_rows.
    if (recNo - 1 > static_cast<int>(m_states.size()))
        m_states.resize(recNo - 1);
    TRecordState state;
    state.Status = usInserted;
    state.Changed.resize(FieldCount());
    m_states.insert(m_states.begin() + (recNo - 1), std::move(state));
    m_recNo = recNo;
    m_eof = false;
    m_bof = recNo == 1;
}

void TUniDataSet::DeleteRecord(int recNo)
{
    CheckCachedUpdates();
    CheckKept(recNo);
    if (!CanModify())
        throw Exception(QStringLiteral("Cannot modify a read-only dataset"));
    const int index = recNo - 1;
    const TUpdateStatus status = UpdateStatus(recNo);
    // m_deleted receives the values as fetched, not as edited. An inserted record leaves no trace
    // there.
    if (status == usModified)
        m_deleted.push_back(std::move(m_states[index].Original));
    else if (status == usUnmodified)
        m_deleted.push_back(m_rows[index]);
    m_rows.erase(m_rows.begin() + index);
    // Later states shift down with their rows; without this they would describe the wrong records.
    if (index < static_cast<int>(m_states.size()))
        m_states.erase(m_states.begin() + index);
    if (m_recNo > KeptRecordCount())
        m_recNo = KeptRecordCount();
    m_eof = m_recNo == 0;
}

TUpdateStatus TUniDataSet::UpdateStatus(int recNo) const
{
    const int index = recNo - 1;
    return index >= 0 && index < static_cast<int>(m_states.size()) ? m_states[index].Status : usUnmodified;
}

bool TUniDataSet::UpdatesPending() const
{
    if (!m_deleted.empty())
        return true;
    // A record just inserted counts as pending even before any field is set.
    return std::any_of(m_states.begin(), m_states.end(),
                       [](const TRecordState& state) { return state.Status != usUnmodified; });
}

const TUniRow& TUniDataSet::OriginalRow(int recNo) const
{
    // An inserted record yields its present values. recNo must be that of a kept record.
    return UpdateStatus(recNo) == usModified ? m_states[recNo - 1].Original : m_rows[recNo - 1];
}

QBitArray TUniDataSet::ChangedFields(int recNo) const
{
    const int index = recNo - 1;
    if (index < 0 || index >= static_cast<int>(m_states.size()))
        return QBitArray(FieldCount());
    QBitArray changed = m_states[index].Changed;
    // An untouched record has an empty bit array; resizing gives one clear bit for each field.
    changed.resize(FieldCount());
    return changed;
}

void TUniDataSet::CommitUpdates()
{
    // Drops inserted records in which no field was ever set. Going backwards keeps the indexes
    // still to be visited valid after an erase, and the states are cleared only once this has read
    // them.
    for (int index = static_cast<int>(m_states.size()) - 1; index >= 0; --index)
        if (m_states[index].Status == usInserted && m_states[index].Changed.count(true) == 0)
            m_rows.erase(m_rows.begin() + index);
    m_states.clear();
    m_deleted.clear();
    if (m_recNo > KeptRecordCount())
        m_recNo = KeptRecordCount();
    m_eof = m_eof && m_recNo == 0;
}
