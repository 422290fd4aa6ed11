#pragma once

#include <QString>

// Whether the window mode can open its windows. Qt ends the process with
// an abort when its platform plugin finds no display; asked first, before
// the application object exists, the program can say why and how to run
// without one.
//
// The window mode opens its windows on X (in a Wayland session through its
// X server, which sets DISPLAY) unless QT_QPA_PLATFORM names a platform:
// Qt's X plugin is the one a Debian machine with the build's packages has,
// and a Wayland socket alone (WAYLAND_DISPLAY) would leave Qt without a
// plugin to use.
namespace DisplayCheck {

// True when QT_QPA_PLATFORM chooses the platform (offscreen, vnc,
// wayland, ...): the user's choice, which is not second-guessed.
bool PlatformChosen();
// Empty when a display can be used: a platform chosen by QT_QPA_PLATFORM,
// or an X display that accepts a connection. Otherwise what is missing,
// e.g. "DISPLAY is not set".
QString Problem();

} // namespace DisplayCheck
