#pragma once

#include "core/rtti/UObject.h"
#include "database/logon/UDBLogon.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QLabel;
class TDBLogonOption;
class TSSHConnection;
class TUniConnection;

// The logon form of a database kind, where the user enters one side's
// logon, picks a recent connection and connects. A kind's form is
// registered by name ("UDB2LogonForm.TDB2LogonForm") and made by TDBLogon
// only when it is first asked for, so the command-line mode never creates
// a widget.
//
// The subclass's form holds the controls this base drives, found by name:
// "lblConnect" (the status), "btnConnect", "btnHelp" and
// "cbbRecentDatabases". TDBLogon sets SSHConnection and DBLogonOption once,
// then Connection each time it hands the form out; setting Connection
// calls ConnectionChanged.
class TDBLogonForm : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TDBLogonForm)
public:
    explicit TDBLogonForm(QWidget* parent = nullptr);
    ~TDBLogonForm() override;

    TFormUseMode FormUseMode() const { return m_formUseMode; }
    // Binds the standard controls, then by mode: fumConfig widens the
    // connect button and names it "Test Connection", fumSingleLogon titles
    // the form "Logon - Lantrovex", fumSwitchLogon hides the connect and
    // help buttons and the status. The status then reads "not connected".
    void SetFormUseMode(TFormUseMode mode);

    TUniConnection* Connection() const { return m_connection; }
    void SetConnection(TUniConnection* connection);
    TSSHConnection* SSHConnection() const { return m_sshConnection; }
    void SetSSHConnection(TSSHConnection* tunnel) { m_sshConnection = tunnel; }
    TDBLogonOption* DBLogonOption() const { return m_dbLogonOption; }
    void SetDBLogonOption(TDBLogonOption* option) { m_dbLogonOption = option; }

    // The status of the connection as it is: connected or not.
    void ShowConnectionState();
    // Fills the recent box with the kind's saved connections and, when
    // there are any, loads the one last used on this form's side (else the
    // first) into the form.
    void InitRecentDatabases();
    // Refills the recent box with the kind's saved connections, choosing
    // `chosen` (the choice shown so far when null); the form's entries stay
    // as they are.
    void RefreshRecentDatabases(const QString& chosen = QString());
    // The click of the connect button: validates, connects (through the
    // tunnel when the option asks for it), remembers the connection and
    // shows the outcome; an error is reported, never raised.
    void Connect();
    // The click of the help button: the kind's logon page.
    void Help();

    // "Source" when the form serves the source side's connection, "Dest"
    // for the target's, empty when it belongs to neither (or the sides are
    // not both published).
    QString SideName() const;

    enum class TStatus { Connecting, Connected, NotConnected, Failed };
    void ShowStatus(TStatus status);

protected:
    // The form shows the new connection's recent entries and state.
    virtual void ConnectionChanged() = 0;
    // Opens the connection, through the SSH tunnel when the option's UseSSH
    // is set; errors pass on.
    virtual void OpenConnection();
    // Shows its own message and focuses the control when the input is not
    // complete.
    virtual bool ValidateInput() = 0;
    virtual void BeforeConnect() {}
    // Added to the message of a failed connect.
    virtual QString GetErrorHint() { return QString(); }
    virtual void OptionToForm(TDBLogonOption& option) = 0;
    virtual void FormToOption(TDBLogonOption& option) = 0;
    // Embedded in another window, Escape belongs to that window: a form
    // that closed itself would leave an empty page behind.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BindControls();
    // The connect step proper; raises the failure.
    void DoConnect();
    void RecentEntryChosen(const QString& name);

    TFormUseMode m_formUseMode = fumMultiLogon;
    TUniConnection* m_connection = nullptr;    // not owned: the logon's
    TSSHConnection* m_sshConnection = nullptr; // not owned: the logon's
    TDBLogonOption* m_dbLogonOption = nullptr; // not owned: the logon's
    QPointer<QLabel> m_lblConnect;
    QPointer<QAbstractButton> m_btnConnect;
    QPointer<QAbstractButton> m_btnHelp;
    QPointer<QComboBox> m_recent;
};
