/*
 * Catches a std::exception that escapes event delivery, hands it to AppInstance or, without one,
 * to the log, and returns false.
 */
#include "core/ui/UExceptionHookApplication.h"

#include "core/app/UApp.h"
#include "core/log/ULog.h"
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
