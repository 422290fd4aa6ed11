#include "app/product/ULantrovex.h"

#include "app/startup/UAppSettings.h"
#include "conversion/wizard/wizards/UHeavyCacheStore.h"
#include "core/dialogs/UCmdLineDialogs.h"
#include "core/log/UDebugHelper.h"
#include "core/log/ULog.h"
#include "core/log/UStdErrLogAppender.h"
#include "core/ui/UExceptionHookApplication.h"
#include "core/ui/UScreenDialogs.h"
#include "database/db2/UDB2Classes.h"
#include "database/dialect/UDBImportSettings.h"
#include "database/dialect/UDBReadSettings.h"
#include "platform/display/DisplayCheck.h"
#include "platform/process/HomeFolder.h"

#include <QCoreApplication>
#include <algorithm>
#include <clocale>
#include <langinfo.h>
#include <memory>
#include <vector>

TApp* TLantrovex::Instance()
{
    if (!AppInstance) {
        auto app = std::make_unique<TLantrovex>();
        app->Initialize();
        Own(std::move(app));
    }
    return AppInstance;
}

namespace {

// The program's own modules that work at start-up, in their order; they
// stop in the reverse order, so that the debug log is detached before the
// logger registry frees its loggers.
class TProgramModules {
public:
    TProgramModules()
    {
        TLog::GetGlobalLogger();
        TDebugHelper::Initialize();
        TDBImportSettings::Initialize();
        TDBReadSettings::Initialize();
        THeavyCacheStore::Initialize();
        TAppSettings::Load();
        RegisterDB2Classes();
    }
    ~TProgramModules()
    {
        THeavyCacheStore::Finalize();
        TDBImportSettings::Finalize();
        TDebugHelper::Finalize();
        TLog::Finalize();
    }
    TProgramModules(const TProgramModules&) = delete;
    TProgramModules& operator=(const TProgramModules&) = delete;
};

// Qt warns on standard error when the locale's character set is not UTF-8
// (cron starts programs without LANG) and switches to UTF-8 itself; making
// that switch first keeps an unattended run silent.
void UseUtf8CharacterSet()
{
    std::setlocale(LC_ALL, "");
    if (QByteArray(nl_langinfo(CODESET)) == "UTF-8")
        return;
    qputenv(qEnvironmentVariableIsSet("LC_ALL") ? "LC_ALL" : "LC_CTYPE", "C.UTF-8");
    std::setlocale(LC_ALL, "");
}

// Before the window framework starts: without a display it would end the
// process with an abort and a hint to reinstall.
bool CanShowWindows()
{
    const QString problem = DisplayCheck::Problem();
    if (problem.isEmpty())
        return true;
    TStdErrLogAppender::WriteLine(QStringLiteral("Lantrovex cannot open its windows: ") + problem + u'.');
    TStdErrLogAppender::WriteLine(QStringLiteral("Started with arguments it runs without a display, for example: "
                                                 "lantrovex session=/jobs/copy.uld logfile=/jobs/copy.log"));
    return false;
}

// Before anything asks for a path: every per-user file is found from HOME.
bool HasHomeFolder()
{
    const QString problem = HomeFolder::Ensure();
    if (!problem.isEmpty())
        TStdErrLogAppender::WriteLine(problem);
    return problem.isEmpty();
}

// The window application's arguments: the program's, and "-platform xcb"
// unless QT_QPA_PLATFORM chose the platform, so that the display the
// check found is the one Qt opens (Qt picks Wayland by itself in some
// sessions, and aborts where its plugin is missing). Lives as long as the
// application, which keeps the count by reference.
class TWindowArguments {
public:
    TWindowArguments(int argc, char** argv)
    {
        for (int i = 0; i < argc; ++i)
            m_texts.emplace_back(argv[i]);
        if (!DisplayCheck::PlatformChosen())
            m_texts.insert(m_texts.begin() + std::min(argc, 1), {QByteArray("-platform"), QByteArray("xcb")});
        for (QByteArray& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        m_count = static_cast<int>(m_texts.size());
    }
    int& Count() { return m_count; }
    char** Values() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_pointers;
    int m_count = 0;
};

int ReportStartupFailure(const std::exception& e)
{
    // The abort of a failed construction follows its report.
    if (!dynamic_cast<const EAbort*>(&e))
        Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
    return ExitFailure;
}

} // namespace

int LantrovexMain(int argc, char** argv)
{
    UseUtf8CharacterSet();
    if (!HasHomeFolder())
        return ExitFailure;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SetProcessArguments(arguments);

    std::unique_ptr<TWindowArguments> windowArguments;
    std::unique_ptr<QCoreApplication> application;
    if (TApp::IsCommandLine()) {
        application = std::make_unique<QCoreApplication>(argc, argv);
        SetDialogs(std::make_unique<TCmdLineDialogs>());
    } else {
        if (!CanShowWindows())
            return ExitFailure;
        windowArguments = std::make_unique<TWindowArguments>(argc, argv);
        application = std::make_unique<TExceptionHookApplication>(windowArguments->Count(), windowArguments->Values());
        SetDialogs(std::make_unique<TScreenDialogs>());
    }

    const TProgramModules modules;
    try {
        return TLantrovex::Instance()->Run();
    } catch (const std::exception& e) {
        return ReportStartupFailure(e);
    }
}
