#pragma once

#include "conversion/session/UItemMapColumnOptions.h"
#include "core/text/UStringList.h"

#include <memory>

class TCreateDestTableCommand;
class TFieldsMapStringTranslator;

// The destination column of the tables-to-tables item map: the pairs
// (TableMaps), one field map per source table (FieldsMaps), and the target
// tables a run creates for pairs marked "To Be Created" or whose table is
// missing, with their indexes after their rows.
class TTableItemMapDestColumnOptions : public TItemMapDestColumnOptions {
    LVX_CLASS(TTableItemMapDestColumnOptions)
public:
    // On the process's target side.
    TTableItemMapDestColumnOptions();
    ~TTableItemMapDestColumnOptions() override;

    // source table=field-map text; names compared exactly ("T" and "t"
    // are two tables, each with its own map).
    TStringList FieldsMaps;
    // The target of the item being prepared was created by this run.
    bool NewTable = false;
    const std::unique_ptr<TCreateDestTableCommand> CreateCommand;
    const std::unique_ptr<TFieldsMapStringTranslator> Translator;

    // TableMaps: every entry, "-1;source;dest" joined by "|"; FieldsMaps:
    // the list comma-delimited.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // TableMaps keeps its selected entries (none read when the key is
    // empty); FieldsMaps is read as written and cut at commas outside
    // quotes, a map named by no item's exact name taking the name of the
    // first item equal to it without regard to case (a name typed by
    // hand). A malformed entry raises an error naming the key and the entry.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // A table this run created, an item without a stored map or with an
    // empty one: the default map is built (the created table's fields one
    // per source column; else by the shared pairing) and stored. Otherwise
    // the stored map is applied.
    void ConfigFields(const QString& sourceItemName) override;
    // A name not among the target schema's tables is created there from the
    // item's source table; the created name is returned.
    QString PrepareDestItem(const QString& destItemName) override;
    // The indexes of the table created in this item, after its rows.
    void AfterConvertItem(int index) override;
    // The entry's destination; "To Be Created" when it names none.
    QString GetDestItemName(int listIndex) override;

private:
    void StoreDefaultMap(const QString& sourceItemName);
};
