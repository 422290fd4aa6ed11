/*
 * Runs the source SQL and hands its rows out as text, moving forward only. Open and OpenForSample
 * go through OpenResult, which executes a script into a fresh query, while OpenFirst runs a
 * table's limited SQL directly in the query. After either, the field types are cached, and
 * ValueText picks each value's form by them. RowIndex is advanced together with the query and also
 * names the files of large objects. SetConnection has to come before opening, since it also
 * chooses the dialect helper.
 */
#include "database/readwrite/UUniDBReader.h"

#include "core/log/ULog.h"
#include "core/text/UFileUtil.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "database/readwrite/UBlobUnloadOptions.h"
#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"
#include "platform/cli/UniScript.h"

namespace {

constexpr int DefaultFetchRows = 50;

QString EightDigits(int number)
{
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

} // namespace

TUniDBReader::TUniDBReader() : m_query(NewQuery()), m_script(std::make_unique<TUniScript>())
{
    m_query->SetUniDirectional(true);
    m_query->SetQueryRecCount(true);
    // The script works on a query it does not own, so replacing m_query means setting this again,
    // as OpenResult does.
    m_script->SetDataSet(m_query.get());
    m_script->OnError = [](const QString& sql, const QString& message, TErrorAction&) {
        LogDebug(QStringLiteral("Script Error: ") + sql + QStringLiteral("\r\n") + message);
        TLog::GetLogger(QStringLiteral("cmdline"))
            ->LogError(QStringLiteral("Run sql error: ") + sql + QStringLiteral("\r\n") + message);
        // The error action stays eaFail: the error passes to Open's caller.
    };
}

TUniDBReader::~TUniDBReader() = default;

std::unique_ptr<TUniQuery> TUniDBReader::NewQuery()
{
    auto query = std::make_unique<TUniQuery>();
    // CHAR values keep their trailing blanks: the copy writes what is stored.
    query->SetTrimFixedChar(false);
    query->SetFetchRows(DefaultFetchRows);
    query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    return query;
}

void TUniDBReader::SetConnection(TUniConnection* connection)
{
    m_query->SetConnection(connection);
    m_script->SetConnection(connection);
    m_query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    // Dropped first, so that clearing the connection leaves no helper of the previous dialect;
    // counting then uses the count query, and OpenError gives the bare table name.
    m_dbHelper.reset();
    if (!connection)
        return;
    m_query->SetQueryRecCount(connection->ProviderName() != u"DBF");
    m_dbHelper = NewKindDBHelper(connection->ProviderName());
}

void TUniDBReader::SetFetchRows(int count)
{
    m_query->SetFetchRows(count);
}

int TUniDBReader::GetFetchRows()
{
    return m_query->FetchRows();
}

void TUniDBReader::Open()
{
    LogDebug(QStringLiteral("TUniDBReader.Open"));
    OpenResult();
    CountRecords();
}

void TUniDBReader::OpenForSample()
{
    LogDebug(QStringLiteral("TUniDBReader.OpenForSample"));
    OpenResult();
    RowCount = -1;
}

void TUniDBReader::OpenResult()
{
    LogDebug(Sql);
    // A fresh query for every open: nothing of an earlier result (or an
    // earlier OpenFirst) carries over.
    m_query->Close();
    auto query = NewQuery();
    query->SetQueryRecCount(m_query->QueryRecCount());
    query->SetConnection(m_query->Connection());
    // Repointed before the move below destroys the old query, so the script does not keep a
    // dangling pointer.
    m_script->SetDataSet(query.get());
    m_query = std::move(query);

    // Tested on a lowered copy, so "DECLARE " in any case, anywhere in the text, gives a query
    // that is not unidirectional.
    m_query->SetUniDirectional(!Sql.toLower().contains(QStringLiteral("declare ")));
    m_script->SetSQL(Sql);
    try {
        m_script->Execute();
    } catch (const std::exception& e) {
        throw OpenError(e);
    }
    ReadFieldTypes();
    FillColumnNames();
    RowIndex = 1;
}

void TUniDBReader::OpenFirst(int rowCount)
{
    if (SourceKind == u"Query") {
        Open();
        return;
    }
    // The limited form replaces Sql, so CountRecords below counts the limited result rather than
    // the whole table.
    Sql = m_dbHelper ? m_dbHelper->GetFirstRowsSql(Sql, rowCount) : Sql;
    LogDebug(QStringLiteral("TUniDBReader.OpenFirst"));
    LogDebug(Sql);
    m_query->Close();
    m_query->SetUniDirectional(true);
    m_query->SetSQL(Sql);
    try {
        m_query->Open();
    } catch (const std::exception& e) {
        throw OpenError(e);
    }
    ReadFieldTypes();
    FillColumnNames();
    CountRecords();
}

// A session reads on one database and writes on another, and the driver's
// message names neither the side nor always the table.
Exception TUniDBReader::OpenError(const std::exception& failure) const
{
    QString what = QStringLiteral("Source query can not be run: ");
    if (SourceKind == u"Table") {
        const QString table = m_dbHelper ? m_dbHelper->GetQualifiedName(SchemaName, TableName) : TableName;
        what = QStringLiteral("Source table ") + table + QStringLiteral(" can not be read: ");
    }
    return Exception::Rewrapped(failure, what + ExceptionMessage(failure));
}

void TUniDBReader::Close()
{
    // An empty list lets the next open fill in new names; FillColumnNames keeps any that are
    // already there.
    ColumnNames.Clear();
    m_query->Close();
    m_fieldTypes.clear();
    RowCount = 0;
}

void TUniDBReader::ReadFieldTypes()
{
    // Rebuilt after each open and before values are read, because ValueText indexes it by column
    // without a bounds test.
    m_fieldTypes.clear();
    for (int i = 0; i < m_query->FieldCount(); ++i)
        m_fieldTypes.push_back(m_query->Fields(i).DataType());
}

void TUniDBReader::FillColumnNames()
{
    if (!ColumnNames.IsEmpty())
        return;
    for (int i = 0; i < m_query->FieldCount(); ++i)
        ColumnNames.Add(m_query->Fields(i).FieldName());
}

void TUniDBReader::GotoIndex(int rowIndex)
{
    LogDebug(QStringLiteral("TUniDBReader.GotoIndex, param index: %1, self index: %2, RecNo: %3")
                 .arg(rowIndex)
                 .arg(RowIndex)
                 .arg(m_query->RecNo()));
    if (rowIndex == 1 && RowIndex != 1) {
        if (!m_query->Active())
            throw Exception(QStringLiteral("Query is not active"));
        if (m_query->Eof())
            throw Exception(QStringLiteral("Query is end"));
    }
    // From row 3 to row 5 this calls Next twice; for a target at or before the current row it does
    // nothing.
    while (RowIndex < rowIndex)
        Next();
}

bool TUniDBReader::HasNext()
{
    // Tells whether the query still stands on a row, not whether another follows: a single-row
    // result gives true after opening and false after one Next.
    return !m_query->Eof();
}

void TUniDBReader::Next()
{
    ++RowIndex;
    m_query->Next();
}

QString TUniDBReader::GetColumnName(int columnIndex)
{
    return m_query->Fields(columnIndex).FieldName();
}

QString TUniDBReader::GetValue(int columnIndex)
{
    return ValueText(columnIndex, false);
}

QString TUniDBReader::FilteredValue(int columnIndex)
{
    return ValueText(columnIndex, true);
}

bool TUniDBReader::FiltersValue(int columnIndex)
{
    return columnIndex >= 0 && columnIndex < static_cast<int>(m_fieldTypes.size()) &&
           SavesToFile(m_fieldTypes[columnIndex]);
}

bool TUniDBReader::SavesToFile(TFieldType type) const
{
    // ftVarBytes is kept out even if it counts as a large-object type; such values stay in the
    // row.
    if (!IsLobFieldType(type) || type == ftVarBytes)
        return false;
    const auto* unload = dynamic_cast<const TBlobUnloadOptions*>(LobOptions);
    return unload && unload->ToSeparateFile;
}

QString TUniDBReader::ValueText(int columnIndex, bool lobsToFiles)
{
    const TUniField& field = m_query->Fields(columnIndex);
    const TFieldType type = m_fieldTypes[columnIndex];
    // A NULL gets no file and falls through to the forms below. This test comes first, since a
    // binary large object would otherwise be returned as hex.
    if (lobsToFiles && SavesToFile(type) && !field.IsNull())
        return SaveLobToFile(columnIndex);
    if (IsBinaryFieldType(type)) {
        if (field.IsNull())
            return QString();
        // Empty bytes are an empty text, not NULL.
        const QString hex = BytesToHex(field.AsBytes());
        return hex.isNull() ? QStringLiteral("") : hex;
    }
    if (IsoDateTimeTextEnabled && IsDateTimeFieldType(type))
        return GetFieldValueText(field);
    return field.AsString();
}

QString TUniDBReader::SaveLobToFile(int columnIndex)
{
    // Valid only after SavesToFile has returned true, which proves by dynamic_cast that LobOptions
    // is set and of this class.
    const auto& unload = static_cast<const TBlobUnloadOptions&>(*LobOptions);
    const TUniField& field = m_query->Fields(columnIndex);
    // The lower bound of 1 also keeps the division below from failing on zero.
    const int filesPerFolder = qMax(1, unload.FolderFileCount);
    // With 1000 files a folder, row 2500 goes to folder 00000002 and rows 1 to 999 go to 00000000.
    const QString folder = unload.FolderRoot + u'/' + EightDigits(RowIndex / filesPerFolder);
    ForceDirectoryPath(folder);
    // The column name comes from the database: cleaned before it becomes
    // part of a path.
    const QString path =
        folder + u'/' + EightDigits(RowIndex) + u'.' + CleanPathPart(field.FieldName()) + QStringLiteral(".blob");
    WriteFileBytes(path, field.AsBytes());
    return path;
}

void TUniDBReader::CountRecords()
{
    TUniConnection* connection = m_query->Connection();
    // Asking the open query needs a connection and a dialect that supports it for this Sql;
    // otherwise, or when that raises, a separate statement does the counting.
    if (connection && m_dbHelper && m_dbHelper->SupportsQueryRecCount(*connection, Sql)) {
        try {
            RowCount = m_query->RecordCount();
            return;
        } catch (const std::exception&) {
            // Counted below with a count query of its own.
        }
    }
    CountWithCountQuery();
}

void TUniDBReader::CountWithCountQuery()
{
    // A query of its own, so m_query keeps its place in the open result.
    TUniQuery count(m_query->Connection());
    RowCount = CountQueryRows(count, Sql);
}
