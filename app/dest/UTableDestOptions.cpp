/*
 * Holds the settings of a copy into a database table, moves them to and from a session section,
 * and gives the run its writer. The schema and table parts read and write their own keys, and the
 * table destination adds the field list as one text. AfterLoad then fills the structure from the
 * named table and applies the field list to it, so it has to run before NewDataWriter hands that
 * structure to the database or SQL file writer. The date format matcher works on the same
 * structure object, which is cleared and refilled but never replaced.
 */
#include "app/dest/UTableDestOptions.h"

#include "app/dest/USqlWriter.h"
#include "app/sides/UDBTableStruct.h"
#include "app/sides/ULegacyKey.h"
#include "app/sides/UPageControls.h"
#include "app/sides/UTargetSide.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UMapText.h"
#include "core/text/UStringUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBWriter.h"
#include "platform/Exception.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// A database type as a field list stores it: words, with one size or
// precision and scale in parentheses ("VARCHAR(10) FOR BIT DATA",
// "DECIMAL(10,2)", "CLOB(1M)"), or nothing.
bool LooksLikeType(const QString& text)
{
    // The outer group is optional, so an empty type passes. A comma is accepted only inside closed
    // parentheses: "DECIMAL(10", the piece left when "DECIMAL(10,2)" is cut at its comma, fails,
    // and that is how a wrong separator shows.
    static const QRegularExpression type(
        QStringLiteral(R"(^\s*([A-Za-z][A-Za-z0-9_ ]*(\(\s*\d+\s*[KMGkmg]?\s*(,\s*\d+\s*)?\))?[A-Za-z0-9_ ]*)?$)"));
    return type.match(text).hasMatch();
}

// Every entry reads as a field: name, type and NULLIF text, with a date
// format before the NULLIF text where there is one.
bool ReadsAsFields(const QList<QStringList>& entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const QStringList& parts) {
        return (parts.size() == 3 || parts.size() == 4) && LooksLikeType(parts[1]);
    });
}

// Entries cut at "|", each at the separator, as older lists were read.
QList<QStringList> PlainEntries(const QString& text, QChar separator)
{
    QList<QStringList> entries;
    TStringList lines;
    SplitText(text, u'|', lines);
    for (const QString& line : lines.Items()) {
        TStringList parts;
        SplitText(line, separator, parts);
        entries << parts.Items();
    }
    return entries;
}

// The entries of a field list. The lists written here separate their parts
// by ";"; older ones by ",", "#" or "*", and their names may hold "#" or
// "*", their types ",": of those that occur, in the order they first
// occur, the first that reads every entry as a field, else the first.
QList<QStringList> FieldEntries(const QString& text)
{
    // A single ";" anywhere settles the format, even when the text also holds ",", "#" or "*".
    if (text.contains(u';'))
        return MapText::Split(text);
    // The position comes first in the pair, so the sort below orders the separators by where they
    // first occur; two can't share a position.
    QList<std::pair<qsizetype, QChar>> candidates;
    for (const QChar c : {QChar(u','), QChar(u'#'), QChar(u'*')}) {
        if (const qsizetype at = text.indexOf(c); at >= 0)
            candidates.append({at, c});
    }
    if (candidates.isEmpty())
        return MapText::Split(text);
    std::sort(candidates.begin(), candidates.end());
    // For "NO#,INTEGER,NULL" the "#" at 2 is tried before the "," at 3. It gives only two parts
    // and is rejected; the "," gives "NO#", "INTEGER" and "NULL", which reads as a field.
    for (const auto& candidate : candidates) {
        QList<QStringList> entries = PlainEntries(text, candidate.second);
        if (ReadsAsFields(entries))
            return entries;
    }
    // No separator fits, so the entries may have any number of parts; ReadFieldsText still refuses
    // those with fewer than three.
    return PlainEntries(text, candidates.first().second);
}

} // namespace

// Asks the target's dictionary at once, so the target side has to be set up before this object is
// made.
TDestSchemaOptions::TDestSchemaOptions()
{
    DestSchema = TargetDBSide().GetDictionary()->GetDefaultSchema();
}

void TDestSchemaOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile(fileName).WriteExactString(section, QStringLiteral("DestSchema"), DestSchema);
}

void TDestSchemaOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    DestSchema = ReadWithLegacy(TMyIniFile(ExpandFileName(fileName)), section, QStringLiteral("DestSchema"),
                                QStringLiteral("Schema"));
}

bool TDestSchemaOptions::IsSame(const TDataConvertModel& other) const
{
    // The cast result is used without a test, so the other model must be of this class. The
    // comparison is exact: "SALES" and "sales" differ.
    return DestSchema == TRttiUtil::CheckedCast<TDestSchemaOptions>(&other)->DestSchema;
}

