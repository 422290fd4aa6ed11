/*
 * Turns a failed Office file access into advice for the user. Solve gathers the architectures and
 * the Access version from the system, then Decide works on the stored fields alone, so it can also
 * be called with fields filled in by hand.
 */
#include "core/app/UOfficeVersionSolution.h"

#include "core/system/USystemUtil.h"
#include "core/text/UStringUtil.h"

namespace {

// "v16.0.4266 build 1001" gives 16; anything else 0.
int MajorVersion(const QString& description)
{
    return TextBetween(description, QStringLiteral("v"), QStringLiteral(".")).toInt();
}

} // namespace

bool TOfficeVersionSolution::Solve(const QString& text)
{
    Message = text;
    OSArch = GetOSArchText();
    BuildArch = GetBuildArchText();
    AccessArch = GetAccessArchText();
    AccessVersion = GetAccessVersionText();
    return Decide();
}

bool TOfficeVersionSolution::Decide()
{
    // Results of an earlier call must not survive when this one finds no advice.
    Hint.clear();
    Keyword.clear();
    const bool driverError = Message.contains(QStringLiteral(".mdb")) || Message.contains(QStringLiteral(".accdb")) ||
                             Message.contains(QStringLiteral("Cannot create ODBC alias"));
    if (!driverError)
        return false;
    const bool accdb = Message.contains(QStringLiteral(".accdb"));
    // Version 12 is Office 2007, the first with *.accdb. "v11.0" gives 11 and counts as old,
    // "v16.0" does not; an unreadable version gives 0 and counts as old.
    const bool oldAccess = AccessVersion.isEmpty() || MajorVersion(AccessVersion) < 12;
    const bool access32 = AccessArch == u"x86";
    bool engine = false;
    bool arch = false;
    if (BuildArch == u"x86") {
        // With 32-bit Access only an old version calls for the engine; with 64-bit Access every
        // version does, and an unknown architecture gives no hint.
        engine = accdb && (access32 ? oldAccess : AccessArch == u"x64");
    } else if (BuildArch == u"x64") {
        // For example, an x64 build with x86 Access "v16.0" gets the engine hint for an *.accdb
        // message, but the architecture hint for an *.mdb one.
        if (accdb)
            engine = oldAccess || access32;
        else
            arch = AccessVersion.isEmpty() || access32;
    }
    if (engine) {
        Hint = QStringLiteral("If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download and "
                              "install Microsoft Access Database Engine.");
        Keyword = QStringLiteral("office_engine");
    } else if (arch) {
        Hint = QStringLiteral("Please reinstall " LVX_PRODUCT_NAME " {ChangeToArch} version. ");
        Hint.replace(QStringLiteral("{ChangeToArch}"),
                     BuildArch == u"x64" ? QStringLiteral("x86") : QStringLiteral("x64"));
        Keyword = QStringLiteral("arch");
    }
    return !Hint.isEmpty();
}
