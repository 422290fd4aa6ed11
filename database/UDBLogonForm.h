#pragma once

#include "core/UObject.h"
#include "database/UDBLogon.h"

#include <QDialog>

class TDBLogonOption;
class TSSHConnection;
class TUniConnection;

// The logon form of a database kind, where the user enters one side's
// logon, picks a recent connection and connects. This is the seam the
// window mode's forms derive from; a kind's form is registered by name
// ("UDB2LogonForm.TDB2LogonForm") and made by TDBLogon only when it is
// first asked for, so the command-line mode never creates a widget.
//
// TDBLogon sets SSHConnection and DBLogonOption once, then Connection each
// time it hands the form out; setting Connection calls ConnectionChanged.
class TDBLogonForm : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TDBLogonForm)
public:
    explicit TDBLogonForm(QWidget* parent = nullptr);
    ~TDBLogonForm() override;

    virtual TFormUseMode FormUseMode() const { return m_formUseMode; }
    virtual void SetFormUseMode(TFormUseMode mode) { m_formUseMode = mode; }

    TUniConnection* Connection() const { return m_connection; }
    void SetConnection(TUniConnection* connection);
    TSSHConnection* SSHConnection() const { return m_sshConnection; }
    void SetSSHConnection(TSSHConnection* tunnel) { m_sshConnection = tunnel; }
    TDBLogonOption* DBLogonOption() const { return m_dbLogonOption; }
    void SetDBLogonOption(TDBLogonOption* option) { m_dbLogonOption = option; }

protected:
    // The form shows the new connection's recent entries and state.
    virtual void ConnectionChanged() = 0;

private:
    TFormUseMode m_formUseMode = fumMultiLogon;
    TUniConnection* m_connection = nullptr;    // not owned: the logon's
    TSSHConnection* m_sshConnection = nullptr; // not owned: the logon's
    TDBLogonOption* m_dbLogonOption = nullptr; // not owned: the logon's
};
