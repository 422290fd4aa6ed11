/*
 * Holds the choice of one database table as the source of a copy, saves and restores it in a
 * session section, and turns it into settings and SELECT text for the reader. The schema options
 * own the schema, the views flag and the list of names; the table options own the table name and
 * carry copies of the other two, which TTableSourceOptions renews when it is made, loaded or given
 * a new schema. Both ways of configuring the reader meet in ConfigReader, while the chosen columns
 * come from GetSelectedFields for the SELECT, the saved session and the table structure alike.
 */
#include "app/source/UTableSourceOptions.h"

#include "app/sides/UDBTableStruct.h"
#include "app/sides/ULegacyKey.h"
#include "app/sides/UPageControls.h"
#include "app/sides/USourceSide.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/ui/UBackgroundReads.h"
#include "database/dialect/UDBHelper.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBReader.h"
#include "platform/Exception.h"

TSourceSchemaOptions::TSourceSchemaOptions() : DBObjectFactory(&SourceDBSide())
{
    // The schema has to be known first, since RefreshTables lists whatever SourceSchema names.
    SourceSchema = DBObjectFactory->GetDictionary()->GetDefaultSchema();
    RefreshTables();
}

void TSourceSchemaOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteExactString(section, QStringLiteral("SourceSchema"), SourceSchema);
    ini.WriteBool(section, QStringLiteral("ShowViews"), ShowViews);
}

void TSourceSchemaOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    SourceSchema = ReadWithLegacy(ini, section, QStringLiteral("SourceSchema"), QStringLiteral("Schema"), SourceSchema);
    // A missing flag turns views off, whereas a missing schema keeps the present one.
    ShowViews = ini.ReadBool(section, QStringLiteral("ShowViews"), false);
    // Comes after both reads because the list depends on the schema and on the flag.
    RefreshTables();
}

bool TSourceSchemaOptions::IsSame(const TDataConvertModel& other) const
{
    // The other model must be of this same class. Tables is not compared, as it follows from the
    // two values that are.
    const auto* o = TRttiUtil::CheckedCast<TSourceSchemaOptions>(&other);
    return SourceSchema == o->SourceSchema && ShowViews == o->ShowViews;
}

void TSourceSchemaOptions::RefreshTables()
{
    TDBDictionary& dictionary = *DBObjectFactory->GetDictionary();
    // The work refers to a local variable and to this object, so Run must have finished it before
    // this method returns.
    TBackgroundReads::Run([&] {
        // Assigning drops the old list, and views are then added at the end: tables A and B with
        // view V give A, B, V.
        Tables = dictionary.GetTables(SourceSchema);
        if (ShowViews)
            Tables.AddStrings(dictionary.GetViews(SourceSchema));
    });
}

void TSourceTableOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile(fileName).WriteExactString(section, QStringLiteral("SourceTable"), SourceTable);
}

void TSourceTableOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SourceTable = ReadWithLegacy(TMyIniFile(ExpandFileName(fileName)), section, QStringLiteral("SourceTable"),
                                 QStringLiteral("Table"), SourceTable);
}

bool TSourceTableOptions::IsSame(const TDataConvertModel& other) const
{
    return SourceTable == TRttiUtil::CheckedCast<TSourceTableOptions>(&other)->SourceTable;
}

// Members are set in their declared order, so DBObjectFactory is ready when DBHelper asks it for
// the database type. Making the schema options already reads the table list from the database.
TTableSourceOptions::TTableSourceOptions()
    : DBObjectFactory(&SourceDBSide()), ConvertObjectFactory(&SourceConvertSide()),
      SchemaOptions(std::make_unique<TSourceSchemaOptions>()), TableOptions(std::make_unique<TSourceTableOptions>()),
      DBHelper(TDBObjectFactory::CreateDBHelper(DBObjectFactory->GetDBType()))
{
    // Nothing links these copies to the schema options, so code that changes the schema or the
    // flag there must renew them here too.
    TableOptions->Schema = SchemaOptions->SourceSchema;
    TableOptions->ShowViews = SchemaOptions->ShowViews;
}

// Defined here because deleting through a unique_ptr needs the complete TDBHelper, which the
// header only declares.
TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TSourceOptions::SaveToFile(fileName, section);
    SchemaOptions->SaveToFile(fileName, section);
    TableOptions->SaveToFile(fileName, section);
    // Writes what GetSelectedFields answers, so entries in SelectedFields take the place of the
    // base class's chosen columns.
    WriteStoredNames(fileName, section, GetSelectedFields());
}

void TTableSourceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    TSourceOptions::LoadFromFile(fileName, section);
    SchemaOptions->LoadFromFile(fileName, section);
    TableOptions->LoadFromFile(fileName, section);
    // Loading replaced the schema and the flag, so the table options' copies are stale until this
    // point.
    TableOptions->Schema = SchemaOptions->SourceSchema;
    TableOptions->ShowViews = SchemaOptions->ShowViews;
    // Only file-export sessions ("Unload") keep their field choice here.
    if (section.toLower() == u"unload") {
        // The section name is compared without regard to case. The key holds comma text: "ID,NAME"
        // becomes two entries.
        SelectedFields.SetCommaText(
            TMyIniFile(ExpandFileName(fileName)).ReadString(section, QStringLiteral("SelectedFields"), QString()));
    } else if (SetType == u"SetType1To1" || SetType == u"SetTypeNTo1") {
        // Elsewhere they are the names of the columns Columns numbers: once
        // the session is open they choose those columns by name, wherever
        // the table has them now. Similar tables into one keep the first
        // table's choice here, which every table of the set reads by name;
        // the tables of a many-tables copy keep theirs in FieldsMaps.
        ReadStoredNames(fileName, section);
    }
}

