/*
 * Checks the convert wizard through its real window, buttons and controllers, with small pages and
 * in-memory tables in place of real sources and targets. The fixture publishes a factory and a
 * session manager through global pointers, and wizards built by NewConvertWizard take their parts
 * from that factory, so the pointers must be set before a wizard is made. Some tests drive a whole
 * wizard by page order and button clicks. Others bind one page to one controller, or use a page
 * alone with callbacks in the wizard's place, and follow values between controls and options.
 * Message boxes and modal windows go through the fixture's dialogs object, where replies are
 * queued before the call that needs them.
 */
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/USessionManager.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/pages/UConvertDlg.h"
#include "conversion/wizard/pages/UItemMapDlg.h"
#include "conversion/wizard/pages/USummaryDlg.h"
#include "conversion/wizard/pages/UWizardImage.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "conversion/wizard/run/UConvertMiscController.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "conversion/wizard/run/UConvertRowsSelectController.h"
#include "conversion/wizard/run/UConvertSessionExecuteController.h"
#include "conversion/wizard/run/UConvertSessionFormMapper.h"
#include "conversion/wizard/wizards/UConvertSessionViewConfiguration.h"
#include "conversion/wizard/wizards/UConvertUIPackage.h"
#include "conversion/wizard/wizards/UConvertWizard.h"
#include "conversion/wizard/wizards/UHeavyCache.h"
#include "conversion/wizard/wizards/UHeavyCacheStore.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"

#include "TestUtil.h"
#include "WizardTestKit.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// A source or target page of the test parts; the target page also has the
// field map's controls.
class TTestPage : public TWizardDlg {
public:
    // The object name is built from the kind, so "SourceSet" gives "SourceSetPage"; the page lists
    // expected by the tests rely on this.
    explicit TTestPage(const QString& kind)
    {
        setObjectName(kind + QStringLiteral("Page"));
        // Only the exact kind "Dest" gets the grid and its two buttons; a "DestSet" page has none
        // of them.
        if (kind == u"Dest") {
            Named(new QTableView, "grdFields");
            Named(new QPushButton, "btnSelectAll");
            Named(new QPushButton, "btnSelectNone");
        }
        AddNavigationButtons();
    }
};

// The test parts with pages of their own and no field map.
class TPagedFactory : public TTestWizardFactory {
    LVX_CLASS(TPagedFactory)
public:
    // Summary and convert pages come from the base factory, so tests meet the real ones there. For
    // other requests the item type is ignored and the page is named after dlgType alone.
    std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& itemType, const QString& dlgType) override
    {
        if (dlgType == u"Summary" || dlgType == u"Convert")
            return TTestWizardFactory::NewWizardDlg(itemType, dlgType);
        return std::make_unique<TTestPage>(dlgType);
    }
    // With the null controller the plain target page is enough for a wizard to be built; the form
    // mapper test expects this class by name in its list.
    std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions&) override
    {
        return std::make_unique<TNullFieldMapController>();
    }
};

// Counts releases. The cache store is handed the address of a local object, so a test that adds
// one must remove it before the object goes out of scope.
class TCountingCache : public THeavyCache {
    LVX_CLASS(TCountingCache)
public:
    int Releases = 0;
    void Release() override { ++Releases; }
};

class ConvertWizardGuiTest : public ::testing::Test {
protected:
    // The factory is initialized before it is published. The call log outlives a single test, so
    // it is emptied here; otherwise a count of its entries would include those of earlier tests.
    ConvertWizardGuiTest()
    {
        factory.Initialize();
        SessionObjectFactory = &factory;
        AppSessionManager = &manager;
        Calls().clear();
    }
    // A destructor body runs before the members are destroyed, so the globals are cleared while
    // the factory and the manager still exist and never point at dead objects.
    ~ConvertWizardGuiTest() override
    {
        SessionObjectFactory = nullptr;
        AppSessionManager = nullptr;
    }
    // The caller owns the wizard. As a local of the test body it is gone before the fixture clears
    // the global pointers.
    std::unique_ptr<TConvertWizard> Wizard(const char* convertType)
    {
        return NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(convertType)));
    }
    static QStringList PageNames(const TConvertWizard& wizard)
    {
        QStringList names;
        for (const auto& page : wizard.Pages)
            names << page->objectName();
        return names;
    }
    // The search covers all descendants and needs both the type and the object name to match. It
    // gives null otherwise, and callers use the result directly, so a renamed control must be
    // renamed in the tests too.
    template <class T>
    static T* Control(TWizardDlg* page, const char* name)
    {
        return page->findChild<T*>(QString::fromLatin1(name));
    }

    TPagedFactory factory;
    TSessionManager manager;
    TestDialogs dialogs;
};

