#include "conversion/session/UConvertSessionSaveLoadAgent.h"

#include "conversion/session/USessionManager.h"
#include "core/dialogs/UDialogs.h"
#include "core/protocols/UTaskSession.h"
#include "platform/Exception.h"

TConvertSessionSaveLoadAgent::TConvertSessionSaveLoadAgent(TTaskSession& session, IConvertSessionFormMapper& formMapper,
                                                           TSessionManager& sessionManager)
    : Session(&session), FormMapper(&formMapper), SessionManager(&sessionManager)
{
}

bool TConvertSessionSaveLoadAgent::SaveOnClose()
{
    try {
        FormMapper->SaveSessionOptions();
        if (!TSessionManager::AskSaveChanged(*Session))
            return true;
        if (!FormMapper->Validate())
            return false;
    } catch (const std::exception& e) {
        // Nothing was written: the wizard closes as the user asked.
        ShowError(e);
        return true;
    }
    try {
        SessionManager->SaveAs(*Session);
        return true;
    } catch (const std::exception& e) {
        // The session was not written: the wizard stays open so that it is
        // not lost; closing asks again, and "No" closes.
        ShowError(e);
        return false;
    }
}

bool TConvertSessionSaveLoadAgent::SaveSessionAs()
{
    if (!FormMapper->Validate())
        return false;
    FormMapper->SaveSessionOptions();
    return SessionManager->SaveAs(*Session);
}

void TConvertSessionSaveLoadAgent::LoadSession(const QString& fileName)
{
    Session->Open(fileName);
    FormMapper->LoadSessionOptions();
}

void TConvertSessionSaveLoadAgent::ShowError(const std::exception& e)
{
    Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Save Session"), TMsgButtons::Ok, TMsgDlgType::mtError);
}
