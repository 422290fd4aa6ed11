#pragma once

#include "core/rtti/UObject.h"

class TSessionManager;
class TTaskSession;

// What the save-load agent needs of a wizard's form mapper: copying between
// the controllers' views and the session's models, and the views' check.
class IConvertSessionFormMapper {
public:
    virtual ~IConvertSessionFormMapper() = default;
    // Views to models.
    virtual void SaveSessionOptions() = 0;
    // Models to views.
    virtual void LoadSessionOptions() = 0;
    virtual bool Validate() = 0;
};

// Saves a wizard's session when it closes or on its "Save Session" button,
// and loads a session file into it.
class TConvertSessionSaveLoadAgent : public TObject {
    LVX_CLASS(TConvertSessionSaveLoadAgent)
public:
    // None is owned; each must outlive the agent.
    TConvertSessionSaveLoadAgent(TTaskSession& session, IConvertSessionFormMapper& formMapper,
                                 TSessionManager& sessionManager);

    TTaskSession* Session;
    IConvertSessionFormMapper* FormMapper;
    TSessionManager* SessionManager;

    // True when the wizard may close: the session needs no save, or the
    // user chose (not) to save it, or something before the save failed
    // (shown as an error). False when the pages do not validate, or when
    // writing the session file failed (shown): closing again asks again.
    bool SaveOnClose();
    // The "Save Session" button: false when the pages do not validate,
    // else whether the session's file exists after the save dialog.
    bool SaveSessionAs();
    // Opens the file into the session, then shows it in the views.
    void LoadSession(const QString& fileName);

private:
    static void ShowError(const std::exception& e);
};
