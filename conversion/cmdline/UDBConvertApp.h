#pragma once

#include "conversion/cmdline/UConvertApp.h"

#include <QString>
#include <memory>

class TDBConvertObjectFactory;
class TDBObjectFactory;

// The conversion application with two database sides: per side a database
// object factory (logon, dictionary, SQL executor) of the side's kind and a
// convert object factory bound to its connection, published for the whole
// run; the command-line run and the sides' versions in the system
// information.
class TDBConvertApp : public TConvertApp {
    LVX_CLASS(TDBConvertApp)
public:
    TDBConvertApp();
    // Frees the session object factory, then the database objects; the base
    // destructor frees the rest.
    ~TDBConvertApp() override;

    QString SourceDbKind;
    QString TargetDbKind;
    // Absent for a side whose kind is empty; one object for both sides when
    // SameDbForBoth.
    std::unique_ptr<TDBObjectFactory> SourceDBFactory;
    TDBObjectFactory* TargetDBFactory = nullptr;
    std::unique_ptr<TDBConvertObjectFactory> SourceConvertFactory;
    std::unique_ptr<TDBConvertObjectFactory> TargetConvertFactory;

    // AppInstance as a TDBConvertApp; raises "TDBConvertApp not create."
    // when there is none and the cast error when it is of another class.
    static TDBConvertApp* GetDBConvertApp();

    // "DB Type: " + kind + CR LF + "Version: " + the server's version; empty
    // when the side has no factory or its connection is closed.
    QString GetSourceDBInfo() const;
    QString GetTargetDBInfo() const;

    // Runs the command-line processor over both sides and the session
    // object factory; 1 when every step succeeded, else 0.
    int RunCommandLine() override;
    // TApp's lines, then "Source DB Version: " and "Dest DB Version: " for
    // each side whose connection is open.
    QString SystemInfo() override;

    void CreateDbObjects() override;
    void FreeDbObjects() override;
    TLogonOption* SourceLogonOption() override;
    TLogonOption* TargetLogonOption() override;
    // The kinds come from the product name (the executable's): the text
    // before its first "To" and the text after it, each expanded ("PG" ->
    // "Postgres"); both empty when the name holds no "To".
    virtual void SetSourceDbKind();
    virtual void SetTargetDbKind();
    virtual bool SameDbForBoth() { return false; }

    // The kind named by the product name's part before (source) or after
    // (target) its first "To"; empty when the name holds none.
    static QString DbKindFromProductName(const QString& productName, bool source);

private:
    std::unique_ptr<TDBObjectFactory> m_targetDBFactory;
};
