#pragma once

#include <QString>

// The file settings of one session type, given to every session of that
// type by the session object factory.
struct TSessionFileSetting {
    // Subkey of the type's recent-file list under the product key ("TableSessions").
    QString RecentSubKey;
    // File-dialog filter ("Import From Table Session(*.uld)|*.uld").
    QString Filter;
    // Default extension without the dot ("uld").
    QString DefaultExt;
    // Section every model writes into ("Load"); empty means "Convert".
    QString Section;
};
