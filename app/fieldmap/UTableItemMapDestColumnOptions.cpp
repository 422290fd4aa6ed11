/*
 * Holds the table pairs and the field maps of a tables-to-tables conversion, keeps them in a
 * session file and applies them one item at a time. For an item, PrepareDestItem settles the
 * target table's name and raises NewTable when it had to create the table. ConfigFields reads that
 * flag to choose between building a default field map and applying the stored one.
 * AfterConvertItem uses it once more to build the indexes, then lowers it, so the three calls must
 * come in this order.
 */
#include "app/fieldmap/UTableItemMapDestColumnOptions.h"

#include "app/dest/UTableDestOptions.h"
#include "app/fieldmap/UFieldsMapStringTranslator.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/sides/UTargetSide.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UFieldPairing.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UMapText.h"
#include "core/text/UStringUtil.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/tables/UCreateDestTableCommand.h"
#include "platform/Exception.h"

namespace {

// The destination set holds its container under a more general type, hence the two casts. The
// reference points into destSet and must not outlive it.
TSchemaContainOptions& Container(TDestSetOptions* destSet)
{
    return *TRttiUtil::CheckedCast<TSchemaContainOptions>(
        TRttiUtil::CheckedCast<TNItemDestSetOptions>(destSet)->ContainOptions.get());
}

} // namespace

TTableItemMapDestColumnOptions::TTableItemMapDestColumnOptions()
    : CreateCommand(std::make_unique<TCreateDestTableCommand>(TargetDBSide())),
      Translator(std::make_unique<TFieldsMapStringTranslator>())
{
    // Lookups in the list now depend on case, so LoadFromFile has to bring a name typed in another
    // case to its item's spelling, or ConfigFields would not find that map.
    FieldsMaps.CaseSensitive = true;
}

TTableItemMapDestColumnOptions::~TTableItemMapDestColumnOptions() = default;

void TTableItemMapDestColumnOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteExactString(section, QStringLiteral("TableMaps"), ItemMapText::Text(*Items));
    ini.WriteString(section, QStringLiteral("FieldsMaps"), FieldsMaps.CommaText());
}

void TTableItemMapDestColumnOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    const QString maps = ini.ReadString(section, QStringLiteral("TableMaps"), QString());
    // An absent or empty key leaves the items already held as they are, whereas FieldsMaps below
    // is cleared in either case.
    if (!maps.isEmpty()) {
        Items->clear();
        for (const TItemMapItem& item : ItemMapText::Parse(maps, QStringLiteral("TableMaps"))) {
            if (item.Selected)
                Items->push_back(item);
        }
    }
    QString fields = ini.ReadStringAsWritten(section, QStringLiteral("FieldsMaps"), QString());
    // The text is judged as a whole: a single ';' anywhere keeps every '#' as it stands. So T=a#b
    // is read as T=a;b, while T=a;b#c stays unchanged.
    if (!fields.contains(u';'))
        fields.replace(u'#', u';');
    FieldsMaps.Clear();
    // The names come from Items, so the pairs have to be loaded before the field maps.
    QStringList sources;
    if (Items) {
        for (const TItemMapItem& item : *Items)
            sources << item.SourceItem;
    }
    for (const QString& entry : MapText::SplitList(fields)) {
        FieldsMaps.Add(entry);
        const int last = FieldsMaps.Count() - 1;
        const QString name = FieldsMaps.Names(last);
        const int source = IndexOfExactOrOnlyAlike(sources, name);
        // Only the name part is rewritten and the map text is kept: with an item "Orders", the
        // entry orders=x becomes Orders=x. An entry that matches no item stays in the list
        // unchanged.
        if (source >= 0 && sources[source] != name)
            FieldsMaps[last] = sources[source] + FieldsMaps.NameValueSeparator + FieldsMaps.ValueFromIndex(last);
    }
}

