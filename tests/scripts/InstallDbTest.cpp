// `cmake --install` into a prefix of its own, as an administrator installs
// the program for the cron jobs of a machine: the installed program, not
// the build tree, finds its help pages and runs a copy.
#include "core/app/UApp.h"
#include "core/ui/UUIUtil.h"
#include "database/db2/UDB2DBLogonOption.h"

#include "TestDatabase.h"
#include "TestUtil.h"
#include "app/ProgramTestKit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace program_test;

// The files below a folder, as paths relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class InstallDbTest : public DbTest {
protected:
    TestDir prefix;
    TestDir jobs;
};

TEST_F(InstallDbTest, TheInstalledProgramFindsItsHelpPagesAndRunsACopyInCronsEnvironment)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(LVX_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix.Path(), QStringLiteral("--strip")});
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString program = prefix.File(QStringLiteral("bin/lantrovex"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    // Every help page of the checkout, where the installed program looks for
    // them from its own folder (there is no help/ beside it).
    const QString help = prefix.File(QStringLiteral("share/lantrovex/help"));
    EXPECT_FALSE(QFileInfo::exists(prefix.File(QStringLiteral("bin/help"))));
    EXPECT_EQ(HelpFolderOf(QFileInfo(program).absolutePath()), help);
    const QStringList pages = FilesBelow(QStringLiteral(LVX_SOURCE_DIR "/help"));
    EXPECT_TRUE(pages.contains(QStringLiteral("index.html"))) << pages.join(u' ').toStdString();
    EXPECT_EQ(FilesBelow(help), pages);

    // A copy run by the installed program as cron runs a job.
    const QString source =
        CreateTable(QStringLiteral("INST_SRC"), QStringLiteral("\"ID\" INTEGER, \"NAME\" VARCHAR(20)"));
    const QString target =
        CreateTable(QStringLiteral("INST_DST"), QStringLiteral("\"ID\" INTEGER, \"NAME\" VARCHAR(20)"));
    ExecSql(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 'Zoë'), (2, NULL)").arg(source));
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    const QString session = jobs.File(QStringLiteral("copy.uld"));
    WriteBytes(session, QStringLiteral("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                       "SourceSchema=%1\r\nSourceTable=%2\r\nDestSchema=%1\r\nDestTable=%3\r\n")
                            .arg(config.User, source, target)
                            .toUtf8());
    TestLogonOption(config.SourceDsn)->SaveToIni(session, QStringLiteral("SourceDB"));
    TestLogonOption(config.SourceDsn)->SaveToIni(session, QStringLiteral("TargetDB"));
    const QString log = jobs.File(QStringLiteral("copy.log"));
    const TRun ran =
        Start(program, {QStringLiteral("session=") + session, QStringLiteral("logfile=") + log}, jobs.Path());
    EXPECT_EQ(ran.ExitCode, ExitSuccess) << ReadFileBytes(log).toStdString() << ran.Errors.toStdString();
    EXPECT_EQ(FirstColumn(QStringLiteral("SELECT \"NAME\" FROM \"%1\" ORDER BY \"ID\"").arg(target)),
              (QStringList{QStringLiteral("Zoë"), QString()}));
}

} // namespace
