#include "database/logon/UDBLogon.h"

#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "database/logon/UDBLogonForm.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/logon/USSHConnection.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniProvider.h"
#include "platform/cli/UniQuery.h"

#include <QApplication>

#include <exception>

namespace {

const QString IniPrefix = QStringLiteral("Can not via ini login database ");
const QString CmdPrefix = QStringLiteral("Can not via cmd login database ");

// Whether a statement failed because the connection itself is gone (a
// broken network, a session the server ended), not because of the statement.
bool IsConnectionLost(const std::exception& e, const TUniConnection& connection)
{
    return ExceptionSqlState(e).startsWith(u"08") || IsTransactionLost(e) || connection.IsDead();
}

} // namespace

TDBLogon::TDBLogon(const QString& kind) : m_kind(kind)
{
    CreateProvider();
    m_connection = TDBObjectFactory::CreateConnection(kind);
    m_sshConnection = std::make_unique<TSSHConnection>();
    m_logonOption = TDBObjectFactory::CreateDBLogonOption(kind);
    m_logonOption->Init(*m_connection);
}

TDBLogon::~TDBLogon()
{
    delete m_logonForm.data();
    m_logonOption.reset();
    m_sshConnection->Disconnect();
}

QString TDBLogon::ProviderClassName(const QString& kind)
{
    QString name = NormalizeDBKind(kind);
    if (name == u"Postgres")
        name = QStringLiteral("PostgreSQL");
    else if (name == u"Mysql")
        name = QStringLiteral("MySQL");
    else if (name == u"MsSql")
        name = QStringLiteral("SQLServer");
    else if (name == u"Sqlite")
        name = QStringLiteral("SQLite");
    else if (name == u"Dbf")
        name = QStringLiteral("DBF");
    return name + QStringLiteral("UniProvider.T") + name + QStringLiteral("UniProvider");
}

void TDBLogon::CreateProvider()
{
    // A component of the access layer, checked as one; ours is a plain
    // object, made without an owner all the same.
    m_provider = TRttiUtil::CheckedCast<TUniProvider>(CreateObjectByClassName(ProviderClassName(m_kind)),
                                                      TRttiUtil::ComponentTypeName());
}

TDBLogonForm* TDBLogon::GetLogonForm()
{
    if (!m_logonForm) {
        // Widgets need the window mode's application object; without it Qt
        // would end the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw Exception(QStringLiteral("The logon form is only available in the window mode"));
        std::unique_ptr<TDBLogonForm> form = TDBObjectFactory::CreateLogonForm(m_kind);
        form->SetSSHConnection(m_sshConnection.get());
        form->SetDBLogonOption(m_logonOption.get());
        m_logonForm = form.release();
    }
    m_logonForm->SetConnection(m_connection.get());
    return m_logonForm.data();
}

void TDBLogon::ConnectOrRaise(const QString& prefix)
{
    try {
        m_logonOption->Connect(*m_connection);
    } catch (const std::exception& e) {
        // A tunnel opened for this logon must not outlive its failure.
        m_sshConnection->Disconnect();
        throw Exception(prefix + m_connection->Database() + QStringLiteral(". ") + ExceptionMessage(e));
    }
}

bool TDBLogon::LogonByIni(const QString& fileName, const QString& section)
{
    m_logonOption->LoadFromIni(fileName, section);
    m_logonOption->ApplyTo(*m_connection, *m_sshConnection);
    if (m_logonOption->UseSSH) {
        try {
            m_sshConnection->DestPort = m_connection->Port();
            m_sshConnection->Connect();
            m_connection->SetServer(QStringLiteral("127.0.0.1"));
            m_connection->SetPort(m_sshConnection->LocalPort);
        } catch (const std::exception& e) {
            throw Exception(IniPrefix + m_connection->Database() + QStringLiteral(". At SSH connect: ") +
                            ExceptionMessage(e));
        }
    }
    ConnectOrRaise(IniPrefix);
    const bool connected = m_connection->Connected();
    m_logonOption->AfterConnect(*m_connection);
    return connected;
}

bool TDBLogon::LogonByCmdLine(const TStringList& params)
{
    m_logonOption->LoadFromParams(params);
    m_logonOption->ApplyTo(*m_connection, *m_sshConnection);
    ConnectOrRaise(CmdPrefix);
    const bool connected = m_connection->Connected();
    m_logonOption->AfterConnect(*m_connection);
    return connected;
}

void TDBLogon::Disconnect()
{
    // The tunnel closes even when the connection's goodbye fails.
    struct TTunnelCloser {
        TSSHConnection& tunnel;
        ~TTunnelCloser() { tunnel.Disconnect(); }
    } closer{*m_sshConnection};
    m_connection->Disconnect();
}

bool TDBLogon::IsConnected() const
{
    return m_connection->Connected();
}

bool TDBLogon::CheckConnection()
{
    const QString testSql = TDBObjectFactory::CreateDBHelper(m_connection->ProviderName())->GetTestQuery();
    bool usable = false;
    if (testSql.isEmpty()) {
        usable = m_connection->Connected();
    } else {
        try {
            TUniQuery query(m_connection.get());
            query.SetSQL(testSql);
            query.Execute();
            usable = true;
        } catch (const std::exception& e) {
            // A test query the server merely refuses (a database that does
            // not speak it) leaves a working session alone: reopening it
            // would drop what the user has open on it, such as a grid's
            // results or edits not yet applied.
            usable = m_connection->Connected() && !IsConnectionLost(e, *m_connection);
        }
    }
    if (usable)
        return true;
    // A connection that still counts as open may be gone on the server's
    // side: close it and open it again, so only a working one passes.
    try {
        m_connection->Disconnect();
    } catch (const std::exception&) {
        // The goodbye of a dropped connection fails; it is closed all the same.
    }
    try {
        m_logonOption->Connect(*m_connection);
    } catch (const std::exception& e) {
        ShowMessage(ExceptionMessage(e));
    }
    return m_connection->Connected();
}

QString TDBLogon::GetConnectionDescription() const
{
    return m_logonOption->GetConnectionDescription(*m_connection);
}
