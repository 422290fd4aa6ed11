/*
 * Runs the save dialog through a TSessionSaver and, when the user asked for it, hands the saved
 * file to the batch creator. Whether the file exists afterwards decides both the result and the
 * batch step.
 */
#include "conversion/session/USessionManager.h"

#include "conversion/batch/UBatchFileCreator.h"
#include "conversion/session/USessionSaver.h"
#include "core/protocols/UTaskSession.h"
#include "platform/Exception.h"

#include <QFileInfo>

TSessionManager* AppSessionManager = nullptr;

TSessionManager& GetAppSessionManager()
{
    if (!AppSessionManager)
        throw Exception(QStringLiteral("SessionManager not create."));
    return *AppSessionManager;
}

bool TSessionManager::AskSaveChanged(TTaskSession& session)
{
    return TSessionSaver(session).NeedSave();
}

bool TSessionManager::SaveAs(TTaskSession& session)
{
    TSessionSaver saver(session);
    saver.ShowSaveDialog();
    const bool exists = !session.FileName.isEmpty() && QFileInfo::exists(session.FileName);
    // MakeBatch stays false after a cancelled dialog, so an older file starts no batch.
    if (exists && saver.MakeBatch && BatchFileCreator)
        BatchFileCreator->ExecuteForSession(session.FileName);
    return exists;
}
