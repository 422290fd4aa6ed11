/*
 * Supplies a session factory for table copies and the fixture that publishes it, so that tests can
 * build sessions and run them without the product's own factory. TTableFactory links session types
 * and part names to option classes; TableCopyDbTest initialises it, sets it as the process's
 * factory and clears that pointer again at the end. A test gets a session from NewSession, changes
 * it through Source and Dest if needed, and passes it to Run for the log lines, or writes a
 * session file with WriteSession.
 */
#pragma once

// The product's table parts behind a session object factory, so a test
// assembles its sessions from the framework's sets and item maps as the
// product will, and runs them through the session executor.

#include "app/dest/UTableDestController.h"
#include "app/dest/UTableDestOptions.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/schemaset/USchemaChoiceController.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaChoiceUIPackage.h"
#include "app/schemaset/USchemaContainController.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/schemaset/USchemaContainUIPackage.h"
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/system/USystemUtil.h"

#include "AppTestKit.h"

namespace app_test {

// Asks for the type of each class so that it is known before a lookup by name, such as NewByName
// or the class names given in InitPartClasses.
inline void RegisterDestParts()
{
    TRttiUtil::GetType<TTableDestOptions>();
    TRttiUtil::GetType<TTableDestController>();
    TRttiUtil::GetType<TTableDestUIPackage>();
    TRttiUtil::GetType<TSchemaChoiceOptions>();
    TRttiUtil::GetType<TSchemaChoiceController>();
    TRttiUtil::GetType<TSchemaChoiceUIPackage>();
    TRttiUtil::GetType<TSchemaContainOptions>();
    TRttiUtil::GetType<TSchemaContainController>();
    TRttiUtil::GetType<TSchemaContainUIPackage>();
}

// The destination column of a many-to-many map until the product's own:
// every entry without a destination goes to the same-named item.
class TSameNameDestColumnOptions : public TItemMapDestColumnOptions {
    LVX_CLASS(TSameNameDestColumnOptions)
public:
    // A stored destination is returned as it is; an empty one gives the constant ToBeCreated.
    // listIndex must be a valid index into Items.
    QString GetDestItemName(int listIndex) override
    {
        const QString dest = (*Items)[listIndex].DestItem;
        return dest.isEmpty() ? TNToNItemMapOptions::ToBeCreated : dest;
    }
};

// Gives item maps their column options but no column controllers, which is enough to run a session
// without a page.
class TTableFactory : public TConvertSessionObjectFactory {
    LVX_CLASS(TTableFactory)
public:
    std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString&) override
    {
        return std::make_unique<TItemMapSourceColumnOptions>();
    }
    std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString&) override
    {
        return std::make_unique<TSameNameDestColumnOptions>();
    }
    std::unique_ptr<TItemMapSourceColumnController> NewItemMapSourceColumnController(const QString&) override
    {
        return nullptr;
    }
    std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString&) override
    {
        return nullptr;
    }
    std::unique_ptr<TItemMapFiledsConfigColumnController>
    NewItemMapFiledsConfigColumnController(const QString&) override
    {
        return nullptr;
    }

protected:
    // Each entry joins a file extension to a session type as "extension=type", for example ".uld"
    // to "TableToTable".
    void InitSessionTypes() override
    {
        SessionTypes.Add(QStringLiteral(".uld=TableToTable"));
        SessionTypes.Add(QStringLiteral(".ula=TableSetToTableSet"));
        SessionTypes.Add(QStringLiteral(".uls=TableSetToTable"));
    }
    void InitSessionFileSettings() override
    {
        // The four types share the extension "uld" and the section "Load", the same two that
        // WriteSession uses for its files.
        for (const char* type : {"TableToTable", "QueryToTable", "TableSetToTableSet", "TableSetToTable"})
            SessionFileSettings.insert(QString::fromLatin1(type),
                                       {QString(), QString(), QStringLiteral("uld"), QStringLiteral("Load")});
    }
    void InitPartClasses() override
    {
        // The parts are registered before they are linked, since the links name classes by string.
        // The strings leave out the leading T: "QuerySourceOptions" stands for
        // TQuerySourceOptions.
        RegisterSourceParts();
        RegisterDestParts();
        AddSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions"),
                           QStringLiteral("TableSourceOptions"));
        AddSourceTypeClass(QStringLiteral("Query"), QStringLiteral("SourceOptions"),
                           QStringLiteral("QuerySourceOptions"));
        AddDestTypeClass(QStringLiteral("Table"), QStringLiteral("DestOptions"), QStringLiteral("TableDestOptions"));
        AddSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceSetChoiceOptions"),
                           QStringLiteral("SchemaChoiceOptions"));
        AddDestTypeClass(QStringLiteral("Table"), QStringLiteral("DestSetContainOptions"),
                         QStringLiteral("SchemaContainOptions"));
    }
};

