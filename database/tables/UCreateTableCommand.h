#pragma once

#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <QString>

#include <memory>

class TCreateTableDlg;
class TDBDictionary;
class TTableCreateHelper;
class TTableCreator;
class TTableInfo;

// Prefills the Create Table dialog, from a table description or from
// mapped column types, shows it modally and tells whether a table was
// created. Keeps its dialog, so one command serves a page's every New Table.
class TCreateTableCommand : public TObject {
    LVX_CLASS(TCreateTableCommand)
public:
    TCreateTableCommand();
    ~TCreateTableCommand() override;

    // Not owned, set by the caller.
    void SetDictionary(TDBDictionary* dictionary) { m_dictionary = dictionary; }
    void SetTableCreator(TTableCreator* creator);
    void SetTableCreateHelper(TTableCreateHelper* helper) { m_tableCreateHelper = helper; }
    QString GetTableName() const;
    TCreateTableDlg& Dialog() const { return *m_dialog; }

    // The dialog from the helper's name and column types (the last ones
    // kept when the helper has none).
    bool Execute();
    // The dialog from a description, its schema chosen among the listed ones.
    bool ExecuteForTableInfo(const TTableInfo& info);

private:
    TDBDictionary& Dictionary() const;

    std::unique_ptr<TCreateTableDlg> m_dialog;
    TStringList m_columns;
    TDBDictionary* m_dictionary = nullptr;             // not owned
    TTableCreator* m_tableCreator = nullptr;           // not owned
    TTableCreateHelper* m_tableCreateHelper = nullptr; // not owned
};
