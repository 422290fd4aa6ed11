/*
 * Checks which folder serves as the user's home. Usable makes the choice from two given paths, so
 * its cases need no particular environment. Ensure applies it to this process and changes HOME,
 * which is why the second test saves the variable first and sets it again at the end.
 */
#include "platform/process/HomeFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(HomeFolderTest, HomeCountsUnlessEmptyOrTheRootAndThePasswordDatabasesHomeStandsInForIt)
{
    // A path of slashes alone counts as the root. The folder need not exist: "/srv/no such folder"
    // is kept.
    const struct {
        const char* home;
        const char* passwordDatabaseHome;
        const char* usable;
    } cases[] = {
        {"/home/etl", "/home/other", "/home/etl"},
        {"/srv/no such folder", "/home/etl", "/srv/no such folder"},
        {"", "/home/etl", "/home/etl"},
        {"/", "/home/etl", "/home/etl"},
        {"//", "/home/etl", "/home/etl"},
        {"", "", ""},
        {"", "/", ""},
        {"/", "/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeFolder::Usable(QString::fromUtf8(c.home), QString::fromUtf8(c.passwordDatabaseHome)),
                  QString::fromUtf8(c.usable))
            << "HOME=" << c.home << " password database: " << c.passwordDatabaseHome;
}

// Every path Qt derives from HOME follows it once it is set.
TEST(HomeFolderTest, WithoutHomeTheUsersHomeOfThePasswordDatabaseBecomesHome)
{
    const QByteArray earlier = qgetenv("HOME");
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    // Copied at once, because getpwuid returns static storage that a later call may overwrite.
    const QString expected = QString::fromLocal8Bit(user->pw_dir);
    // The null pointer stands for an unset HOME, which differs from an empty one.
    for (const char* value : {static_cast<const char*>(nullptr), "", "/"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        EXPECT_EQ(HomeFolder::Ensure(), QString());
        EXPECT_EQ(qEnvironmentVariable("HOME"), expected);
        EXPECT_EQ(QDir::homePath(), expected);
    }
    // A home that is set stays as it is.
    qputenv("HOME", "/srv/etl");
    EXPECT_EQ(HomeFolder::Ensure(), QString());
    EXPECT_EQ(qgetenv("HOME"), QByteArray("/srv/etl"));
    qputenv("HOME", earlier);
}

} // namespace