const QStringList& TDestTableOptions::LoadTypes()
{
    // The position is the number stored in session files: Append 0, Replace 1, Update 2, Upsert 3.
    // A new type belongs at the end, as any other place would change what saved sessions mean.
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
    ini.WriteExactString(section, QStringLiteral("DestTable"), DestTable);
    // Done before the lookup: an empty text has no number, so no key would be written, and a
    // missing key loads as 0, an append.
    if (LoadType.isEmpty())
        LoadType = Replace;
    const int number = LoadTypes().indexOf(LoadType);
    if (number >= 0)
        ini.WriteInteger(section, QStringLiteral("LoadType"), number);
    if (NeedsUpdateKey(LoadType))
        ini.WriteExactString(section, QStringLiteral("UpdateKey"), UpdateKey);
    ini.WriteString(section, QStringLiteral("SaveToSqlFile"), SaveToSqlFile);
    ini.WriteString(section, QStringLiteral("SqlToSqlEncoding"), SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    DestTable = ReadWithLegacy(ini, section, QStringLiteral("DestTable"), QStringLiteral("Table"));
    // A text ("Replace" written out) would read as 0 and run as an append.
    const int number = ini.ReadCheckedInteger(section, QStringLiteral("LoadType"), 0);
    // With four types, 3 gives Upsert and 4 changes nothing; at() must not get an index outside
    // the list.
    if (number >= 0 && number < LoadTypes().size())
        LoadType = LoadTypes().at(number);
    // Read for every load type, though saved only for Update and Upsert, so a key may be present
    // that the load type doesn't use.
    UpdateKey = ini.ReadString(section, QStringLiteral("UpdateKey"), QString());
    SaveToSqlFile = ini.ReadString(section, QStringLiteral("SaveToSqlFile"), QString());
    SqlToSqlEncoding = ini.ReadString(section, QStringLiteral("SqlToSqlEncoding"), QString());
}

bool TDestTableOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TDestTableOptions>(&other);
    // Schema is left out because it only copies the schema options' value, which
    // TTableDestOptions::IsSame compares through those options.
    return DestTable == o->DestTable && LoadType == o->LoadType && UpdateKey == o->UpdateKey &&
           SaveToSqlFile == o->SaveToSqlFile && SqlToSqlEncoding == o->SqlToSqlEncoding;
}

// Keeps a reference, so the structure must outlive the matcher. TTableDestOptions declares the
// structure first and therefore destroys it after the matcher.
TTableDateFormatMatcher::TTableDateFormatMatcher(TDBTableStruct& tableStruct) : m_struct(tableStruct) {}

TDateFormatParser* TTableDateFormatMatcher::GetDateFormatParser()
{
    return &m_struct.DateFormatParser();
}

bool TTableDateFormatMatcher::IsDateField(const QString& fieldName)
{
    return m_struct.IsDateTimeField(fieldName);
}

bool TTableDateFormatMatcher::KnowsField(const QString& fieldName)
{
    return m_struct.FieldTypes.contains(fieldName);
}

// Members are built in the order the class declares them: the structure needs the factory, and the
// matcher needs the structure. Reordering them in the header would use one before it exists.
TTableDestOptions::TTableDestOptions()
    : DBObjectFactory(&TargetDBSide()), SchemaOptions(std::make_unique<TDestSchemaOptions>()),
      TableOptions(std::make_unique<TDestTableOptions>()), DestTableStruct(TDBTableStruct::ForSide(DBObjectFactory)),
      TableDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(*DestTableStruct))
{
    TableOptions->Schema = SchemaOptions->DestSchema;
    // The base gets a plain pointer; the matcher stays owned by TableDateFormatMatcher.
    DateFormatMatcher = TableDateFormatMatcher.get();
    TableDateFormatMatcher->DateFormatParser = &DestTableStruct->DateFormatParser();
}

// Defined here because the header only forward-declares the structure and writer classes, and
// unique_ptr needs the complete types to delete them.
TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SaveToFile(const QString& fileName, const QString& section)
{
    SchemaOptions->SaveToFile(fileName, section);
    TableOptions->SaveToFile(fileName, section);
    TIniFile(fileName).WriteExactString(section, QStringLiteral("DestFields"), FieldsText());
}

void TTableDestOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    SchemaOptions->LoadFromFile(fileName, section);
    TableOptions->LoadFromFile(fileName, section);
    // The table options don't read the schema themselves, so their copy is renewed after both
    // parts are loaded.
    TableOptions->Schema = SchemaOptions->DestSchema;
    ReadFieldsText(ReadWithLegacy(TMyIniFile(ExpandFileName(fileName)), section, QStringLiteral("DestFields"),
                                  QStringLiteral("Fields")));
}

QString TTableDestOptions::FieldsText() const
{
    QList<QStringList> entries;
    for (int i = 0; i < FieldNames.Count(); ++i) {
        const QString name = FieldNames[i];
        // Four parts for each field, so ReadFieldsText takes its four-part branch when the list
        // comes back. The type is taken from the structure as last read, not from the field list,
        // and isn't taken over again on loading.
        entries << QStringList{name, DestTableStruct->FieldDBTypes.Values(name), DateFormats.Values(name),
                               NullIfs.Values(name)};
    }
    return MapText::Join(entries);
}

