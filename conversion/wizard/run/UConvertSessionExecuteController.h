#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <memory>

class TBatchOutputer;
class TConvertSession;
class TConvertSessionExecutor;
class TNItemConvertExecuteUIPackage;
class TProgressConvertOutputer;

// Runs the wizard's session from the convert page: the executor prints to
// the page's memo and progress through the outputer, and lets the window
// process its events after every record so that Stop is heard. It has no
// view and no option model: the view configuration gives it the session.
class TConvertSessionExecuteController : public TDataConvertController {
    LVX_CLASS(TConvertSessionExecuteController)
public:
    // The outputer becomes the executor's.
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    // Not owned.
    TConvertSession* Session = nullptr;
    const std::unique_ptr<TConvertSessionExecutor> Executor;
    const std::unique_ptr<TProgressConvertOutputer> Outputer;

    void SetSession(TConvertSession* session);
    // The package must be a TConvertExecuteUIPackage: its output controls
    // go to the outputer.
    void InitUI(TPartUIPackage* package) override;
    // Nothing runs when a side's connection fails its check. Otherwise the
    // session's log file is the outputer's, "Converting..." its first line,
    // and the executor runs the whole session: its result.
    virtual bool Run();
    // While a run is going: the executor stops it (and prints "Stopped"),
    // and the application's title reads "LantrovexConvert Stop" until the
    // run has returned. Nothing at any other time, nor a second time in a run.
    void Stop();
    bool IsRunning() const { return m_running; }

    // Each side that has a database factory checks its connection, the
    // target only when the source passed.
    static bool CheckConnections();

private:
    bool m_running = false;
    // Stop was heard in this run; the title to give back at its end.
    bool m_stopped = false;
    QString m_title;
};

// The run of a set: each item's result also goes to a batch outputer, on
// the item grid when the convert page has one, else on the set progress.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
    LVX_CLASS(TNItemConvertSessionExecuteController)
public:
    TNItemConvertSessionExecuteController();
    ~TNItemConvertSessionExecuteController() override;

    // Not owned.
    TNItemConvertExecuteUIPackage* ExecutePackage = nullptr;
    std::unique_ptr<TBatchOutputer> BatchOutputer;

    // The package must be a TNItemConvertExecuteUIPackage.
    void InitUI(TPartUIPackage* package) override;
};
