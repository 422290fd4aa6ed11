#include "platform/display/DisplayCheck.h"

#include <dlfcn.h>

namespace {

// libxcb, loaded only for the question: the program links no X library of
// its own, and Qt's X plugin needs the same library anyway.
QString XDisplayProblem(const QByteArray& display)
{
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return QStringLiteral("the X library libxcb.so.1 is missing");
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    QString problem;
    if (!connect || !hasError || !disconnect) {
        problem = QStringLiteral("the X library libxcb.so.1 is incomplete");
    } else {
        // A failed connection is an object too, freed the same way.
        void* connection = connect(display.constData(), nullptr);
        if (hasError(connection))
            problem = QStringLiteral("the X display \"%1\" does not answer").arg(QString::fromLocal8Bit(display));
        disconnect(connection);
    }
    dlclose(library);
    return problem;
}

} // namespace

bool DisplayCheck::PlatformChosen()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString DisplayCheck::Problem()
{
    if (PlatformChosen())
        return QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    return XDisplayProblem(display);
}
