/*
 * Checks how a TDBLogon hands out its logon form and who frees it. The form is made on the first
 * request, and a later request returns the same one with its saved connections read again. It is
 * freed with whichever goes first, the logon or a window that took it in as a child.
 */
#include "core/rtti/URttiUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonForm.h"
#include "database/logon/UDBLogonOption.h"
#include "database/logon/USSHConnection.h"

#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/db2/UDB2LogonForm.h"
#include "platform/settings/Registry.h"

#include <QComboBox>
#include <QLineEdit>

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DBLogonGuiTest : public ::testing::Test {
protected:
    DBLogonGuiTest()
    {
        RegisterDB2Classes();
        // Saved connections outlive a test run, and the first test counts on an empty list
        // followed by exactly one entry.
        Registry::DeleteKey(QStringLiteral("Software\\Quillmar\\DB2List"));
    }
};

TEST_F(DBLogonGuiTest, TheFormIsMadeWhenFirstAskedForAndBoundToTheLogon)
{
    TDBLogon logon(QStringLiteral("DB2"));
    TDBLogonForm* form = logon.GetLogonForm();
    ASSERT_NE(form, nullptr);
    auto* db2Form = TRttiUtil::CheckedCast<TDB2LogonForm>(form);
    EXPECT_EQ(form->FormUseMode(), fumMultiLogon);
    EXPECT_EQ(form->Connection(), &logon.Connection());
    EXPECT_EQ(form->SSHConnection(), &logon.SSHConnection());
    EXPECT_EQ(form->DBLogonOption(), &logon.GetDBLogonOption());
    // Without a Qt parent the form depends on the logon alone to free it, until a window takes it
    // in.
    EXPECT_EQ(form->parent(), nullptr);
    EXPECT_EQ(db2Form->cbbRecentDatabases->count(), 0);

    // The same form again, told of its connection again: it reads the
    // saved connections anew.
    TDB2DBLogonOption saved;
    saved.Username = QStringLiteral("me");
    saved.Database = QStringLiteral("SAMPLE");
    saved.SaveToRegistry(QStringLiteral("me@SAMPLE"));
    EXPECT_EQ(logon.GetLogonForm(), form);
    EXPECT_EQ(db2Form->cbbRecentDatabases->count(), 1);
    EXPECT_EQ(db2Form->edtUsername->text(), QStringLiteral("me"));
}

TEST_F(DBLogonGuiTest, AFormTakenInByAWindowIsFreedOnce)
{
    // The window goes first: Qt frees the form with it, the logon notices.
    {
        TDBLogon logon(QStringLiteral("DB2"));
        // A QPointer turns null when its object is deleted, so the check never touches freed
        // memory.
        QPointer<TDBLogonForm> form = logon.GetLogonForm();
        {
            QWidget window;
            form->setParent(&window);
        }
        EXPECT_TRUE(form.isNull());
    }
    // The logon goes first: the form leaves the window.
    QWidget window;
    // Declared outside the block, as is the window, so that both are still there to be checked
    // once the logon is gone.
    QPointer<TDBLogonForm> form;
    {
        TDBLogon logon(QStringLiteral("DB2"));
        form = logon.GetLogonForm();
        form->setParent(&window);
    }
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(window.children().isEmpty());
}

} // namespace
