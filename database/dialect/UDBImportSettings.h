#pragma once

#include <QString>

// The column type a table creator gives a column that has none, when the
// user sets one in config.ini: [DBImport] DefaultFieldType; empty without
// the file or key (the kind's own default then holds). Read once at
// start-up (Initialize), before the read buffer; never written.
class TDBImportSettings {
public:
    TDBImportSettings() = delete;

    static QString DefaultFieldType;

    static void Initialize();
    // Empties the value again (the end of the process, or a test).
    static void Finalize();
};