TEST_F(ConvertWizardGuiTest, EachConvertTypeGetsItsPagesStepsAndParts)
{
    // Pages and steps run in parallel: entry i of steps is the title of page i. Only the
    // set-to-set type has a fifth entry, the item map between target and summary.
    const struct {
        const char* type;
        QStringList pages;
        QStringList steps;
        const char* configuration;
        const char* viewCaption;
    } cases[] = {
        {"TableToTable",
         {"SourcePage", "DestPage", "PreviewSummaryDlg", "OutputDlg"},
         {"Source", "Target", "Summary", "Convert"},
         "TXTo1ConvertSessionViewConfiguration",
         "View"},
        {"TableSetToTable",
         {"SourceSetPage", "DestPage", "PreviewSummaryDlg", "OutputAllDlg"},
         {"Open Source", "Target", "Summary", "Convert"},
         "TXTo1ConvertSessionViewConfiguration",
         "View"},
        {"TableSetToTableSet",
         {"SourceSetPage", "DestSetPage", "ItemMapDlg", "SimpleSummaryDlg", "OutputAllDlg"},
         {"Open Source", "Target", "Map", "Summary", "Convert"},
         "TConvertSessionViewConfiguration",
         "View Last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto wizard = Wizard(c.type);
        EXPECT_EQ(PageNames(*wizard), c.pages);
        // Every page's step image lists all the steps and marks the page's own index, so a page
        // added to or moved in the wizard shifts the expected index of those after it.
        for (int i = 0; i < int(wizard->Pages.size()); ++i) {
            TWizardDlg* page = wizard->Pages[i];
            EXPECT_EQ(page->windowTitle(), c.steps[i]);
            EXPECT_EQ(page->wimg1->ItemIndex(), i);
            EXPECT_EQ(int(page->wimg1->Items().size()), int(c.steps.size()));
        }
        EXPECT_EQ(wizard->ViewConfiguration->ClassName(), QString::fromLatin1(c.configuration));
        EXPECT_EQ(Control<QPushButton>(wizard->ConvertPage, "btnView")->text(), QString::fromLatin1(c.viewCaption));
        // The first page is the window's; a source page hides its Back.
        EXPECT_EQ(wizard->Window->windowTitle(), c.steps[0]);
        // isHidden reports an explicit hide even though the window was never shown; isVisible
        // would be false for every button here. The "SourceSetPage" of the two set types keeps its
        // Back.
        EXPECT_EQ(Control<QPushButton>(wizard->Pages[0], "btnBack")->isHidden(), c.pages[0] == u"SourcePage");
    }
    // Three wizards were built in the loop, yet the call log may hold just one entry containing
    // this text.
    EXPECT_EQ(wizard_test::Calls().filter(QStringLiteral("SetUpColumns")).size(), 1);
}

TEST_F(ConvertWizardGuiTest, TheFormMapperWalksTheAreasInTheirOrder)
{
    auto wizard = Wizard("TableToTable");
    QStringList order;
    for (TDataConvertController* controller : wizard->ViewConfiguration->FormMapper->Controllers)
        order << controller->ClassName();
    // The list is compared as a whole, so both a missing controller and a changed order fail. The
    // null controllers hold their places in it too.
    EXPECT_EQ(order, (QStringList{"T1ItemSourceSetController", "T1ItemDestSetController", "TNullItemMapController",
                                  "TConvertRowsSelectController", "TConvertSessionExecuteController",
                                  "TConvertMiscController", "TNullFieldMapController", "TGridPreviewController"}));
    // Every package took its page's controls.
    auto& package = dynamic_cast<TXTo1UIPackage&>(*wizard->UIPackage);
    // window() gives the top-level ancestor, so this shows that the combo box found by the package
    // sits on a page inside the wizard's window.
    EXPECT_EQ(package.RowsSelectUIPackage->cbbConvertRows->window(), wizard->Window.get());
    EXPECT_NE(package.ConvertExecuteUIPackage->OutputUIPackage->memOutput, nullptr);

    auto set = Wizard("TableSetToTableSet");
    // A cast to a reference throws when the type differs, so the cast itself checks which package
    // the set wizard was given.
    auto& execute = dynamic_cast<TNItemConvertExecuteUIPackage&>(*set->UIPackage->ConvertExecuteUIPackage);
    EXPECT_FALSE(execute.GridBatchOutputBound);
    // The pointers are compared, not the contents: the batch output grid must use the very column
    // configuration owned by the item map package.
    EXPECT_EQ(execute.GridBatchOutputUIPackage->ColumnConfig, set->UIPackage->ItemMapUIPackage->ColumnConfig.get());
    EXPECT_EQ(set->UIPackage->ItemMapUIPackage->ColumnConfig->DestItemColumn, 2);
}

TEST_F(ConvertWizardGuiTest, NextInTheSimilarTablesWizardWorksOnTheFirstChosenTable)
{
    for (const char* type : {"TableSetToTable", "TableSetToTableSet"}) {
        SCOPED_TRACE(type);
        auto wizard = Wizard(type);
        auto& source = dynamic_cast<TTestSourceOptions&>(*wizard->Session->SourceOptions());
        source.AddTable(QStringLiteral("A"), {"ID"}, {});
        source.AddTable(QStringLiteral("B"), {"ID"}, {});
        auto& set = dynamic_cast<TNItemSourceSetOptions&>(wizard->Session->SourceSet());
        // The choice is put straight into the options, in the opposite order to the tables, so
        // that "first chosen" (B) and "first added" (A) can be told apart.
        dynamic_cast<TTestChoiceOptions&>(*set.ChoiceOptions).Chosen = TStringList({"B", "A"});
        Control<QPushButton>(wizard->Pages[0], "btnNext")->click();
        EXPECT_EQ(wizard->Window->CurrentPage(), wizard->DestPage);
        // With one target table the source moves to B, the first chosen. The set-to-set wizard
        // reaches the same target page but its source still reports A.
        EXPECT_EQ(source.GetItemName(), QString::fromLatin1(std::string(type) == "TableSetToTable" ? "B" : "A"));
    }
}

TEST_F(ConvertWizardGuiTest, BackKeepsThePagesAndClosingAnyPageClosesTheWizardOnce)
{
    TCountingCache cache;
    THeavyCacheStore::Add(&cache);
    for (const char* closer : {"btnCancel", "close box", "Escape"}) {
        SCOPED_TRACE(closer);
        // The cache is registered once for all three passes, so its count starts again for each
        // wizard.
        cache.Releases = 0;
        auto wizard = Wizard("TableSetToTableSet");
        int closes = 0;
        // Each page's close handler is wrapped to count the call and then pass it on. The original
        // is copied into the lambda because the assignment replaces it in the page; without the
        // forwarding the wizard's own closing would not run.
        for (const auto& page : wizard->Pages) {
            auto handler = page->OnClose;
            page->OnClose = [&closes, handler](TWizardDlg* sender, TCloseAction& action) {
                ++closes;
                handler(sender, action);
            };
        }
        // Execute does not return until the modal window is finished, so the user's part is queued
        // beforehand as a handler. Its return value stands for the result of the modal call.
        dialogs.Modals.push_back([&](QDialog& window) {
            // Shown explicitly, so that the later check that the window is no longer visible
            // proves that it was closed.
            wizard->Window->show();
            Control<QPushButton>(wizard->Pages[0], "btnNext")->click();
            Control<QPushButton>(wizard->Pages[1], "btnNext")->click();
            EXPECT_EQ(wizard->Window->CurrentPage(), wizard->Pages[2]);
            Control<QPushButton>(wizard->Pages[2], "btnBack")->click();
            EXPECT_EQ(wizard->Window->CurrentPage(), wizard->Pages[1]);
            // A sender the wizard does not know is passed over.
            TTestPage stranger(QStringLiteral("Other"));
            wizard->PageBack(&stranger);
            EXPECT_EQ(wizard->Window->CurrentPage(), wizard->Pages[1]);
            // The three ways enter at different points: the page's button, the window's close
            // event, and reject, which QDialog calls for the Escape key.
            if (std::string(closer) == "btnCancel")
                Control<QPushButton>(wizard->Pages[1], "btnCancel")->click();
            else if (std::string(closer) == "close box")
                window.close();
            else
                window.reject();
            EXPECT_FALSE(window.isVisible());
            return window.result();
        });
        EXPECT_EQ(wizard->Execute(), int(QDialog::Rejected));
        // The set-to-set wizard has five pages, so one request from a single page must produce
        // five close calls, while the caches are released just once.
        EXPECT_EQ(closes, int(wizard->Pages.size()));
        EXPECT_EQ(cache.Releases, 1);
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    }
    THeavyCacheStore::Remove(&cache);
}

TEST_F(ConvertWizardGuiTest, TheHeavyCachesAreReleasedEachTimeInOrder)
{
    THeavyCacheStore::ReleaseAll(); // none: nothing happens
    TCountingCache first;
    TCountingCache second;
    THeavyCacheStore::Add(&first);
    THeavyCacheStore::Add(&second);
    // Releasing does not unregister: after two rounds each cache has been released twice and still
    // has to be removed.
    THeavyCacheStore::ReleaseAll();
    THeavyCacheStore::ReleaseAll();
    EXPECT_EQ(first.Releases, 2);
    EXPECT_EQ(second.Releases, 2);
    THeavyCacheStore::Remove(&first);
    THeavyCacheStore::Remove(&second);
    // The store is shared by the whole process, so this also needs every earlier test to have
    // removed its own caches.
    EXPECT_TRUE(THeavyCacheStore::Caches().empty());
}

TEST_F(ConvertWizardGuiTest, TheConvertPageIsIdleOrRunningAndACloseDuringTheRunWaitsForTheUser)
{
    // The page runs without a wizard; the three callbacks below take the wizard's place and only
    // count, with closing always permitted.
    TOutputDlg page;
    int stops = 0;
    int asked = 0;
    int closes = 0;
    page.OnStop = [&](TWizardDlg*) { ++stops; };
    page.OnCanClose = [&](TWizardDlg*, bool& canClose) {
        ++asked;
        canClose = true;
    };
    page.OnClose = [&](TWizardDlg*, TCloseAction&) { ++closes; };
    // Names come out in the order of this list, not in the order of enabling, so the expected
    // lists must keep it: Back, Stop, Close, Save, View.
    auto enabled = [&page] {
        QStringList names;
        for (QPushButton* button : {page.btnBack, page.btnStop, page.btnClose, page.btnSaveConfig, page.btnView})
            if (button->isEnabled())
                names << button->objectName();
        return names;
    };
    const QString note = QStringLiteral("The wizard closes when the run ends; Stop ends the run now.");
    const QString question = QStringLiteral("The run has ended; its counts are in the output. Close the wizard now?");
    // View is missing before the first run and appears in the list once a run has ended.
    EXPECT_EQ(enabled(), (QStringList{"btnBack", "btnClose", "btnSaveConfig"}));
    page.EnterRunningState();
    EXPECT_EQ(enabled(), QStringList{"btnStop"});

    // Stop is heard once, and then Close may be asked for.
    page.btnStop->click();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(page.memOutput->toPlainText().isEmpty()); // the run prints "Stopped"
    EXPECT_EQ(enabled(), QStringList{"btnClose"});
    // Three requests follow during the run: the button, the close box and Escape. None reaches a
    // callback, and the note is printed for the first of them only.
    page.btnClose->click();
    EXPECT_FALSE(page.ClosePage());
    page.EscapePage();
    // Neither count can be negative, so a sum of 0 proves that both are 0.
    EXPECT_EQ(asked + closes, 0);
    EXPECT_EQ(page.memOutput->toPlainText(), note); // said once
    // Leaving the running state only restores the buttons; the postponed close is carried out by
    // the separate ProceedWithDeferredClose call.
    page.LeaveRunningState();
    EXPECT_EQ(enabled(), (QStringList{"btnBack", "btnClose", "btnSaveConfig", "btnView"}));
    dialogs.Answers = {mrYes};
    page.ProceedWithDeferredClose();
    EXPECT_EQ(dialogs.Messages, QStringList{question});
    EXPECT_EQ(asked, 1); // then the Close button's question
    EXPECT_EQ(closes, 1);
    // The request was used up by the first call, so a second one neither asks nor closes again.
    page.ProceedWithDeferredClose();
    EXPECT_EQ(closes, 1);

    // The close box asks nothing of its own, then or later; No keeps the page.
    for (const TModalResult answer : {mrNo, mrYes}) {
        // The No pass leaves closes at 1 and the Yes pass brings it to 2. The count of OnCanClose
        // calls stays at 1, since a close box request skips that question.
        dialogs.Messages.clear();
        dialogs.Answers = {answer};
        page.EnterRunningState();
        EXPECT_FALSE(page.ClosePage());
        page.LeaveRunningState();
        page.ProceedWithDeferredClose();
        EXPECT_EQ(dialogs.Messages, QStringList{question});
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closes, 2);

    // Idle, Escape is Close; the close box is not.
    page.EscapePage();
    // Escape goes through OnCanClose as the button does, raising both counts; the ClosePage call
    // after it raises only closes, from 3 to 4.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closes, 3);
    page.ClosePage();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closes, 4);
}

