#include "app/dest/UTableDestOptions.h"

#include "app/dest/USqlWriter.h"
#include "app/sides/UDBTableStruct.h"
#include "app/sides/ULegacyKey.h"
#include "app/sides/UPageControls.h"
#include "app/sides/UTargetSide.h"
#include "core/UIniFile.h"
#include "core/UMyIniFile.h"
#include "core/URttiUtil.h"
#include "core/UStringUtil.h"
#include "database/UDBConvertObjectFactory.h"
#include "database/UDBDictionary.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UUniDBWriter.h"
#include "platform/Exception.h"

namespace {

// ";" when the text has one, else the first of ",", "#" and "*" in it.
QChar FieldSeparator(const QString& text)
{
    if (text.contains(u';'))
        return u';';
    qsizetype first = -1;
    QChar separator = u';';
    for (const QChar c : {QChar(u','), QChar(u'#'), QChar(u'*')}) {
        const qsizetype at = text.indexOf(c);
        if (at >= 0 && (first < 0 || at < first)) {
            first = at;
            separator = c;
        }
    }
    return separator;
}

} // namespace

TDestSchemaOptions::TDestSchemaOptions()
{
    DestSchema = TargetDBSide().GetDictionary()->GetDefaultSchema();
}

void TDestSchemaOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile(fileName).WriteString(section, QStringLiteral("DestSchema"), DestSchema);
}

void TDestSchemaOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    DestSchema = ReadWithLegacy(TMyIniFile(ExpandFileName(fileName)), section, QStringLiteral("DestSchema"),
                                QStringLiteral("Schema"));
}

bool TDestSchemaOptions::IsSame(const TDataConvertModel& other) const
{
    return DestSchema == TRttiUtil::CheckedCast<TDestSchemaOptions>(&other)->DestSchema;
}

const QStringList& TDestTableOptions::LoadTypes()
{
    static const QStringList types = {Append, Replace, Update, Upsert};
    return types;
}

bool TDestTableOptions::NeedsUpdateKey(const QString& loadType)
{
    return loadType == Update || loadType == Upsert;
}

void TDestTableOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("DestTable"), DestTable);
    if (LoadType.isEmpty())
        LoadType = Replace;
    const int number = LoadTypes().indexOf(LoadType);
    if (number >= 0)
        ini.WriteInteger(section, QStringLiteral("LoadType"), number);
    if (NeedsUpdateKey(LoadType))
        ini.WriteString(section, QStringLiteral("UpdateKey"), UpdateKey);
    ini.WriteString(section, QStringLiteral("SaveToSqlFile"), SaveToSqlFile);
    ini.WriteString(section, QStringLiteral("SqlToSqlEncoding"), SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    DestTable = ReadWithLegacy(ini, section, QStringLiteral("DestTable"), QStringLiteral("Table"));
    const int number = ini.ReadInteger(section, QStringLiteral("LoadType"), 0);
    if (number >= 0 && number < LoadTypes().size())
        LoadType = LoadTypes().at(number);
    UpdateKey = ini.ReadString(section, QStringLiteral("UpdateKey"), QString());
    SaveToSqlFile = ini.ReadString(section, QStringLiteral("SaveToSqlFile"), QString());
    SqlToSqlEncoding = ini.ReadString(section, QStringLiteral("SqlToSqlEncoding"), QString());
}

bool TDestTableOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TDestTableOptions>(&other);
    return DestTable == o->DestTable && LoadType == o->LoadType && UpdateKey == o->UpdateKey &&
           SaveToSqlFile == o->SaveToSqlFile && SqlToSqlEncoding == o->SqlToSqlEncoding;
}

TTableDateFormatMatcher::TTableDateFormatMatcher(TDBTableStruct& tableStruct) : m_struct(tableStruct) {}

TDateFormatParser* TTableDateFormatMatcher::GetDateFormatParser()
{
    return &m_struct.DateFormatParser();
}

bool TTableDateFormatMatcher::IsDateField(const QString& fieldName)
{
    return m_struct.IsDateTimeField(fieldName);
}

TTableDestOptions::TTableDestOptions()
    : DBObjectFactory(&TargetDBSide()), SchemaOptions(std::make_unique<TDestSchemaOptions>()),
      TableOptions(std::make_unique<TDestTableOptions>()), DestTableStruct(TDBTableStruct::ForSide(DBObjectFactory)),
      TableDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(*DestTableStruct))
{
    TableOptions->Schema = SchemaOptions->DestSchema;
    DateFormatMatcher = TableDateFormatMatcher.get();
    TableDateFormatMatcher->DateFormatParser = &DestTableStruct->DateFormatParser();
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SaveToFile(const QString& fileName, const QString& section)
{
    SchemaOptions->SaveToFile(fileName, section);
    TableOptions->SaveToFile(fileName, section);
    TIniFile(fileName).WriteString(section, QStringLiteral("DestFields"), FieldsText());
}

void TTableDestOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SchemaOptions->LoadFromFile(fileName, section);
    TableOptions->LoadFromFile(fileName, section);
    TableOptions->Schema = SchemaOptions->DestSchema;
    ReadFieldsText(ReadWithLegacy(TMyIniFile(ExpandFileName(fileName)), section, QStringLiteral("DestFields"),
                                  QStringLiteral("Fields")));
}