bool TTableItemMapDestColumnOptions::IsSame(const TDataConvertModel& other) const
{
    // The other model must be of this class too. The field maps are compared as lists, so the same
    // maps in another order count as different.
    const auto* o = TRttiUtil::CheckedCast<TTableItemMapDestColumnOptions>(&other);
    return FieldsMaps.Items() == o->FieldsMaps.Items() && TItemMapDestColumnOptions::IsSame(other);
}

QString TTableItemMapDestColumnOptions::GetDestItemName(int listIndex)
{
    // With three items the indexes 0 to 2 pass, and -1 or 3 raises the error.
    if (listIndex < 0 || listIndex >= int(Items->size()))
        throw Exception(QStringLiteral("TTableItemMapDestColumnOptions.GetDestItemName(%1)").arg(listIndex));
    const QString dest = (*Items)[listIndex].DestItem;
    return dest.isEmpty() ? TNToNItemMapOptions::ToBeCreated : dest;
}

QString TTableItemMapDestColumnOptions::PrepareDestItem(const QString& destItemName)
{
    // Lowered first, so an item going into an existing table does not inherit the flag from an
    // earlier item whose AfterConvertItem was not reached.
    NewTable = false;
    TSchemaContainOptions& container = Container(DestSet);
    container.AfterLoad();
    // Written as the catalog spells it: the name found without regard to
    // case may stand in another case, which a delimited name keeps.
    if (!container.IsNewItem(destItemName))
        return container.ExistingItemName(destItemName);
    // The schema and table to copy are read from the source options, so the item's source table
    // must already be set there.
    auto& source = *TRttiUtil::CheckedCast<TTableSourceOptions>(SourceSet->SourceOptions.get());
    const QString created =
        CreateCommand->CreateMappedTable(source.GetSourceDBType(), source.GetSchemaName(), source.GetTableName(),
                                         TargetDBSide().GetDBType(), container.SchemaOptions->DestSchema, destItemName);
    // Raised only after the creation returned. If it throws, the flag stays down and
    // AfterConvertItem builds no indexes.
    NewTable = true;
    container.AfterLoad();
    return created;
}

void TTableItemMapDestColumnOptions::ConfigFields(const QString& sourceItemName)
{
    TSourceOptions& source = *SourceSet->SourceOptions;
    // The translator works on whatever options it was last pointed at, so both sides are set
    // before SetText here or GetText in StoreDefaultMap.
    Translator->SourceOptions = &source;
    Translator->DestOptions = DestSet->DestOptions.get();
    const QString stored = FieldsMaps.Values(sourceItemName);
    // For a table just created the default map replaces even a filled stored one. A stored map of
    // nothing but blanks counts as none.
    if (NewTable || stored.trimmed().isEmpty())
        StoreDefaultMap(sourceItemName);
    else
        Translator->SetText(stored, QStringLiteral("FieldsMaps[") + sourceItemName + u']');
}

// Fills the options of both sides first and then reads the map's text back through the translator,
// which ConfigFields must have pointed at them.
void TTableItemMapDestColumnOptions::StoreDefaultMap(const QString& sourceItemName)
{
    TSourceOptions& source = *SourceSet->SourceOptions;
    TDestOptions& dest = *DestSet->DestOptions;
    dest.ClearFields();
    if (NewTable) {
        // Made from this source: its fields stand one per column, in order.
        source.SelectAllColumns();
        dest.FillAutoDetectFields();
    } else {
        // The destination was cleared above and the source is cleared here, so no column chosen
        // for the item before can slip into this pairing.
        source.ClearSelectedColumns();
        FieldPairing::PairUnmappedFields(source, dest);
    }
    // Stored under the source name, so SaveToFile writes it and a later ConfigFields into an
    // existing table applies it instead of pairing again.
    FieldsMaps.SetValue(sourceItemName, Translator->GetText());
}

void TTableItemMapDestColumnOptions::AfterConvertItem(int)
{
    if (!NewTable)
        return;
    // Lowered before the indexes are built, so it is down even when CreateIndexes throws, and a
    // second call does nothing.
    NewTable = false;
    CreateCommand->CreateIndexes();
}
