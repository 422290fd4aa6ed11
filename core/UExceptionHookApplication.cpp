/*
 * Stops a std::exception from unwinding into Qt's event loop: AppInstance handles it, or the log
 * when there is none, and the event counts as unhandled.
 */
#include "core/UExceptionHookApplication.h"

#include "core/UApp.h"
#include "core/ULog.h"
#include "platform/Exception.h"

bool TExceptionHookApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (AppInstance)
            AppInstance->HandleException(receiver, e);
        else
            LogError(ExceptionMessage(e));
    }
    return false;
}
