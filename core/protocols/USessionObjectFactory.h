#pragma once

#include "core/rtti/UObject.h"

#include <memory>

class TOutputer;
class TSessionExecutor;
class TTaskSession;

// Makes the sessions, executors and outputers of the session types a
// product registers; the caller owns what it returns.
class TSessionObjectFactory : public TObject {
    LVX_CLASS(TSessionObjectFactory)
public:
    // The file's extension is a registered session extension.
    virtual bool IsSessionFile(const QString& fileName) const = 0;
    // A session built for the file and opened from it.
    virtual std::unique_ptr<TTaskSession> NewSession(const QString& fileName) = 0;
    virtual std::unique_ptr<TSessionExecutor> NewSessionExecutor(const QString& fileName) = 0;
    // An outputer that writes every line to the log file.
    virtual std::unique_ptr<TOutputer> NewOutputer(const QString& fileName, const QString& logFile) = 0;
};
