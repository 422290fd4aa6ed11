#include "app/source/UQuerySourceOptions.h"

#include "app/sides/UDBTableStruct.h"
#include "app/sides/USourceSide.h"
#include "app/source/UQueryReads.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/ui/UBackgroundReads.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBReader.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <QRegularExpression>

namespace {

const QString LineBreakMark = QStringLiteral("{<br>}");

} // namespace

void TSourceQueryOptions::SaveToFile(const QString& fileName, const QString& section)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    TIniFile(fileName).WriteString(section, QStringLiteral("Sql"), QString(Sql).replace(lineBreak, LineBreakMark));
}

void TSourceQueryOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    Sql = TMyIniFile(ExpandFileName(fileName))
              .ReadString(section, QStringLiteral("Sql"), QString())
              .replace(LineBreakMark, QStringLiteral("\r\n"));
}

bool TSourceQueryOptions::IsSame(const TDataConvertModel& other) const
{
    return Sql.trimmed() == TRttiUtil::CheckedCast<TSourceQueryOptions>(&other)->Sql.trimmed();
}

TQuerySourceOptions::TQuerySourceOptions()
    : DBObjectFactory(&SourceDBSide()), ConvertObjectFactory(&SourceConvertSide()),
      QueryOptions(std::make_unique<TSourceQueryOptions>())
{
    BaseName = QStringLiteral("Data");
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

void TQuerySourceOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TSourceOptions::SaveToFile(fileName, section);
    QueryOptions->SaveToFile(fileName, section);
    WriteStoredNames(fileName, section, GetSelectedColumnNames());
}

void TQuerySourceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    TSourceOptions::LoadFromFile(fileName, section);
    QueryOptions->LoadFromFile(fileName, section);
    // A query's columns follow its tables ("select *"): the stored names
    // choose them, as a table's do, wherever the result has them now.
    ReadStoredNames(fileName, section);
}

bool TQuerySourceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TQuerySourceOptions>(&other);
    return QueryOptions->IsSame(*o->QueryOptions) && TSourceOptions::IsSame(other);
}

void TQuerySourceOptions::AfterLoad()
{
    if (const TQueryRead* read = CurrentRead()) {
        ClearSamples();
        ColumnNames = read->ColumnNames;
        SampleRows = read->Rows;
        return;
    }
    ReadQuery();
}

QString TQuerySourceOptions::GetDescription() const
{
    // The structure is made on first use; describing it changes nothing else.
    auto& self = const_cast<TQuerySourceOptions&>(*this);
    return TSourceOptions::GetDescription() + QStringLiteral("\r\nSource Field Type:\r\n") +
           self.GetFieldTypeList().Text();
}

std::unique_ptr<TTableStruct> TQuerySourceOptions::NewTableStruct()
{
    return TDBTableStruct::ForSide(DBObjectFactory);
}

std::unique_ptr<TDataReader> TQuerySourceOptions::NewDataReader()
{
    return ConvertObjectFactory->NewDataReader();
}

QString TQuerySourceOptions::GetSql() const
{
    return QueryOptions->Sql;
}

QString TQuerySourceOptions::GetRunSql() const
{
    QString sql = GetSql().trimmed();
    if (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

void TQuerySourceOptions::ConfigDataReader()
{
    auto& reader = *TRttiUtil::CheckedCast<TUniDBReader>(&Reader());
    reader.SourceKind = QStringLiteral("Query");
    reader.Sql = GetRunSql();
    // A query has no table: its rejected rows are named after the item ("data_bad.csv").
    reader.TableName = GetItemName();
}

void TQuerySourceOptions::FillTableStruct()
{
    const TQueryRead* read = CurrentRead();
    const TDBTableStruct::TResultFields& fields = (read ? *read : ReadQuery()).Fields;
    TRttiUtil::CheckedCast<TDBTableStruct>(&TableStruct())->SetFields(fields);
}

TUniDBReader& TQuerySourceOptions::QueryReader()
{
    return *TRttiUtil::CheckedCast<TUniDBReader>(&Reader());
}

quint64 TQuerySourceOptions::ReaderConnectSerial()
{
    const TUniConnection* connection = QueryReader().Query().Connection();
    return connection ? connection->ConnectSerial() : 0;
}

const TQueryRead* TQuerySourceOptions::CurrentRead()
{
    if (QueryOptions->RowsAsked != m_rowsAnswered)
        return nullptr;
    // Blanks at its ends change no statement.
    const QString runSql = GetRunSql().trimmed();
    const quint64 connect = ReaderConnectSerial();
    if (!m_read && !m_hasRead)
        m_read = TQueryReads::Shared().Find(runSql, connect);
    if (m_read && m_read->RunSql == runSql && m_read->ConnectSerial == connect)
        return m_read.get();
    return nullptr;
}

const TQueryRead& TQuerySourceOptions::ReadQuery()
{
    // Forgotten first: a read that fails keeps nothing, so the next asks again.
    m_read.reset();
    m_hasRead = true;
    ClearSamples();
    ConfigDataReader();
    TUniDBReader& reader = QueryReader();
    TQueryRead read;
    read.RunSql = reader.Sql.trimmed();
    read.ConnectSerial = ReaderConnectSerial();
    // On a worker when a wizard page's action reads (Show Data, Next): the
    // wizard stays painted. The reads kept for the process are the UI
    // thread's, so the read is kept after the worker is done.
    TBackgroundReads::Run([&] {
        // The samples need no row count, and counting would run the query again.
        reader.OpenForSample();
        TakeSample(reader, false);
        // The field types of the result the copy reads (the last of a script).
        read.Fields = TDBTableStruct::FieldsOf(reader.Query());
        reader.Close();
    });
    read.ColumnNames = ColumnNames;
    read.Rows = SampleRows;
    m_read = TQueryReads::Shared().Keep(std::move(read));
    m_rowsAnswered = QueryOptions->RowsAsked;
    return *m_read;
}

QString TQuerySourceOptions::GetSourceDesc() const
{
    const QString sql = GetSql();
    return sql.size() < 85 ? sql : sql.left(80) + QStringLiteral(" ...");
}
