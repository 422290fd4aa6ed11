#include "core/URttiUtil.h"
#include "database/UDBLogon.h"
#include "database/UDBLogonForm.h"
#include "database/UDBLogonOption.h"
#include "database/USSHConnection.h"

#include "database/db2/UDB2Classes.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Stands in for the window mode's DB2 form.
class TTestLogonForm : public TDBLogonForm {
    Q_OBJECT
    LVX_CLASS(TTestLogonForm)
public:
    using TDBLogonForm::TDBLogonForm;
    int changes = 0;

protected:
    void ConnectionChanged() override { ++changes; }
};

class DBLogonGuiTest : public ::testing::Test {
protected:
    DBLogonGuiTest()
    {
        RegisterDB2Classes();
        TRttiUtil::GetType<TTestLogonForm>(QStringLiteral("UDB2LogonForm.TDB2LogonForm"));
    }
};

TEST_F(DBLogonGuiTest, TheFormIsMadeWhenFirstAskedForAndBoundToTheLogon)
{
    TDBLogon logon(QStringLiteral("DB2"));
    TDBLogonForm* form = logon.GetLogonForm();
    ASSERT_NE(form, nullptr);
    auto* testForm = TRttiUtil::CheckedCast<TTestLogonForm>(form);
    EXPECT_EQ(form->FormUseMode(), fumMultiLogon);
    EXPECT_EQ(form->Connection(), &logon.Connection());
    EXPECT_EQ(form->SSHConnection(), &logon.SSHConnection());
    EXPECT_EQ(form->DBLogonOption(), &logon.GetDBLogonOption());
    EXPECT_EQ(form->parent(), nullptr);
    EXPECT_EQ(testForm->changes, 1);

    // The same form again, told of its connection again.
    EXPECT_EQ(logon.GetLogonForm(), form);
    EXPECT_EQ(testForm->changes, 2);
}

TEST_F(DBLogonGuiTest, AFormTakenInByAWindowIsFreedOnce)
{
    // The window goes first: Qt frees the form with it, the logon notices.
    {
        TDBLogon logon(QStringLiteral("DB2"));
        QPointer<TDBLogonForm> form = logon.GetLogonForm();
        {
            QWidget window;
            form->setParent(&window);
        }
        EXPECT_TRUE(form.isNull());
    }
    // The logon goes first: the form leaves the window.
    QWidget window;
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

#include "DBLogonGuiTest.moc"
