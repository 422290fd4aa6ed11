#pragma once

#include "core/URttiUtil.h"
#include "database/db2/UDB2DBDictionary.h"
#include "database/db2/UDB2DBHelper.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "platform/cli/DB2UniProvider.h"

// The DB2 classes the logon and the dictionary make by name, registered as
// the program does at start-up (registering twice changes nothing). The
// logon form is left out: only the window mode has one.
inline void RegisterDB2DatabaseClasses()
{
    TRttiUtil::GetType<TDB2UniProvider>(QStringLiteral("DB2UniProvider.TDB2UniProvider"));
    TRttiUtil::GetType<TDB2DBLogonOption>();
    TRttiUtil::GetType<TDB2DBHelper>();
    TRttiUtil::GetType<TDB2DBDictionary>();
}
