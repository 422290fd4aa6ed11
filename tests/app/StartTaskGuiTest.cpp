/*
 * Tests for the start dialog, the About box, the version label and the update check, run without
 * the real main window. A recording window receives the dialog's requests as text lines, and the
 * tests compare those lines. Modal dialogs are answered by handlers queued in the fixture's
 * TestDialogs, so a handler has to be queued before the call that opens its dialog. The "do not
 * show" choice lives both in the registry and in a static of TAppSettings, and the fixture resets
 * both after each test.
 */
#include "TestDialogs.h"
#include "TestUtil.h"
#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "app/startup/UAboutBoxDialog.h"
#include "app/startup/UAppSettings.h"
#include "app/startup/UDialogFactory.h"
#include "app/startup/UStartTaskActions.h"
#include "app/startup/UStartTaskDlg.h"
#include "app/startup/UVersionLabel.h"
#include "core/settings/URegistryUtil.h"
#include "core/ui/UHyperLink.h"
#include "platform/settings/MruList.h"
#include "platform/settings/Registry.h"

#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the main window: records what the start dialog asks of it
// and, as the main window does, offers the start dialog each time it is shown.
class TestMainWindow : public QWidget, public IStartTaskActions {
public:
    // One line per request in call order, such as "choose QueryToTable" or "open TableToTable
    // /jobs/R&D copy.uld".
    QStringList calls;
    // Declared after calls, so the log is built first and outlives the factory that reports into
    // it.
    TDialogFactory dialogs{*this, this};

    void StartWizard(const QString& type) override { calls << QStringLiteral("wizard ") + type; }
    void ChooseSession(const QString& type) override { calls << QStringLiteral("choose ") + type; }
    void OpenSession(const QString& type, const QString& file) override
    {
        calls << QStringLiteral("open ") + type + u' ' + file;
    }

protected:
    // Runs at every show; the limit to one opening has to come from ShowStartTaskOnce, not from
    // here.
    void showEvent(QShowEvent*) override { dialogs.ShowStartTaskOnce(); }
};

class StartTaskTest : public ::testing::Test {
protected:
    std::unique_ptr<TBrennmoxSessionObjectFactory> factory =
        TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
    TestDialogs dialogs;
    TestMainWindow window;

    // The members are built before this body runs, so the window is constructed while the global
    // is not yet set to this factory.
    StartTaskTest() { SessionObjectFactory = factory.get(); }
    ~StartTaskTest() override
    {
        // The body runs before the members are destroyed, so the global never points at a deleted
        // factory.
        SessionObjectFactory = nullptr;
        Registry::DeleteValue(ProductRegistryKey(), QStringLiteral("NotShowLaunch"));
        // The static outlives the fixture, so deleting the stored value alone would leave a
        // turned-off dialog to the next test.
        TAppSettings::ShowLaunch = true;
    }

    static std::optional<QString> NotShowLaunch()
    {
        return Registry::ReadString(ProductRegistryKey(), QStringLiteral("NotShowLaunch"));
    }

    // EXPECT is used because the ASSERT macros only work in functions returning void; the streamed
    // name tells which control was missing.
    template <class T>
    static T* Find(QDialog& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

TEST_F(StartTaskTest, TheStartDialogOpensAtTheFirstShowUnlessTurnedOffAndSelectTaskAlwaysOpensIt)
{
    TAppSettings::Load();
    EXPECT_TRUE(TAppSettings::ShowLaunch);
    // An optional without a value equals no QString, so this passes only if a value, an empty one,
    // is stored after Load.
    EXPECT_EQ(NotShowLaunch(), QString());

    // Starts as true so that the later EXPECT_FALSE also fails if the handler never ran.
    bool checkedAtOpen = true;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto* box = Find<QCheckBox>(dialog, "chkNotShow");
        checkedAtOpen = box->isChecked();
        box->click();
        EXPECT_EQ(NotShowLaunch(), QStringLiteral("-1")); // at once, the dialog still open
        // Rejected is also the result of a dialog not yet finished, so ticking the box must not
        // have accepted it.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        return QDialog::Rejected;
    });
    // The second show sends another show event, yet only one title may be recorded.
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{QStringLiteral("Start a task - Lantrovex")});
    EXPECT_FALSE(checkedAtOpen);

    // The next run.
    TAppSettings::Load();
    EXPECT_FALSE(TAppSettings::ShowLaunch);
    TestMainWindow next;
    next.show();
    EXPECT_EQ(dialogs.ModalTitles.size(), 1);
    dialogs.Modals.push_back([&](QDialog& dialog) {
        checkedAtOpen = Find<QCheckBox>(dialog, "chkNotShow")->isChecked();
        return QDialog::Rejected;
    });
    // Asked for directly, the dialog opens although ShowLaunch is false. checkedAtOpen was false
    // until now, so true can only come from this handler.
    next.dialogs.ShowStartTask();
    EXPECT_EQ(dialogs.ModalTitles.size(), 2);
    EXPECT_TRUE(checkedAtOpen);
}

