#pragma once

#include "core/app/UApp.h"

#include <memory>

class TConvertSessionObjectFactory;
class TLogonBatchFileCreator;
class TLogonOption;
class TSessionManager;

// The conversion application: owns the process-wide objects that sessions,
// wizards and the command line need (the session object factory, the
// session manager and the batch-file creator), publishes itself as the
// single application object and frees itself at the end of Run. The
// product's class decides the factory, the database sides and the date
// texts through the virtual operations.
//
// Construction has two phases, so that the product's overrides run:
//
//     auto app = std::make_unique<TLantrovex>();   // refuses a second, publishes AppInstance
//     app->Initialize();                           // factories, batch objects
//     TConvertApp::Own(std::move(app));            // Run frees it
//
// A failing Initialize has shown the exception report and raises EAbort;
// the caller's unique_ptr then destroys the half-built object.
class TConvertApp : public TApp {
    LVX_CLASS(TConvertApp)
public:
    // Raises EAbort when an application object exists already.
    TConvertApp();
    // Frees the session object factory, the session manager and the
    // batch-file creator, and clears AppInstance and SessionObjectFactory;
    // the database objects are freed by TDBConvertApp's destructor, which
    // runs first.
    ~TConvertApp() override;

    std::unique_ptr<TConvertSessionObjectFactory> SessionFactory;
    std::unique_ptr<TSessionManager> SessionManager;
    std::unique_ptr<TLogonBatchFileCreator> BatchFileCreator;

    // The second phase: factories, database objects, published variables,
    // batch-file creator, session manager, in this order.
    void Initialize();

    // AppInstance as a TConvertApp; raises "TConvertApp not create." when
    // there is none and the cast error when it is of another class.
    static TConvertApp* GetConvertApp();
    // Takes the process's application object; Run frees it.
    static void Own(std::unique_ptr<TConvertApp> app);

    // TApp::Run, then frees the application object when it is the owned one.
    int Run() override;

    virtual void CreateDbObjects() = 0;
    virtual void FreeDbObjects() = 0;
    // Creates the product's factory, keeps it as SessionFactory and returns it.
    virtual TConvertSessionObjectFactory* CreateSessionObjectFactory() = 0;
    // Whether database readers give date and time values as ISO texts.
    virtual bool UseIsoDateTimeText() { return false; }
    // A side's logon option; absent for a side without database.
    virtual TLogonOption* SourceLogonOption() = 0;
    virtual TLogonOption* TargetLogonOption() = 0;
};