TEST_F(ConvertWizardGuiTest, TheRowsSelectionStoresAndShowsAllOrAPart)
{
    TSimpleSummaryDlg page;
    // isVisible is false for every child of a window that is not shown, so the visibility checks
    // need this call.
    page.show();
    TConvertRowsSelectUIPackage package;
    package.InitByForm(&page);
    TConvertRowsSelectOptions options;
    TConvertRowsSelectController controller;
    controller.SetModel(&options);
    controller.SetUIPackage(&package);
    int changes = 0;
    controller.OnChange = [&](QObject*) { ++changes; };
    auto rangeShown = [&] {
        return page.edtConvertRows->isVisible() && page.edtSkipRows->isVisible() && page.lblSkipRows->isVisible();
    };
    EXPECT_EQ(page.cbbConvertRows->currentText(), QStringLiteral("All"));
    // Written out with "or" instead of negating rangeShown, which would also be satisfied if only
    // one of the three controls were hidden.
    EXPECT_FALSE(page.edtConvertRows->isVisible() || page.edtSkipRows->isVisible() || page.lblSkipRows->isVisible());

    // Setting the index from code does not emit textActivated, which Qt keeps for choices by the
    // user, so the signal is sent by hand.
    page.cbbConvertRows->setCurrentIndex(1);
    emit page.cbbConvertRows->textActivated(QStringLiteral("Part"));
    EXPECT_TRUE(rangeShown());
    page.edtConvertRows->setValue(5);
    page.edtSkipRows->setValue(3);
    // One choice and two new numbers make three changes, and the options already hold them without
    // a call to SaveSessionOptions.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(options.LoadRowsType, QStringLiteral("Part"));
    EXPECT_EQ(options.LoadRows, 5);
    EXPECT_EQ(options.SkipRows, 3);

    // "All" stores no row count, the rows to skip still.
    page.cbbConvertRows->setCurrentIndex(0);
    // The index was changed silently this time, so the options are stored explicitly. The count
    // box was last set to 5, yet LoadRows becomes 0.
    controller.SaveSessionOptions();
    EXPECT_EQ(options.LoadRowsType, QStringLiteral("All"));
    EXPECT_EQ(options.LoadRows, 0);
    EXPECT_EQ(options.SkipRows, 3);

    const struct {
        const char* stored;
        const char* shown;
        bool range;
    } loads[] = {{"PART", "Part", true}, {"All", "All", true}, {"Most", "All", true}};
    for (const auto& load : loads) {
        // The stored type is matched without regard to case, so "PART" shows "Part", and an
        // unknown word such as "Most" falls back to "All". Both numbers are loaded in each case,
        // even while their boxes are hidden.
        options.LoadRowsType = QString::fromLatin1(load.stored);
        options.LoadRows = 7;
        options.SkipRows = 2;
        controller.LoadSessionOptions();
        EXPECT_EQ(page.cbbConvertRows->currentText(), QString::fromLatin1(load.shown)) << load.stored;
        EXPECT_EQ(rangeShown(), load.range) << load.stored;
        EXPECT_EQ(page.edtConvertRows->value(), 7);
        EXPECT_EQ(page.edtSkipRows->value(), 2);
    }
}

