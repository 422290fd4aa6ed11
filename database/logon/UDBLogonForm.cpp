/*
 * Runs a logon dialog: moves entries between the form and the logon option, opens the connection
 * and shows the outcome. The connect button starts Connect, which validates and calls DoConnect;
 * that closes the old session, carries the form's entries through the option to the connection and
 * opens it, through the SSH tunnel if asked. The connection, tunnel and option are handed in by
 * the logon that owns them and must be set before connecting. SetFormUseMode binds the controls
 * and sets the wording.
 */
#include "database/logon/UDBLogonForm.h"

#include "core/app/UApp.h"
#include "core/log/ULog.h"
#include "core/text/UStringList.h"
#include "core/ui/UUIUtil.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/logon/USSHConnection.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

TDBLogonForm::TDBLogonForm(QWidget* parent) : QDialog(parent) {}

TDBLogonForm::~TDBLogonForm() = default;

void TDBLogonForm::SetConnection(TUniConnection* connection)
{
    m_connection = connection;
    ConnectionChanged();
}

void TDBLogonForm::BindControls()
{
    // Controls are found by object name, so they must exist by now; a missing one raises.
    m_lblConnect = qobject_cast<QLabel*>(FindComponentOrRaise(this, QStringLiteral("lblConnect")));
    m_btnConnect = qobject_cast<QAbstractButton*>(FindComponentOrRaise(this, QStringLiteral("btnConnect")));
    m_btnHelp = qobject_cast<QAbstractButton*>(FindComponentOrRaise(this, QStringLiteral("btnHelp")));
    // SetFormUseMode may run again on the same form; without UniqueConnection one click would then
    // connect twice.
    connect(m_btnConnect, &QAbstractButton::clicked, this, &TDBLogonForm::Connect, Qt::UniqueConnection);
    connect(m_btnHelp, &QAbstractButton::clicked, this, &TDBLogonForm::Help, Qt::UniqueConnection);
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode)
{
    // Binding comes first because the cases below use the controls, and the mode is stored before
    // ShowStatus, whose wording depends on it.
    BindControls();
    m_formUseMode = mode;
    switch (mode) {
    case fumConfig: m_btnConnect->setMinimumWidth(m_btnConnect->sizeHint().width() + 16); break;
    case fumSingleLogon: setWindowTitle(QStringLiteral("Logon - Lantrovex")); break;
    case fumSwitchLogon:
        m_btnConnect->hide();
        m_btnHelp->hide();
        m_lblConnect->hide();
        break;
    case fumMultiLogon: break;
    }
    ShowStatus(TStatus::NotConnected);
    m_btnConnect->setText(mode == fumConfig ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
}

void TDBLogonForm::ShowStatus(TStatus status)
{
    // A status may be shown before SetFormUseMode has bound the label.
    if (!m_lblConnect)
        m_lblConnect = qobject_cast<QLabel*>(FindComponentOrRaise(this, QStringLiteral("lblConnect")));
    QString text;
    // Starting from the palette's own colour keeps the red of an earlier failure from lingering.
    QColor colour = palette().color(QPalette::WindowText);
    switch (status) {
    case TStatus::Connecting: text = QStringLiteral("Connecting ..."); break;
    case TStatus::Connected:
        text = m_formUseMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected.");
        colour = QColor(0, 128, 0);
        break;
    case TStatus::NotConnected: text = m_formUseMode == fumConfig ? QString() : QStringLiteral("Not Connected."); break;
    case TStatus::Failed:
        text = QStringLiteral("Cannot Connect.");
        colour = QColor(255, 0, 0);
        break;
    }
    QPalette labelPalette = m_lblConnect->palette();
    labelPalette.setColor(QPalette::WindowText, colour);
    m_lblConnect->setPalette(labelPalette);
    m_lblConnect->setText(text);
    // Painted at once: Connect blocks the event loop while it works, and "Connecting ..." would
    // otherwise not appear in time.
    m_lblConnect->repaint();
}

void TDBLogonForm::ShowConnectionState()
{
    ShowStatus(m_connection && m_connection->Connected() ? TStatus::Connected : TStatus::NotConnected);
}

QString TDBLogonForm::SideName() const
{
    // With fewer than two distinct sides there is nothing to tell apart, and the last server is
    // kept under an empty side name.
    if (!SourceDBObjectFactory || !TargetDBObjectFactory || SourceDBObjectFactory == TargetDBObjectFactory)
        return QString();
    return &SourceDBObjectFactory->GetConnection() == m_connection ? QStringLiteral("Source") : QStringLiteral("Dest");
}

void TDBLogonForm::InitRecentDatabases()
{
    m_recent = qobject_cast<QComboBox*>(FindComponentOrRaise(this, QStringLiteral("cbbRecentDatabases")));
    connect(m_recent, &QComboBox::textActivated, this, &TDBLogonForm::RecentEntryChosen, Qt::UniqueConnection);
    TStringList servers;
    m_dbLogonOption->LoadServerList(servers);
    m_recent->clear();
    m_recent->addItems(servers.Items());
    // With no saved servers the form keeps the entries it has.
    if (servers.Count() == 0)
        return;
    const int last = m_recent->findText(m_dbLogonOption->GetLastServer(SideName()), Qt::MatchExactly);
    m_recent->setCurrentIndex(last >= 0 ? last : 0);
    // setCurrentIndex does not emit textActivated, so RecentEntryChosen does not run and the entry
    // is loaded here.
    m_dbLogonOption->LoadFromRegistry(m_recent->currentText());
    OptionToForm(*m_dbLogonOption);
}

void TDBLogonForm::RefreshRecentDatabases(const QString& chosen)
{
    if (!m_recent || !m_dbLogonOption)
        return;
    // A null name means "keep the present choice"; DoConnect passes the name it has just saved.
    const QString current = chosen.isNull() ? m_recent->currentText() : chosen;
    TStringList servers;
    m_dbLogonOption->LoadServerList(servers);
    // Refilling changes no entry of the form: only the list and its choice.
    m_recent->clear();
    m_recent->addItems(servers.Items());
    // addItems on an empty box selects the first entry, so the choice is set again; a name no
    // longer listed gives -1, which selects nothing.
    m_recent->setCurrentIndex(m_recent->findText(current, Qt::MatchExactly));
}

void TDBLogonForm::showEvent(QShowEvent* event)
{
    // The form outlives the logon dialog: a connection made since it was
    // filled, on this side or the other, belongs in the list now.
    RefreshRecentDatabases();
    QDialog::showEvent(event);
}

void TDBLogonForm::RecentEntryChosen(const QString& name)
{
    // Choosing an entry touches only the option and the form; the connection gets the settings in
    // DoConnect.
    m_dbLogonOption->LoadFromRegistry(name);
    OptionToForm(*m_dbLogonOption);
}

void TDBLogonForm::OpenConnection()
{
    if (m_dbLogonOption->UseSSH) {
        m_sshConnection->DestPort = m_connection->Port();
        m_sshConnection->Connect();
        m_connection->SetServer(QStringLiteral("127.0.0.1"));
        m_connection->SetPort(m_sshConnection->LocalPort);
    }
    m_dbLogonOption->Connect(*m_connection);
}

void TDBLogonForm::DoConnect()
{
    // New settings take effect only on a new connection; the tunnel of the
    // old one goes with it.
    m_connection->Disconnect();
    // The tunnel closes after the connection, whose goodbye may still travel through it.
    m_sshConnection->Disconnect();
    FormToOption(*m_dbLogonOption);
    m_dbLogonOption->ApplyTo(*m_connection, *m_sshConnection);
    OpenConnection();
    // Settings are remembered only once they have worked. Saving precedes the refresh, so the
    // reloaded list can contain the new name.
    if (m_connection->Connected()) {
        const QString name = m_dbLogonOption->GetConnectionDescription(*m_connection);
        m_dbLogonOption->SaveToRegistry(name);
        m_dbLogonOption->SetLastServer(name, SideName());
        RefreshRecentDatabases(name);
        LogDebug(m_dbLogonOption->GetDescription());
    }
}

void TDBLogonForm::Connect()
{
    if (!ValidateInput())
        return;
    ShowStatus(TStatus::Connecting);
    try {
        // Ends with the try block, so the busy cursor is gone before the handler reports an error.
        const TBusyCursor wait;
        BeforeConnect();
        DoConnect();
    } catch (const std::exception& e) {
        ShowStatus(TStatus::Failed);
        // A tunnel opened for a logon that failed must not stay up.
        m_sshConnection->Disconnect();
        ReportException(this, Exception(ExceptionMessage(e) + GetErrorHint()));
        return;
    }
    ShowStatus(TStatus::Connected);
    // In the other modes the form stays open after connecting.
    if (m_formUseMode == fumSingleLogon && m_connection->Connected())
        accept();
}

void TDBLogonForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close just this embedded form on Escape; ignoring the key passes it to the
    // surrounding dialog.
    if (!isWindow() && event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Placed in another dialog, this form's buttons lose their default mark
    // to that dialog's (Qt keeps one per window), and Enter would end here
    // unanswered: Connect stays this form's default button, or the
    // surrounding dialog answers.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is masked out; Enter with Ctrl,
    // Shift or Alt goes on to QDialog.
    if (!isWindow() && enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_btnConnect && m_btnConnect->isVisible() && m_btnConnect->isEnabled())
            m_btnConnect->click();
        else
            event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDBLogonForm::Help()
{
    // The provider name becomes part of the topic's file name: "DB2" gives "logon/db2_logon.html",
    // while "SQL Server" is mapped to "mssql".
    QString provider = m_connection ? m_connection->ProviderName().toLower() : QString();
    if (provider == u"sql server")
        provider = QStringLiteral("mssql");
    ShowHelpTopic(QStringLiteral("logon/") + provider + QStringLiteral("_logon.html"));
}
