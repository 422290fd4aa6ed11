/*
 * Brings the application object up in two phases and takes it down again around a run. The
 * constructor only claims AppInstance; Initialize then calls the derived class's overrides, fills
 * the process-wide pointers and links the batch-file creator into the session manager. An object
 * handed to Own stays in a function-local static until Run ends and frees it.
 */
#include "conversion/cmdline/UConvertApp.h"

#include "conversion/batch/ULogonBatchFileCreator.h"
#include "conversion/session/USessionManager.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "database/readwrite/UDBReader.h"

namespace {
std::unique_ptr<TConvertApp>& OwnedApp()
{
    static std::unique_ptr<TConvertApp> app;
    return app;
}
} // namespace

TConvertApp::TConvertApp()
{
    // A throw here leaves AppInstance with the first object, as this class's destructor does not
    // run for a half-constructed one.
    if (AppInstance)
        throw EAbort();
    AppInstance = this;
}

TConvertApp::~TConvertApp()
{
    SessionFactory.reset();
    if (AppSessionManager == SessionManager.get())
        AppSessionManager = nullptr;
    // Freed before the batch-file creator, to which it holds a plain pointer.
    SessionManager.reset();
    BatchFileCreator.reset();
    if (AppInstance == this)
        AppInstance = nullptr;
    SessionObjectFactory = nullptr;
}

void TConvertApp::Initialize()
{
    try {
        // The factory comes first because SessionFilters is read from it below; the database
        // objects precede the logon options, which a derived class may take from them.
        CreateSessionObjectFactory();
        CreateDbObjects();
        SessionObjectFactory = SessionFactory.get();
        IsoDateTimeTextEnabled = UseIsoDateTimeText();
        BatchFileCreator = std::make_unique<TLogonBatchFileCreator>();
        BatchFileCreator->SourceLogon = SourceLogonOption();
        BatchFileCreator->TargetLogon = TargetLogonOption();
        BatchFileCreator->SessionFilter = SessionFactory->SessionFilters();
        SessionManager = std::make_unique<TSessionManager>();
        SessionManager->BatchFileCreator = BatchFileCreator.get();
        AppSessionManager = SessionManager.get();
    } catch (const std::exception& e) {
        // Either mode: the installed dialogs decide where the report goes.
        ShowExceptionReport(ExceptionMessage(e));
        throw EAbort();
    }
}

TConvertApp* TConvertApp::GetConvertApp()
{
    if (!AppInstance)
        throw Exception(QStringLiteral("TConvertApp not create."));
    return TRttiUtil::CheckedCast<TConvertApp>(AppInstance);
}

void TConvertApp::Own(std::unique_ptr<TConvertApp> app)
{
    OwnedApp() = std::move(app);
}

int TConvertApp::Run()
{
    // Frees this object when it is the owned one, also when the run raises;
    // nothing of it is used after.
    struct FreeAfterRun {
        TConvertApp* app;
        ~FreeAfterRun()
        {
            if (OwnedApp().get() == app)
                OwnedApp().reset();
        }
    } freeAfterRun{this};
    return TApp::Run();
}
