/*
 * Checks the registry calls, which keep keys and values in a configuration file, together with the
 * string helpers that work on the same storage. Keys are paths divided by backslashes, and names
 * are found without regard to case.
 */
#include "platform/settings/Registry.h"
#include "core/settings/URegistryUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(Registry, ReadingAMissingValueCreatesItEmpty)
{
    const QString key = QStringLiteral("Software\\Quillmar\\Lantrovex\\Probe");
    EXPECT_FALSE(Registry::ValueExists(key, QStringLiteral("NotShowLaunch")));
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("NotShowLaunch")), QString());
    EXPECT_TRUE(Registry::ValueExists(key, QStringLiteral("notshowlaunch")));
    WriteRegistryString(key, QStringLiteral("NOTSHOWLAUNCH"), QStringLiteral("True"));
    EXPECT_EQ(ReadRegistryString(key, QStringLiteral("NotShowLaunch")), QStringLiteral("True"));
    // Writing under another spelling changed the existing value: there is still one name, in the
    // spelling first used.
    EXPECT_EQ(Registry::ValueNames(key), QStringList{"NotShowLaunch"});

    const QString file = Registry::StorageFileName(key);
    EXPECT_TRUE(file.endsWith(QStringLiteral("Quillmar/Lantrovex.conf")));
    // The mask covers the group and other permission bits, so neither may have any access to the
    // file.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0);
}

TEST(Registry, KeyAndValueNamesMayHoldSeparators)
{
    // Only the backslash divides a key. The slash and the percent sign belong to the names and
    // must come back unchanged.
    const QString key = QStringLiteral("Software\\Quillmar\\DB2List\\db.example.com/prod\\x%y");
    Registry::WriteString(key, QStringLiteral("a/b\\c%d"), QStringLiteral("v"));
    EXPECT_EQ(Registry::ReadString(QStringLiteral("Software\\Quillmar\\DB2List\\DB.EXAMPLE.COM/PROD\\X%Y"),
                                   QStringLiteral("A/B\\C%D")),
              QStringLiteral("v"));
    EXPECT_EQ(Registry::SubKeyNames(QStringLiteral("Software\\Quillmar\\DB2List")), QStringList{"db.example.com/prod"});
    EXPECT_EQ(Registry::SubKeyNames(QStringLiteral("Software\\Quillmar\\DB2List\\db.example.com/prod")),
              QStringList{"x%y"});

    Registry::DeleteValue(key, QStringLiteral("a/b\\c%d"));
    EXPECT_FALSE(Registry::ReadString(key, QStringLiteral("a/b\\c%d")).has_value());
    // Puts a value back so that the key holds something when its parent is deleted; the subkey
    // must go with it.
    Registry::WriteString(key, QStringLiteral("n"), QStringLiteral("1"));
    Registry::DeleteKey(QStringLiteral("Software\\Quillmar\\DB2List\\db.example.com/prod"));
    EXPECT_FALSE(Registry::KeyExists(key));
}

} // namespace