TEST_F(StartTaskTest, EveryLinkImageAndButtonHandsItsKindToTheMainWindowAndCloses)
{
    // Each of the four kinds has a link and an image for its wizard, and a link, an image and a
    // button for its sessions: 4 x 2 + 4 x 3 = 20 cases.
    const struct {
        const char* control;
        const char* call;
    } cases[] = {
        {"lblWizardTable", "wizard TableToTable"},
        {"Image7", "wizard TableToTable"},
        {"lblWizardQuery", "wizard QueryToTable"},
        {"Image8", "wizard QueryToTable"},
        {"lblWizardAllTables", "wizard TableSetToTableSet"},
        {"Image9", "wizard TableSetToTableSet"},
        {"lblWizardSimilar", "wizard TableSetToTable"},
        {"Image5", "wizard TableSetToTable"},
        {"lblSessionTable", "choose TableToTable"},
        {"Image1", "choose TableToTable"},
        {"btnTableSessions", "choose TableToTable"},
        {"lblSessionQuery", "choose QueryToTable"},
        {"Image2", "choose QueryToTable"},
        {"btnQuerySessions", "choose QueryToTable"},
        {"lblSessionAll", "choose TableSetToTableSet"},
        {"Image3", "choose TableSetToTableSet"},
        {"btnAllSessions", "choose TableSetToTableSet"},
        {"lblSessionSimilar", "choose TableSetToTable"},
        {"Image4", "choose TableSetToTable"},
        {"JvArrowButton1", "choose TableSetToTable"},
    };
    for (const auto& c : cases) {
        window.calls.clear();
        // A new dialog for each case, since an accepted one would keep its result and hide a
        // control that does not close it.
        TStartTaskDlg dialog(window);
        // The lookup goes by type as well as name, so a control that is no THyperLink gives null
        // here and is clicked as a tool button.
        if (auto* link = dialog.findChild<THyperLink*>(QString::fromLatin1(c.control)))
            emit link->Clicked();
        else
            Find<QToolButton>(dialog, c.control)->click();
        EXPECT_EQ(window.calls, QStringList{QString::fromLatin1(c.call)}) << c.control;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.control;
    }
}

