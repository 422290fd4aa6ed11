/*
 * Checks which hint, if any, follows from a database error message. The solution object is first
 * filled with the message, the program's architecture, and the architecture and version of the
 * installed Access; Decide then reports whether a hint applies and leaves its keyword and text in
 * the same object. Since Decide takes no arguments, all inputs must be set before it is called.
 */
#include "TestUtil.h"
#include "core/app/UOfficeVersionSolution.h"

#include <gtest/gtest.h>

namespace {

const QString Engine = QStringLiteral("office_engine");
const QString Arch = QStringLiteral("arch");

TEST(OfficeVersionSolution, TheHintFollowsTheBuildTheAccessArchitectureAndItsVersion)
{
    // Naming a database file is not enough for a hint: "orders.MDB is locked" gives none. Among
    // the versions, v11.0.1 counts as old and v16.0.4266 does not.
    const struct {
        const char* message;
        const char* build;
        const char* accessArch;
        const char* accessVersion;
        // Empty means no hint, so this one column gives the expected result of Decide as well as
        // the keyword.
        QString keyword;
    } cases[] = {
        // No driver error: never a hint.
        {"Table ORDERS not found", "x64", "x86", "", QString()},
        {"orders.MDB is locked", "x64", "x86", "", QString()},
        // 64-bit build, .mdb or ODBC alias: the other build when Access is missing or 32-bit.
        {"Cannot open orders.mdb", "x64", "x86", "", Arch},
        {"Cannot create ODBC alias", "x64", "x86", "v16.0.4266 build 1001", Arch},
        {"Cannot open orders.mdb", "x64", "x64", "v16.0.4266 build 1001", QString()},
        // 64-bit build, .accdb: the engine for an old or a 32-bit Access.
        {"Cannot open orders.accdb", "x64", "x86", "v16.0.4266 build 1001", Engine},
        {"Cannot open orders.accdb", "x64", "x64", "v16.0.4266 build 1001", QString()},
        {"Cannot open orders.accdb", "x64", "x64", "v11.0.1 build 5", Engine},
        {"Cannot open orders.accdb", "x64", "x64", "", Engine},
        // 32-bit build: only .accdb; an old 32-bit Access or any 64-bit one.
        {"Cannot open orders.mdb", "x86", "x86", "", QString()},
        {"Cannot open orders.accdb", "x86", "x86", "v11.0.1 build 5", Engine},
        {"Cannot open orders.accdb", "x86", "x86", "v16.0.4266 build 1001", QString()},
        {"Cannot open orders.accdb", "x86", "x64", "v16.0.4266 build 1001", Engine},
    };
    for (const auto& c : cases) {
        // A new object for each row, so that no keyword or hint carries over from the row before.
        TOfficeVersionSolution solution;
        solution.Message = QString::fromLatin1(c.message);
        solution.BuildArch = QString::fromLatin1(c.build);
        solution.AccessArch = QString::fromLatin1(c.accessArch);
        solution.AccessVersion = QString::fromLatin1(c.accessVersion);
        const std::string row = std::string(c.message) + " / " + c.build + " / " + c.accessArch + " " + c.accessVersion;
        EXPECT_EQ(solution.Decide(), !c.keyword.isEmpty()) << row;
        EXPECT_EQ(solution.Keyword, c.keyword) << row;
    }
}

TEST(OfficeVersionSolution, TheArchitectureHintNamesTheOtherBuild)
{
    TOfficeVersionSolution solution;
    solution.Message = QStringLiteral("Cannot open orders.mdb");
    solution.BuildArch = QStringLiteral("x64");
    // The Access fields are left unset, which counts as Access missing and is enough for an .mdb
    // file in a 64-bit build.
    ASSERT_TRUE(solution.Decide());
    EXPECT_EQ(solution.Hint, QStringLiteral("Please reinstall Lantrovex x86 version. "));
}

} // namespace
