/*
 * Builds what one database side needs and makes the classes that differ per kind. For those,
 * GetKindClassName turns a kind and a role into a class name, and TRttiUtil creates the object
 * from it. The connection belongs to the logon; the dictionary and the executor are given its
 * address, so the logon has to exist before them and outlive them.
 */
#include "database/logon/UDBObjectFactory.h"

#include "core/rtti/URttiUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonForm.h"
#include "database/logon/UDBLogonOption.h"
#include "database/sql/UTableCreator.h"
#include "database/sql/UUniSqlExecutor.h"
#include "platform/cli/UniConnection.h"

TDBObjectFactory* SourceDBObjectFactory = nullptr;
TDBObjectFactory* TargetDBObjectFactory = nullptr;

TDBObjectFactory::TDBObjectFactory(const QString& kind) : m_kind(kind)
{
    // The order is fixed: GetConnection reaches into m_logon, so the next two lines would
    // dereference null if the logon were not made first.
    m_logon = CreateDBLogon(kind);
    m_dictionary = CreateDBDictionary(GetConnection());
    m_sqlExecutor = CreateSqlExecutor(GetConnection());
}

// Defined here, where the members' types are complete, as unique_ptr needs to delete them; the
// header only declares them.
TDBObjectFactory::~TDBObjectFactory() = default;

TSqlExecutor* TDBObjectFactory::GetSqlExecutor() const
{
    return m_sqlExecutor.get();
}

TUniConnection& TDBObjectFactory::GetConnection() const
{
    return GetDBLogon()->Connection();
}

std::unique_ptr<TUniConnection> TDBObjectFactory::CreateConnection(const QString& kind)
{
    auto connection = std::make_unique<TUniConnection>();
    connection->SetLoginPrompt(false);
    // The provider name matters beyond display: CreateDBDictionary picks the dictionary class by
    // it.
    connection->SetProviderName(GetDBDisplayName(NormalizeDBKind(kind)));
    return connection;
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDBDictionary(TUniConnection& connection)
{
    auto dictionary = TRttiUtil::CreateObjectAs<TDBDictionary>(
        GetKindClassName(connection.ProviderName(), QStringLiteral("DBDictionary")));
    dictionary->SetConnection(&connection);
    return dictionary;
}

std::unique_ptr<TUniSqlExecutor> TDBObjectFactory::CreateSqlExecutor(TUniConnection& connection)
{
    auto executor = std::make_unique<TUniSqlExecutor>();
    executor->SetConnection(&connection);
    return executor;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString& kindOrProvider)
{
    return NewKindDBHelper(kindOrProvider);
}

std::unique_ptr<TDBLogonForm> TDBObjectFactory::CreateLogonForm(const QString& kind)
{
    return TRttiUtil::CreateComponentAs<TDBLogonForm>(GetKindClassName(kind, QStringLiteral("LogonForm")));
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateDBLogonOption(const QString& kind)
{
    return TRttiUtil::CreateObjectAs<TDBLogonOption>(GetKindClassName(kind, QStringLiteral("DBLogonOption")));
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateDBLogon(const QString& kind)
{
    return std::make_unique<TDBLogon>(kind);
}

std::unique_ptr<TTableCreator> TDBObjectFactory::CreateTableCreator(const QString& kind)
{
    auto creator = TRttiUtil::CreateObjectAs<TTableCreator>(GetKindClassName(kind, QStringLiteral("TableCreator")));
    // Initialize runs before the creator is handed out, so callers receive it ready and need not
    // call it.
    creator->Initialize();
    return creator;
}