TEST_F(StartTaskTest, TheFocusMovesThroughTheWizardsTheSessionsAndThenTheBottomRow)
{
    TStartTaskDlg dialog(window);
    QStringList order;
    QWidget* first = Find<QWidget>(dialog, "lblWizardTable");
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends back at the first widget. The limit of 20 names
    // stops it if the ring does not lead back there.
    do {
        // Unnamed widgets that take the focus are passed over, as the expected order could not
        // name them.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first && order.size() < 20);
    EXPECT_EQ(order, (QStringList{"lblWizardTable", "lblWizardQuery", "lblWizardAllTables", "lblWizardSimilar",
                                  "lblSessionTable", "btnTableSessions", "lblSessionQuery", "btnQuerySessions",
                                  "lblSessionAll", "btnAllSessions", "lblSessionSimilar", "JvArrowButton1",
                                  "chkNotShow", "btnClose"}));
}

TEST_F(StartTaskTest, ARecentSessionOpensThroughTheMainWindowAndAKindWithoutAnyHasAnEmptyMenu)
{
    // Filled before the dialog is built, because the menus are read without being opened.
    TMruList tables(ProductRegistryKey() + QStringLiteral("\\TableSessions"));
    tables.AddString(QStringLiteral("/jobs/orders.uld"));
    tables.AddString(QStringLiteral("/jobs/R&D copy.uld"));
    TStartTaskDlg dialog(window);
    QMenu* menu = Find<QMenu>(dialog, "pmTableSessions");
    ASSERT_EQ(menu->actions().size(), 2);
    // The last one added comes first. The ampersand is doubled because a single one in an action's
    // text marks a shortcut key; the path handed on below has just one.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("/jobs/R&&D copy.uld"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("/jobs/orders.uld"));
    for (const char* empty : {"pmQuerySessions", "pmAllSessions", "pmSimilarSessions"})
        EXPECT_TRUE(Find<QMenu>(dialog, empty)->actions().isEmpty()) << empty;

    menu->actions()[0]->trigger();
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("open TableToTable /jobs/R&D copy.uld")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StartTaskTest, TheAboutBoxNamesTheBuildAndTheRunningVersion)
{
    QStringList texts;
    dialogs.Modals.push_back([&](QDialog& box) {
        for (const char* name : {"ProductName", "VersionLabel1", "HyperType", "Copyright"})
            texts << Find<QLabel>(box, name)->text();
        // isHidden tells that the link itself was hidden, whereas isVisible would also be false
        // under a parent not shown.
        EXPECT_TRUE(Find<QLabel>(box, "HyperLink1")->isHidden());
        return TestDialogs::Click(QStringLiteral("OKButton"))(box);
    });
    window.dialogs.ShowAboutBox();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{QStringLiteral("About")});
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Lantrovex (x64)"),
                                  QStringLiteral("Version 1.0 (Release 0 Build 261217)"), QString(), QString()}));

    // With no file named, each of the four places in the mask shows x.
    TVersionLabel nothingNamed;
    EXPECT_EQ(nothingNamed.text(), QStringLiteral("Version x.x (Release x Build x)"));
    nothingNamed.SetMask(QStringLiteral("%s.%s.%s.%s"));
    EXPECT_EQ(nothingNamed.text(), QStringLiteral("x.x.x.x"));
    // Naming a file fills the mask set before with the same four numbers the About box shows: 1,
    // 0, 0 and 261217.
    nothingNamed.SetFileName(QStringLiteral("/usr/bin/other"));
    EXPECT_EQ(nothingNamed.text(), QStringLiteral("1.0.0.261217"));
}

TEST_F(StartTaskTest, TheAboutLinkOpensAHomepageOrASupportMailAndOtherwiseNothing)
{
    QList<QUrl> opened;
    // The opener holds a reference to the local list, so the previous one must be put back before
    // the test returns.
    const THyperLink::TUrlOpener previous = THyperLink::SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const struct {
        const char* hyperType;
        const char* url;
        // Null means that the click must open nothing, as for a link without a kind.
        const char* opened;
    } cases[] = {
        {"Homepage:", "https://example.com/lantrovex/", "https://example.com/lantrovex/"},
        {"Support:", "support@example.com", "mailto:support@example.com"},
        {"", "https://example.com/lantrovex/", nullptr},
    };
    for (const auto& c : cases) {
        opened.clear();
        TAboutBoxDialog about;
        about.HyperType = QString::fromLatin1(c.hyperType);
        about.URL = QString::fromLatin1(c.url);
        dialogs.Modals.push_back([](QDialog& box) {
            emit Find<THyperLink>(box, "HyperLink1")->Clicked();
            return QDialog::Accepted;
        });
        about.Execute();
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{QUrl(QString::fromLatin1(c.opened))} : QList<QUrl>()) << c.hyperType;
    }
    THyperLink::SetUrlOpener(previous);
}

TEST_F(StartTaskTest, CheckUpdateRunsTheCheckTheUserAskedFor)
{
    window.dialogs.CheckUpdate();
    // ASSERT, as the next line reads the first message.
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(
        QStringLiteral("Cannot check for updates: The address of the version service is not set")));
}

} // namespace
