#pragma once

#include "database/logon/UDBLogonForm.h"

#include <QPointer>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConfigCliDlg;

// The DB2 logon form: recent databases, the protocol ("TCPIP" with host
// and port, or "Standard" for a database the client has catalogued), the
// database, user and password, the save and Unicode switches, the connect
// and help buttons, the status, and the link to the CLI driver folder.
// Shown embedded in the two-database logon dialog or on its own.
class TDB2LogonForm : public TDBLogonForm {
    Q_OBJECT
    LVX_CLASS(TDB2LogonForm)
public:
    explicit TDB2LogonForm(QWidget* parent = nullptr);
    ~TDB2LogonForm() override;

    QPointer<QComboBox> cbbRecentDatabases;
    QPointer<QGroupBox> rgProtocol;
    QPointer<QLabel> lblHostname;
    QPointer<QLineEdit> edtHostname;
    QPointer<QLabel> lblPort;
    // Digits only; may be empty.
    QPointer<QLineEdit> edtPort;
    QPointer<QComboBox> edtServer;
    QPointer<QLineEdit> edtUsername;
    QPointer<QLineEdit> edtPassword;
    QPointer<QCheckBox> chkSavePassword;
    QPointer<QCheckBox> chkUseUnicode;
    QPointer<QPushButton> btnConnect;
    QPointer<QPushButton> btnHelp;
    QPointer<QLabel> lblConnect;
    QPointer<QLabel> JvLinkLabel1;

    // The text of the chosen protocol item, empty when none is chosen.
    QString Protocol() const;
    // Chooses the item of that text; none when it is neither.
    void SetProtocol(const QString& protocol);
    // Whether the chosen protocol item holds "TCP".
    bool IsTcp() const;
    TConfigCliDlg& ConfigCliDlg() const { return *m_configCliDlg; }

protected:
    void ConnectionChanged() override;
    bool ValidateInput() override;
    // A stored port that is not a whole number is shown as an error after
    // the rest is filled in; the port stays empty.
    void OptionToForm(TDBLogonOption& option) override;
    void FormToOption(TDBLogonOption& option) override;

private:
    void BuildControls();
    void ProtocolClick();
    // Shows the message, focuses the control and answers false.
    bool Refuse(QWidget* control, const QString& message);

    QPointer<QButtonGroup> m_protocols;
    std::unique_ptr<TConfigCliDlg> m_configCliDlg;
};
