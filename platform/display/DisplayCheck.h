#pragma once

#include <QString>

// Whether the window mode can open its windows. Qt ends the process with
// an abort when its platform plugin finds no display; asked first, before
// the application object exists, the program can say why and how to run
// without one.
namespace DisplayCheck {

// Empty when a display can be used: a platform chosen by QT_QPA_PLATFORM
// (offscreen, vnc, ...), a Wayland session, or an X display that accepts a
// connection. Otherwise what is missing, e.g. "DISPLAY is not set".
QString Problem();

} // namespace DisplayCheck
