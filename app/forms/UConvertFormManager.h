#pragma once

#include "app/forms/UMDIFormManager.h"

// Adds the modal tool windows of a conversion program: the scheduled
// tasks and the debug log.
class TConvertFormManager : public TMDIFormManager {
    LVX_CLASS(TConvertFormManager)
public:
    using TMDIFormManager::TMDIFormManager;

    // "Task Scheduler", the program's tasks in the user's crontab.
    void ShowTaskList();
    // "Log", the debug log.
    void ShowLog();
};
