/*
 * Stores a logon form's connection, then has the derived form react to it.
 */
#include "database/UDBLogonForm.h"

TDBLogonForm::TDBLogonForm(QWidget* parent) : QDialog(parent) {}

TDBLogonForm::~TDBLogonForm() = default;

void TDBLogonForm::SetConnection(TUniConnection* connection)
{
    m_connection = connection;
    ConnectionChanged();
}
