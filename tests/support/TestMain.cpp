// The main of every test program: each run gets its own home, settings and
// data folders, so tests never touch the user's files and never see each
// other's.
#include "core/ui/UExceptionHookApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lantrovex-test-XXXXXX"));
    home.setAutoRemove(qEnvironmentVariableIsEmpty("LVX_KEEP_TEST_HOME"));
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_DOCUMENTS_DIR", root + "/Documents");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));

    std::unique_ptr<QCoreApplication> app;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        app = std::make_unique<TExceptionHookApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
