#pragma once

#include <QString>

// The path of config.ini, the user's settings of database reading and
// table creation, in the product's application-data folder (not created).
QString ConfigIniFileName();

// The read buffer of database readers (rows a fetch), from config.ini in
// the product's application-data folder: [DBRead] ReadBuffer, and when
// that gives 50, [Unload] ReadBuffer; 50 without the file. Read once at
// start-up (Initialize), before the application object exists. The
// convert object factory passes it on when it lies in 1..65535.
class TDBReadSettings {
public:
    TDBReadSettings() = delete;

    static int ReadBuffer;

    // Reads config.ini into ReadBuffer.
    static void Initialize();
};
