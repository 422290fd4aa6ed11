#pragma once

class QString;
class TDBObjectFactory;
class TSqlForm;

// The SQL windows the pages of the wizards ask for, installed by the
// window mode at start: the source and target pages' windows open as
// top-level SQL windows on their side (until the main window hosts them),
// each freed when it closes; the convert page's View runs one modally.
void InstallSqlWindowOpeners();

// A new top-level SQL window on the side with the text, shown and run;
// it lets events run during long scripts and is freed when closed.
TSqlForm* OpenSqlWindow(TDBObjectFactory* side, const QString& sql);
// A window on the side that runs the text and is shown modally; freed
// when it returns.
int RunSqlWindowModal(TDBObjectFactory* side, const QString& sql);
