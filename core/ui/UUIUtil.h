#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// The owner's child object of that name (searched through every level);
// raises "Can not find 'name' in 'owner'" when there is none.
QObject* FindComponentOrRaise(const QObject* owner, const QString& name);
// The same lookup without the error.
QObject* FindComponentByName(const QObject* owner, const QString& name);

// A push button of the owner with its object name, added to the layout.
QPushButton* AddPushButton(QWidget* owner, QBoxLayout* layout, const QString& name, const QString& text);

// The help pages are HTML files ("logon/db2_logon.html") in the folder
// "help" beside the program in a build, or where an installation puts
// them: "../share/lantrovex/help" from the program's folder. Tests point it
// elsewhere.
QString HelpFolder();
void SetHelpFolder(const QString& folder);
// The help folder of a program in that folder: "help" beside it when that
// is a folder, else the installed one when that is, else "help" beside it.
QString HelpFolderOf(const QString& programFolder);
// Opens the page of a topic ("logon/db2_logon.html") in the user's browser;
// a page that is not there, or nothing to open it with, is named in a
// message instead.
void ShowHelpTopic(const QString& topic);

// The font of fixed-pitch editors: "Courier New" where it is installed,
// else the system's fixed-pitch font.
QFont FixedPitchFont();

// Shows the wait cursor for the scope's life.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
