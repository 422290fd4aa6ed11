/*
 * Fills one long-lived Create Table dialog and shows it modally, either from a helper's schema,
 * name and column types or from a finished table description. Both ways need a dictionary, because
 * the schema list is loaded before one of its entries can be selected.
 */
#include "database/tables/UCreateTableCommand.h"

#include "core/dialogs/UDialogs.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/ui/UCreateTableDlg.h"
#include "platform/Exception.h"

TCreateTableCommand::TCreateTableCommand() : m_dialog(std::make_unique<TCreateTableDlg>()) {}

TCreateTableCommand::~TCreateTableCommand() = default;

void TCreateTableCommand::SetTableCreator(TTableCreator* creator)
{
    m_tableCreator = creator;
    m_dialog->SetTableCreator(creator);
}

QString TCreateTableCommand::GetTableName() const
{
    return m_dialog->GetTableName();
}

TDBDictionary& TCreateTableCommand::Dictionary() const
{
    // Turns a forgotten SetDictionary into an exception with a message, where the return below
    // would dereference null.
    if (!m_dictionary)
        throw Exception(QStringLiteral("TCreateTableCommand: no dictionary is set"));
    return *m_dictionary;
}

bool TCreateTableCommand::Execute()
{
    m_dialog->InitSchemas(Dictionary());
    if (m_tableCreateHelper) {
        // The caller's schema (the target page's), where one is given.
        if (!m_tableCreateHelper->SchemaName.isEmpty())
            m_dialog->SelectSchema(m_tableCreateHelper->SchemaName);
        m_dialog->SetTableName(m_tableCreateHelper->TableName);
        if (!m_tableCreateHelper->ColumnTypes.IsEmpty())
            m_columns = m_tableCreateHelper->ColumnTypes;
    }
    // The dialog gets the address of the member, which outlasts the modal run, and not that of the
    // helper's list, which belongs to the caller.
    m_dialog->SetColumns(&m_columns);
    m_dialog->LoadColumns();
    Dialogs().ShowModal(*m_dialog);
    return m_dialog->Created();
}

bool TCreateTableCommand::ExecuteForTableInfo(const TTableInfo& info)
{
    m_dialog->InitSchemas(Dictionary());
    m_dialog->LoadTableInfo(info);
    Dialogs().ShowModal(*m_dialog);
    return m_dialog->Created();
}