void TTableDestOptions::ReadFieldsText(const QString& text)
{
    if (text.isEmpty())
        return;
    for (const QStringList& parts : FieldEntries(text)) {
        // Entries before the short one have already been passed to AddFieldFromFile when this
        // raises.
        if (parts.size() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        TDestItemInfo info;
        info.FieldName = parts[0];
        // Three parts have no date format: "ID,INTEGER,0" gives the field ID with NULLIF text 0.
        // With four, the third part is the format and the fourth the NULLIF text; further parts
        // are ignored.
        if (parts.size() == 3) {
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
    // Cleared before the name is tested, so that a blank table name leaves an empty structure and
    // not that of the table chosen before.
    tableStruct.Clear();
    if (GetTableName().trimmed().isEmpty())
        return;
    // FillStruct takes no arguments and works from what is set on the structure, so these go after
    // Clear and before the call.
    tableStruct.SchemaName = GetSchemaName();
    tableStruct.TableName = GetTableName();
    tableStruct.LoadType = GetLoadType();
    tableStruct.UpdateKey = GetUpdateKey();
    try {
        tableStruct.FillStruct();
    } catch (const std::exception& e) {
        // A session works on two databases, and the driver's message names
        // neither the side nor always the table.
        const QString table =
            tableStruct.DBObject()
                ? tableStruct.DBObject()->GetDictionary()->GetQualifiedName(GetSchemaName(), GetTableName())
                : GetTableName();
        throw Exception::Rewrapped(e, QStringLiteral("Target table ") + table +
                                          QStringLiteral(" can not be written: ") + ExceptionMessage(e));
    }
    // An empty field list leaves the fields as FillStruct set them. Formats and NULLIF texts are
    // looked up by field name, so they are handed over together with the names.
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

// Makes both writers, since the choice between them falls only in NewDataWriter, from the SQL file
// name at that moment.
void TTableDestOptions::CreateWriters()
{
    m_dbWriter = TargetConvertSide().NewDataWriter();
    m_sqlWriter = std::make_unique<TSqlWriter>();
}

void TTableDestOptions::FreeDataWriter()
{
    // The base goes first: UseDataWriter gave it a plain pointer to one of the writers that are
    // destroyed next.
    TDestOptions::FreeDataWriter();
    m_dbWriter.reset();
    m_sqlWriter.reset();
}

void TTableDestOptions::NewDataWriter()
{
    // Before the writer sends anything to the target; the structure of a
    // table without a name is empty and would fail on its column count.
    if (GetTableName().trimmed().isEmpty())
        throw Exception(QStringLiteral("No target table: the session key DestTable is empty."));
    Initialize();
    // A writer freed by FreeDataWriter is made again for the next run.
    if (!m_dbWriter || !m_sqlWriter)
        CreateWriters();
    // The SQL file name alone decides: when it is set, the database writer is not the one put to
    // use. Either writer gets a plain pointer to the structure, which stays owned here and has to
    // live as long as the writer uses it.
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
    // An empty or unknown load type still counts as one that copies rows.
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
    // Goes by the structure's current fields, so AfterLoad has to run first; an empty structure
    // adds nothing. The field list is not cleared here beforehand.
    for (const QString& name : DestTableStruct->FieldNames.Items())
        AddField({name, TTableStruct::AutoDetectDateFormat, QString()});
}

QStringList TTableDestOptions::GetOwnFieldNames() const
{
    // Every field of the table, also once a field list chose the written ones.
    return DestTableStruct->AllFieldNames.Items();
}

QString TTableDestOptions::GetSchemaName() const
{
    return SchemaOptions->DestSchema;
}

void TTableDestOptions::SetSchemaName(const QString& schema)
{
    // GetSchemaName and the saved DestSchema use the first value, the table options hold the
    // second; setting only one would let them drift apart.
    SchemaOptions->DestSchema = schema;
    TableOptions->Schema = schema;
}

QString TTableDestOptions::GetTableName() const
{
    return TableOptions->DestTable;
}

void TTableDestOptions::SetTableName(const QString& table)
{
    // The structure still describes the former table until AfterLoad runs again.
    TableOptions->DestTable = table;
}

QString TTableDestOptions::GetLoadType() const
{
    return TableOptions->LoadType;
}

void TTableDestOptions::SetLoadType(const QString& loadType)
{
    // AfterLoad passes the load type and the update key to the structure, so a change made later
    // reaches it only with the next AfterLoad.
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
    // A reference into the structure, not a copy: its contents change when AfterLoad clears and
    // refills it.
    return DestTableStruct->FieldDBTypes;
}

const TStringList& TTableDestOptions::GetStructFieldNames() const
{
    // The fields the structure is set to write, which a field list may have narrowed;
    // GetOwnFieldNames gives all of the table's.
    return DestTableStruct->FieldNames;
}