// A database test with the table factory as the process's factory.
class TableCopyDbTest : public SourcePartDbTest {
protected:
    void SetUp() override
    {
        SourcePartDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Initialised before it is published, so other code does not find a factory whose tables
        // are still empty.
        factory.Initialize();
        SessionObjectFactory = &factory;
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture, so it is cleared before the fixture goes
        // away.
        SessionObjectFactory = nullptr;
        SourcePartDbTest::TearDown();
    }

    // A one-table session from the source table into the target table.
    std::unique_ptr<TConvertSession> NewSession(const QString& sourceTable, const QString& targetTable,
                                                const QString& loadType, const QString& updateKey = QString())
    {
        auto session = factory.NewConvertSession(TConvertTypeOptions::CreateFromConvertType("TableToTable"));
        auto& source = Source(*session);
        // The order matters: the table is named, AfterLoad follows as after reading a file, and
        // only then are the columns selected.
        source.SetTableName(sourceTable);
        source.AfterLoad();
        source.SelectAllColumns();
        auto& dest = Dest(*session);
        dest.SetTableName(targetTable);
        dest.SetLoadType(loadType);
        dest.SetUpdateKey(updateKey);
        dest.AfterLoad();
        // Comes last, when the source columns and the target table are both set.
        dest.FillAutoDetectFields();
        return session;
    }
    // The reference points into the session and is good only while the session keeps these
    // options.
    static TTableSourceOptions& Source(TConvertSession& session)
    {
        return *TRttiUtil::CheckedCast<TTableSourceOptions>(session.SourceSet().SourceOptions.get());
    }
    static TTableDestOptions& Dest(TConvertSession& session)
    {
        return *TRttiUtil::CheckedCast<TTableDestOptions>(session.DestSet().DestOptions.get());
    }
    // Runs the session as a command-line run does; the lines of its log.
    QStringList Run(TConvertSession& session)
    {
        // The counter gives each run its own file, run1.log, run2.log and so on, so the lines
        // returned belong to this run only.
        const QString logFile = dir.File(QStringLiteral("run%1.log").arg(++runs));
        TLogConvertOutputer outputer;
        outputer.SetLogFile(logFile);
        TConvertSessionExecutor executor;
        executor.SetSession(&session);
        executor.SetOutputer(&outputer);
        executor.Execute();
        QStringList lines;
        // Empty lines are left out, and a prefix in brackets is cut off up to and including "] ",
        // so "[abc] Done" becomes "Done" and tests can compare whole lines.
        for (const QString& line : QString::fromUtf8(ReadFileBytes(logFile)).split(QStringLiteral("\r\n")))
            if (!line.isEmpty())
                lines << (line.startsWith(u'[') ? line.mid(line.indexOf(QStringLiteral("] ")) + 2) : line);
        return lines;
    }

    // A session file of one section, "Load", with the keys given.
    QString WriteSession(const QByteArray& keys)
    {
        const QString file = dir.File(QStringLiteral("session%1.uld").arg(++files));
        // The keys are written as given, so the caller ends each of them with its own line break.
        WriteBytes(file, "[Load]\r\n" + keys);
        return file;
    }

    // Held by value, so its address stays the same from SetUp to TearDown.
    TTableFactory factory;
    TestDir dir;
    int runs = 0;
    int files = 0;
};

} // namespace app_test
