#pragma once

#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"

// The product's answers to the framework's factory: the session-file
// extensions of the four database copies, their file settings, and the
// part classes of table, query and schema sources and destinations, each
// registered for creation by name as it is entered. Make it with
// TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>().
class TBrennmoxSessionObjectFactory : public TConvertSessionObjectFactory {
    LVX_CLASS(TBrennmoxSessionObjectFactory)
public:
    // One row of the part-class tables.
    struct TPartClass {
        bool Source;
        const char* ItemType;
        const char* Role;
        // Without the leading T; made by the name "U" + name + ".T" + name.
        const char* ClassName;
    };
    // The rows in the order they are entered.
    static const std::vector<TPartClass>& PartClasses();

    // The item-map columns of the many-tables copy, for the set type
    // "TableSet" only; any other type raises "TBrennmoxSessionObjectFactory."
    // + the operation + " Error SourceType: " (or "DestType: ") + the type.
    std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString& sourceType) override;
    std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString& destType) override;
    std::unique_ptr<TItemMapSourceColumnController>
    NewItemMapSourceColumnController(const QString& sourceType) override;
    std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& destType) override;
    std::unique_ptr<TItemMapFiledsConfigColumnController>
    NewItemMapFiledsConfigColumnController(const QString& destType) override;
    // A TTableFieldMapController for the destination type "Table"; the
    // framework's answer otherwise.
    std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& options) override;
    // The database wizards' source and target pages ("Source" of "Table" and
    // "Query", "SourceSet" of "TableSet", "Dest" of "Table", "DestSet" of
    // "TableSet"); the framework's answer for any other.
    std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& itemType, const QString& dlgType) override;
    // The database product's field-map grid has no NULLIF column.
    bool ShowNullIfColumn() override { return false; }

protected:
    void InitSessionTypes() override;
    void InitSessionFileSettings() override;
    void InitPartClasses() override;
};
