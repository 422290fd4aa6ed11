/*
 * Makes the DB2 classes known to the class registry by asking TRttiUtil::GetType for each of them;
 * the results are dropped, as only the effect of the call is wanted. A new DB2 class that is to be
 * created by name needs a line in one of the two groups.
 */
#include "database/db2/UDB2Classes.h"

#include "core/rtti/URttiUtil.h"
#include "database/db2/UDB2DBDictionary.h"
#include "database/db2/UDB2DBHelper.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/db2/UDB2DateFormatParser.h"
#include "database/db2/UDB2LogonForm.h"
#include "database/db2/UDB2Reader.h"
#include "database/db2/UDB2TableCreator.h"
#include "platform/cli/DB2UniProvider.h"

void RegisterDB2DatabaseClasses()
{
    // The provider alone is given its name explicitly.
    TRttiUtil::GetType<TDB2UniProvider>(QStringLiteral("DB2UniProvider.TDB2UniProvider"));
    TRttiUtil::GetType<TDB2LogonForm>();
    TRttiUtil::GetType<TDB2DBLogonOption>();
    TRttiUtil::GetType<TDB2TableCreator>();
    TRttiUtil::GetType<TDB2DBHelper>();
    TRttiUtil::GetType<TDB2DBDictionary>();
}

void RegisterDB2ConvertClasses()
{
    TRttiUtil::GetType<TDB2Reader>();
    TRttiUtil::GetType<TDB2DateFormatParser>();
}

void RegisterDB2Classes()
{
    RegisterDB2DatabaseClasses();
    RegisterDB2ConvertClasses();
}