TEST_F(ConvertWizardGuiTest, TheLogFileIsTodaysUntilChosenAndAnUnwritableOneIsRefusedWithoutMakingAFile)
{
    TestDir dir;
    TSimpleSummaryDlg page;
    TConvertMiscUIPackage package;
    package.InitByForm(&page);
    TConvertMiscOptions options;
    TConvertMiscController controller;
    controller.SetModel(&options);
    controller.SetUIPackage(&package);
    const QString today = GetAppDataDir(QStringLiteral("Lantrovex")) +
                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    EXPECT_EQ(page.edtLogFile->FileName(), today);
    // Showing the default name must not create the file.
    EXPECT_FALSE(QFileInfo::exists(today));
    EXPECT_TRUE(page.edtLogFile->Edit()->isReadOnly());
    EXPECT_EQ(page.edtErrorsToAllow->value(), 0);

    options.ErrorsToAllow = 50;
    // The folder "missing" does not exist, so no file can be created at this path.
    options.LogFile = dir.File(QStringLiteral("missing/run.log"));
    controller.LoadSessionOptions();
    // ASSERT stops the test here when the message is absent, because the next lines index the
    // list.
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // Only the start and the end of the message are compared; the reason between them is left
    // open.
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Can not create log file \"") + options.LogFile +
                                               QStringLiteral("\": ")));
    EXPECT_TRUE(dialogs.Messages[0].endsWith(QStringLiteral(", please select another file.")));
    // A refused name leaves the box empty and does not bring back today's file, while the other
    // option, 50 errors, is still loaded.
    EXPECT_EQ(page.edtLogFile->FileName(), QString());
    EXPECT_EQ(page.edtErrorsToAllow->value(), 50);

    options.LogFile = dir.File(QStringLiteral("run.log"));
    controller.LoadSessionOptions();
    // The count is still the one message from before, so the writable path was accepted silently,
    // and checking it left no file behind.
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(options.LogFile));
    page.edtErrorsToAllow->setValue(9);
    controller.SaveSessionOptions();
    EXPECT_EQ(options.ErrorsToAllow, 9);
    EXPECT_EQ(options.LogFile, dir.File(QStringLiteral("run.log")));
}

