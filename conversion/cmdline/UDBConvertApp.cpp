/*
 * Gives a conversion its two database sides, whose kinds are read from the program's name.
 * CreateDbObjects turns the kinds into factories and publishes them through global pointers; the
 * logon options, version texts and command-line run all draw on those factories. Either side can
 * be missing, in which case its logon option is null and its version text empty. FreeDbObjects
 * undoes the work and is run by the destructor.
 */
#include "conversion/cmdline/UDBConvertApp.h"

#include "conversion/cmdline/UDBConvertCmdLineProcessor.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/rtti/URttiUtil.h"
#include "database/dialect/UDBUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "platform/cli/UniConnection.h"

namespace {
bool IsOpen(const TDBObjectFactory* factory)
{
    return factory && factory->GetConnection().Connected();
}

QString DBInfo(const TDBObjectFactory* factory)
{
    if (!IsOpen(factory))
        return QString();
    return QStringLiteral("DB Type: ") + factory->GetDBType() + QStringLiteral("\r\nVersion: ") +
           factory->GetConnection().ServerVersion();
}
} // namespace

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp()
{
    SessionFactory.reset();
    // Has to happen here: once the base destructor runs, the overrides and factory members of this
    // class are gone.
    FreeDbObjects();
}

TDBConvertApp* TDBConvertApp::GetDBConvertApp()
{
    if (!AppInstance)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return TRttiUtil::CheckedCast<TDBConvertApp>(AppInstance);
}

QString TDBConvertApp::GetSourceDBInfo() const
{
    return DBInfo(SourceDBFactory.get());
}

QString TDBConvertApp::GetTargetDBInfo() const
{
    return DBInfo(TargetDBFactory);
}

int TDBConvertApp::RunCommandLine()
{
    TDBConvertCmdLineProcessor processor;
    processor.SetSourceDBObjectFactory(SourceDBFactory.get());
    processor.SetTargetDBObjectFactory(TargetDBFactory);
    processor.SetSessionObjectFactory(SessionFactory.get());
    return processor.Execute();
}

QString TDBConvertApp::SystemInfo()
{
    QString info = TApp::SystemInfo();
    if (IsOpen(SourceDBFactory.get()))
        info += QStringLiteral("\r\nSource DB Version: ") + SourceDBFactory->GetConnection().ServerVersion();
    if (IsOpen(TargetDBFactory))
        info += QStringLiteral("\r\nDest DB Version: ") + TargetDBFactory->GetConnection().ServerVersion();
    return info;
}

void TDBConvertApp::CreateDbObjects()
{
    SetSourceDbKind();
    SetTargetDbKind();
    if (!SourceDbKind.isEmpty())
        SourceDBFactory = std::make_unique<TDBObjectFactory>(SourceDbKind);
    // With one database for both, the target pointer borrows the source's factory and
    // m_targetDBFactory stays empty, so the factory is freed once. If the source kind is empty,
    // both sides are then absent, whatever the target kind says.
    if (SameDbForBoth()) {
        TargetDBFactory = SourceDBFactory.get();
    } else if (!TargetDbKind.isEmpty()) {
        m_targetDBFactory = std::make_unique<TDBObjectFactory>(TargetDbKind);
        TargetDBFactory = m_targetDBFactory.get();
    }
    // Made for both sides even when one has no database; that one simply gets no connection.
    SourceConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    TargetConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    if (SourceDBFactory)
        SourceConvertFactory->SetConnection(&SourceDBFactory->GetConnection());
    if (TargetDBFactory)
        TargetConvertFactory->SetConnection(&TargetDBFactory->GetConnection());
    SourceDBObjectFactory = SourceDBFactory.get();
    TargetDBObjectFactory = TargetDBFactory;
    SourceConvertObjectFactory = SourceConvertFactory.get();
    TargetConvertObjectFactory = TargetConvertFactory.get();
}

void TDBConvertApp::FreeDbObjects()
{
    // The global pointers are cleared before the objects behind them go. Every step tolerates
    // null, so a partly done CreateDbObjects can be undone as well.
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
    SourceConvertObjectFactory = nullptr;
    TargetConvertObjectFactory = nullptr;
    SourceDBFactory.reset();
    TargetDBFactory = nullptr;
    m_targetDBFactory.reset();
    // They only point at the connections; nothing of theirs outlives them.
    SourceConvertFactory.reset();
    TargetConvertFactory.reset();
}

TLogonOption* TDBConvertApp::SourceLogonOption()
{
    // Null until CreateDbObjects has run, which is why Initialize asks for it afterwards.
    return SourceDBFactory ? &SourceDBFactory->GetDBLogon()->GetDBLogonOption() : nullptr;
}

TLogonOption* TDBConvertApp::TargetLogonOption()
{
    return TargetDBFactory ? &TargetDBFactory->GetDBLogon()->GetDBLogonOption() : nullptr;
}

QString TDBConvertApp::DbKindFromProductName(const QString& productName, bool source)
{
    // The search is case-sensitive and takes the first match: "PGToAToB" gives 2, so the source
    // part is "PG" and the target part, from position 4, is "AToB".
    const qsizetype to = productName.indexOf(QStringLiteral("To"));
    if (to < 0)
        return QString();
    return ExpandDBKindAbbreviation(source ? productName.left(to) : productName.mid(to + 2));
}

void TDBConvertApp::SetSourceDbKind()
{
    SourceDbKind = DbKindFromProductName(AppName, true);
}

void TDBConvertApp::SetTargetDbKind()
{
    TargetDbKind = DbKindFromProductName(AppName, false);
}
