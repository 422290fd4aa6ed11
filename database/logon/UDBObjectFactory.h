#pragma once

#include <QString>

#include <memory>

class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonForm;
class TDBLogonOption;
class TSqlExecutor;
class TTableCreator;
class TUniConnection;
class TUniSqlExecutor;

// One per database side: holds the side's kind ("DB2"), its logon (with the
// connection), its catalog dictionary and its SQL executor, and is the one
// place where the classes that differ per kind are made, by the qualified
// name GetKindClassName(kind, role) through the class registry.
//
// Construction makes, in this order, the logon (provider, connection,
// tunnel, logon option), the dictionary and the executor; an unregistered
// kind fails with "Can not find class type: " + the provider's name, the
// first class asked for. Destruction frees the executor, the dictionary,
// then the logon.
class TDBObjectFactory {
public:
    explicit TDBObjectFactory(const QString& kind);
    virtual ~TDBObjectFactory();
    TDBObjectFactory(const TDBObjectFactory&) = delete;
    TDBObjectFactory& operator=(const TDBObjectFactory&) = delete;

    virtual QString GetDBType() const { return m_kind; }
    virtual TDBDictionary* GetDictionary() const { return m_dictionary.get(); }
    virtual TDBLogon* GetDBLogon() const { return m_logon.get(); }
    virtual TSqlExecutor* GetSqlExecutor() const;
    // The side's connection (the logon's).
    TUniConnection& GetConnection() const;

    // ---- Creation per kind; the caller owns what is made ------------------
    // A connection without login prompt whose provider name is the kind's
    // display name ("DB2").
    static std::unique_ptr<TUniConnection> CreateConnection(const QString& kind);
    // "U<kind>DBDictionary.T<kind>DBDictionary" for the connection's
    // provider, bound to the connection.
    static std::unique_ptr<TDBDictionary> CreateDBDictionary(TUniConnection& connection);
    static std::unique_ptr<TUniSqlExecutor> CreateSqlExecutor(TUniConnection& connection);
    // "U<kind>DBHelper.T<kind>DBHelper" for a kind or provider name.
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString& kindOrProvider);
    // "U<kind>LogonForm.T<kind>LogonForm", a component made without owner.
    static std::unique_ptr<TDBLogonForm> CreateLogonForm(const QString& kind);
    // "U<kind>DBLogonOption.T<kind>DBLogonOption".
    static std::unique_ptr<TDBLogonOption> CreateDBLogonOption(const QString& kind);
    static std::unique_ptr<TDBLogon> CreateDBLogon(const QString& kind);
    // "U<kind>TableCreator.T<kind>TableCreator", initialised; without executor.
    static std::unique_ptr<TTableCreator> CreateTableCreator(const QString& kind);

private:
    QString m_kind;
    // Destroyed bottom-up: executor, dictionary, logon.
    std::unique_ptr<TDBLogon> m_logon;
    std::unique_ptr<TDBDictionary> m_dictionary;
    std::unique_ptr<TUniSqlExecutor> m_sqlExecutor;
};

// The two sides' factories, published by the application for its whole run
// (it owns them); empty before start-up. A logon form tells its side by them.
extern TDBObjectFactory* SourceDBObjectFactory;
extern TDBObjectFactory* TargetDBObjectFactory;