QString TTableDestOptions::FieldsText() const
{
    QStringList entries;
    for (int i = 0; i < FieldNames.Count(); ++i) {
        const QString name = FieldNames[i];
        entries << QStringList{name, DestTableStruct->FieldDBTypes.Values(name), DateFormats.Values(name),
                               NullIfs.Values(name)}
                       .join(u';');
    }
    return entries.join(u'|');
}

void TTableDestOptions::ReadFieldsText(const QString& text)
{
    if (text.isEmpty())
        return;
    const QChar separator = FieldSeparator(text);
    TStringList entries;
    SplitText(text, u'|', entries);
    for (const QString& entry : entries.Items()) {
        TStringList parts;
        SplitText(entry, separator, parts);
        if (parts.Count() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        TDestItemInfo info;
        info.FieldName = parts[0];
        if (parts.Count() == 3) {
            info.NullIf = parts[2];
        } else {
            info.DateFormat = parts[2];
            info.NullIf = parts[3];
        }
        AddFieldFromFile(info);
    }
}

bool TTableDestOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TTableDestOptions>(&other);
    return SchemaOptions->IsSame(*o->SchemaOptions) && TableOptions->IsSame(*o->TableOptions) &&
           TDestOptions::IsSame(other);
}

void TTableDestOptions::AfterLoad()
{
    TDBTableStruct& tableStruct = *DestTableStruct;
    tableStruct.Clear();
    if (GetTableName().trimmed().isEmpty())
        return;
    tableStruct.SchemaName = GetSchemaName();
    tableStruct.TableName = GetTableName();
    tableStruct.LoadType = GetLoadType();
    tableStruct.UpdateKey = GetUpdateKey();
    tableStruct.FillStruct();
    if (!FieldNames.IsEmpty()) {
        tableStruct.SetFieldNames(FieldNames);
        tableStruct.DateFormats = DateFormats;
        tableStruct.NullIfs = NullIfs;
    }
}

QString TTableDestOptions::GetDescription() const
{
    return TDataConvertModel::GetDescription() + QStringLiteral("\r\nDest Selected Field Type:\r\n") +
           DestTableStruct->GetFieldTypeList().Text() + QStringLiteral("\r\nDest All Field DB Type:\r\n") +
           DestTableStruct->FieldDBTypes.Text();
}

void TTableDestOptions::InitDest()
{
    CreateWriters();
}

void TTableDestOptions::CreateWriters()
{
    m_dbWriter = TargetConvertSide().NewDataWriter();
    m_sqlWriter = std::make_unique<TSqlWriter>();
}

void TTableDestOptions::FreeDataWriter()
{
    TDestOptions::FreeDataWriter();
    m_dbWriter.reset();
    m_sqlWriter.reset();
}

void TTableDestOptions::NewDataWriter()
{
    Initialize();
    // A writer freed by FreeDataWriter is made again for the next run.
    if (!m_dbWriter || !m_sqlWriter)
        CreateWriters();
    if (!GetSqlFile().isEmpty()) {
        m_sqlWriter->SetFileName(GetSqlFile());
        m_sqlWriter->SetEncoding(GetSqlEncoding());
        m_sqlWriter->SetTableStruct(DestTableStruct.get());
        UseDataWriter(m_sqlWriter.get());
    } else {
        m_dbWriter->SetTableStruct(DestTableStruct.get());
        UseDataWriter(m_dbWriter.get());
    }
}

bool TTableDestOptions::NeedConvert()
{
    return GetLoadType() != TDestTableOptions::StructOnly;
}

QString TTableDestOptions::GetDestDesc() const
{
    return TableItemDesc(*DBObjectFactory, GetSchemaName(), GetTableName());
}

QString TTableDestOptions::GetItemName() const
{
    return GetTableName().trimmed();
}

void TTableDestOptions::FillAutoDetectFields()
{
    for (const QString& name : DestTableStruct->FieldNames.Items())
        AddField({name, TTableStruct::AutoDetectDateFormat, QString()});
}

QString TTableDestOptions::GetSchemaName() const
{
    return SchemaOptions->DestSchema;
}

void TTableDestOptions::SetSchemaName(const QString& schema)
{
    SchemaOptions->DestSchema = schema;
    TableOptions->Schema = schema;
}

QString TTableDestOptions::GetTableName() const
{
    return TableOptions->DestTable;
}

void TTableDestOptions::SetTableName(const QString& table)
{
    TableOptions->DestTable = table;
}

QString TTableDestOptions::GetLoadType() const
{
    return TableOptions->LoadType;
}

void TTableDestOptions::SetLoadType(const QString& loadType)
{
    TableOptions->LoadType = loadType;
}

QString TTableDestOptions::GetUpdateKey() const
{
    return TableOptions->UpdateKey;
}

void TTableDestOptions::SetUpdateKey(const QString& key)
{
    TableOptions->UpdateKey = key;
}

QString TTableDestOptions::GetSqlFile() const
{
    return TableOptions->SaveToSqlFile;
}

QString TTableDestOptions::GetSqlEncoding() const
{
    return TableOptions->SqlToSqlEncoding;
}

const TStringList& TTableDestOptions::GetFieldDBTypes() const
{
    return DestTableStruct->FieldDBTypes;
}

const TStringList& TTableDestOptions::GetStructFieldNames() const
{
    return DestTableStruct->FieldNames;
}
