#include "app/source/UQuerySourceOptions.h"

#include "app/sides/UDBTableStruct.h"
#include "app/sides/USourceSide.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBReader.h"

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
}

void TQuerySourceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    TSourceOptions::LoadFromFile(fileName, section);
    QueryOptions->LoadFromFile(fileName, section);
}

bool TQuerySourceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TQuerySourceOptions>(&other);
    return QueryOptions->IsSame(*o->QueryOptions) && TSourceOptions::IsSame(other);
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
    // The probe runs what the reader runs: a query ending in ";" reads, so
    // its probe must not fail on the ";".
    TRttiUtil::CheckedCast<TDBTableStruct>(&TableStruct())->FetchFieldNamesAndTypes(GetRunSql());
}

QString TQuerySourceOptions::GetSourceDesc() const
{
    const QString sql = GetSql();
    return sql.size() < 85 ? sql : sql.left(80) + QStringLiteral(" ...");
}
