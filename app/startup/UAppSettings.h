#pragma once

// The application's one setting of its own: whether the start-task dialog
// opens by itself when the main window is first shown. Kept negated as
// NotShowLaunch under the product key ("-1": do not show, "0": show).
class TAppSettings {
public:
    static bool ShowLaunch;

    // At program start: a missing value is created empty and reads as
    // "show".
    static void Load();
    static void Save();
};