TEST_F(ConvertWizardGuiTest, TheFactoryBuildsTheWizardPartsOfEachKind)
{
    const struct {
        const char* type;
        const char* package;
        const char* execute;
        const char* controller;
        const char* summary;
        const char* convert;
    } cases[] = {
        {"TableToTable", "TXTo1UIPackage", "TConvertExecuteUIPackage", "TConvertSessionExecuteController",
         "PreviewSummaryDlg", "OutputDlg"},
        {"TableSetToTable", "TXTo1UIPackage", "TNItemConvertExecuteUIPackage", "TNItemConvertSessionExecuteController",
         "PreviewSummaryDlg", "OutputAllDlg"},
        {"TableSetToTableSet", "TBatchConvertUIPackage", "TNItemConvertExecuteUIPackage",
         "TNItemConvertSessionExecuteController", "SimpleSummaryDlg", "OutputAllDlg"},
    };
    for (const auto& c : cases) {
        const auto options = TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(c.type));
        EXPECT_EQ(factory.NewUIPackage(*options)->ClassName(), QString::fromLatin1(c.package));
        EXPECT_EQ(factory.NewExecuteUIPackage(*options)->ClassName(), QString::fromLatin1(c.execute));
        EXPECT_EQ(factory.NewExcuteController(*options)->ClassName(), QString::fromLatin1(c.controller));
        // The summary page follows the target type and the convert page the source type.
        // TableSetToTable therefore gets the preview summary of a single table but the output page
        // for many items.
        EXPECT_EQ(factory.NewWizardDlg(options->DestType, QStringLiteral("Summary"))->objectName(),
                  QString::fromLatin1(c.summary));
        EXPECT_EQ(factory.NewWizardDlg(options->SourceType, QStringLiteral("Convert"))->objectName(),
                  QString::fromLatin1(c.convert));
    }
    // This type can be described by the options, but neither an execute controller nor a wizard
    // exists for it, so both requests must fail with a message naming it.
    const auto none = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableToTableSet"));
    EXPECT_EQ(ErrorOf([&] { factory.NewExcuteController(*none); }),
              QStringLiteral("TConvertSessionObjectFactory.NewExcuteController Error ConvertTypeOptions: ") +
                  none->AsText());
    // A clone is passed on because NewConvertWizard takes ownership of its options, while the
    // expected text still needs the original.
    EXPECT_EQ(ErrorOf([&] { NewConvertWizard(none->CloneWithDefaults()); }),
              QStringLiteral("No wizard for ") + none->AsText());
}

} // namespace