bool TTableSourceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TTableSourceOptions>(&other);
    return SchemaOptions->IsSame(*o->SchemaOptions) && TableOptions->IsSame(*o->TableOptions) &&
           TSourceOptions::IsSame(other);
}

QString TTableSourceOptions::GetDescription() const
{
    // The structure is made on first use; describing it changes nothing else.
    auto& self = const_cast<TTableSourceOptions&>(*this);
    return TSourceOptions::GetDescription() + QStringLiteral("\r\nSource Field Type:\r\n") +
           self.GetFieldTypeList().Text() + QStringLiteral("\r\nSource Field DB Type:\r\n") +
           self.TableStruct().FieldDBTypes.Text();
}

std::unique_ptr<TTableStruct> TTableSourceOptions::NewTableStruct()
{
    return TDBTableStruct::ForSide(DBObjectFactory);
}

std::unique_ptr<TDataReader> TTableSourceOptions::NewDataReader()
{
    return ConvertObjectFactory->NewDataReader();
}

TDataReader* TTableSourceOptions::DataReader()
{
    return &Reader();
}

TUniDBReader& TTableSourceOptions::DBReader()
{
    // Works only while the side's factory makes readers that are TUniDBReader objects.
    return *TRttiUtil::CheckedCast<TUniDBReader>(&Reader());
}

// A session file saved or written without its table would otherwise reach
// the driver as an empty quoted name, whose error names no key.
void TTableSourceOptions::ConfigReader(const QString& sql)
{
    // A name of blanks counts as empty. The test precedes any assignment, so a raise leaves the
    // reader's earlier settings untouched.
    if (GetTableName().trimmed().isEmpty())
        throw Exception(QStringLiteral("No source table: the session key SourceTable is empty."));
    TUniDBReader& reader = DBReader();
    reader.SourceKind = QStringLiteral("Table");
    reader.SchemaName = GetSchemaName();
    reader.TableName = GetTableName();
    reader.Sql = sql;
}

void TTableSourceOptions::ConfigDataReader()
{
    ConfigReader(GetSelectSql());
}

void TTableSourceOptions::ConfigDataReaderForSample()
{
    // Asks for * and not for GetSelectSql's list, because the column names are themselves learnt
    // from this read.
    ConfigReader(QStringLiteral("select * from ") + DBHelper->GetQualifiedName(GetSchemaName(), GetTableName()));
}

void TTableSourceOptions::FillTableStruct()
{
    auto& tableStruct = *TRttiUtil::CheckedCast<TDBTableStruct>(&TableStruct());
    // Clears what an earlier table left, then names the new one before FillStruct, which works
    // from those two names.
    tableStruct.Clear();
    tableStruct.SchemaName = GetSchemaName();
    tableStruct.TableName = GetTableName();
    tableStruct.FillStruct();
    // Until the column names are known the structure keeps the field names FillStruct gave it.
    if (!ColumnNames.IsEmpty())
        tableStruct.SetFieldNames(GetSelectedFields());
}

QString TTableSourceOptions::GetSourceDesc() const
{
    return TableItemDesc(*DBObjectFactory, GetSchemaName(), GetTableName());
}

QString TTableSourceOptions::GetItemName() const
{
    return GetTableName().trimmed();
}

void TTableSourceOptions::SetItemName(const QString& name)
{
    SetTableName(name);
}

QString TTableSourceOptions::GetSelectSql()
{
    // For ID and NAME of table ORDERS in schema APP this selects the two quoted names from the
    // qualified ORDERS; the dialect decides how the quoting looks.
    return QStringLiteral("select ") + DBHelper->GetQuotedNameList(GetSelectedFields().Items()) +
           QStringLiteral(" from ") + DBHelper->GetQualifiedName(GetSchemaName(), GetTableName());
}

QString TTableSourceOptions::GetSchemaName() const
{
    return SchemaOptions->SourceSchema;
}

void TTableSourceOptions::SetSchemaName(const QString& schema)
{
    // Changes both holders of the schema but does not rebuild the list in Tables; that takes a
    // call of RefreshTables.
    SchemaOptions->SourceSchema = schema;
    TableOptions->Schema = schema;
}

QString TTableSourceOptions::GetTableName() const
{
    return TableOptions->SourceTable;
}

void TTableSourceOptions::SetTableName(const QString& table)
{
    TableOptions->SourceTable = table;
}

QString TTableSourceOptions::GetSourceDBType() const
{
    return DBObjectFactory->GetDBType();
}

TStringList TTableSourceOptions::GetSelectedFields() const
{
    // An empty SelectedFields means that no separate choice exists, not that no column is wanted.
    return SelectedFields.IsEmpty() ? GetSelectedColumnNames() : SelectedFields;
}
