#pragma once

#include "conversion/session/USourceReadScope.h"
#include "conversion/wizard/pages/UWizardDlg.h"
#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TConvertDlg;
class TConvertSession;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TItemMapDlg;
class TOpenUrlDlg;
class TSummaryDlg;
class TWizardWindow;

// A copy wizard: the pages of one conversion session in the order they are
// shown, the packages of their controls, the session and the controllers
// binding them (the view configuration). Next on a page runs that page's
// check (it reports its own failures) and moves to the following page,
// which reads the session as it is entered; Back moves to the page before
// without checking; Next on the summary page runs the copy on the convert
// page. Closing any page closes the wizard.
//
// The main window's use (two phases, so the variant's pages are made):
//
//     auto wizard = NewConvertWizard(TConvertTypeOptions::CreateFromConvertType("TableToTable"));
//     wizard->Execute();              // a new job, from the first page
//     wizard->LoadSession(fileName);  // or an opened session file, from the summary page
class TConvertWizard : public TObject {
    LVX_CLASS(TConvertWizard)
public:
    explicit TConvertWizard(std::unique_ptr<TConvertTypeOptions> convertTypeOptions);
    // Frees the controllers before the packages and the session they refer
    // to, then the steps, the window and its pages.
    ~TConvertWizard() override;
    TConvertWizard(const TConvertWizard&) = delete;
    TConvertWizard& operator=(const TConvertWizard&) = delete;

    template <class T>
    static std::unique_ptr<T> New(std::unique_ptr<TConvertTypeOptions> convertTypeOptions)
    {
        auto wizard = std::make_unique<T>(std::move(convertTypeOptions));
        wizard->Initialize();
        return wizard;
    }
    // The second phase: pages, packages, session, controllers, steps.
    void Initialize();

    // The close guard of PageClose.
    bool Closing = false;
    // The session's: it owns them once it exists.
    TConvertTypeOptions* ConvertTypeOptions = nullptr;
    std::unique_ptr<TConvertSession> Session;
    std::unique_ptr<TConvertUIPackage> UIPackage;
    std::unique_ptr<TConvertSessionViewConfiguration> ViewConfiguration;
    // Step name=step text, one per page in page order.
    TStringList Steps;
    // The window owns the pages.
    std::unique_ptr<TWizardWindow> Window;
    QPointer<TWizardDlg> DestPage;
    QPointer<TSummaryDlg> SummaryPage;
    QPointer<TConvertDlg> ConvertPage;
    // In the order they are shown.
    std::vector<QPointer<TWizardDlg>> Pages;

    // Shows the first page in the modal window; its result once the wizard closed.
    int Execute();
    // ReadSession, then the summary page (the earlier pages show the loaded
    // values through Back).
    int LoadSession(const QString& fileName);
    // Reads the session file into the models and the views. A file that is
    // no session (missing, a folder, unreadable, without a session's
    // section) raises the file check's line naming it and why, before the
    // session opens it (so it is not put first in the recent list); one
    // whose session cannot be loaded or shown raises "Can not load session
    // file " + name + ": " + the first failure's message.
    void ReadSession(const QString& fileName);
    // The summary of the session in the modal window.
    virtual int ShowSummary();

    // The page steps, reached from the pages' events.
    void PageNext(TWizardDlg* sender);
    void PageBack(TWizardDlg* sender);
    void PageClose(TWizardDlg* sender, TCloseAction& action);
    void SummaryNext(TWizardDlg* sender);
    void RunConversion();
    // A page's Stop during its read: the read ends (its statement on either
    // side is asked to end) and the action's further reads do not start.
    static void StopReads();

protected:
    // --- The variant's parts.
    virtual void CreateSourcePages() = 0;
    virtual void CreateMiddlePages() {}
    virtual void FillSteps() = 0;
    // Each part of the package takes its controls from its page.
    virtual void InitUIPackages() = 0;
    // The destination page's check.
    virtual bool DestNext() = 0;

    // A page of the factory for the item type and page kind.
    std::unique_ptr<TWizardDlg> NewPage(const QString& itemType, const QString& kind) const;
    // Appends the page to the wizard; Next on it runs the check and, when
    // it passes, moves to the following page.
    TWizardDlg* AddPage(std::unique_ptr<TWizardDlg> page, std::function<bool()> check);
    // The page is shown and the one before hidden.
    void ShowPage(TWizardDlg* page);
    // The checks of a destination page with one item: the destination set,
    // then the field map, whose rows are then saved into the models.
    bool DestAndFieldMapNext();

private:
    void CreatePages();
    void WireConvertPage();
    int IndexOfPage(const TWizardDlg* page) const;

    // Open from before the session is made or opened to the wizard's end:
    // its pages, its run and the session its Close compares with may share
    // a source's read; no session opened later takes one made here.
    TSourceReadScope m_readScope;
    std::unique_ptr<TConvertTypeOptions> m_convertTypeOptions;
    std::map<const TWizardDlg*, std::function<bool()>> m_checks;
};

// One source item into one destination item ("TableToTable", "QueryToTable").
class T1To1Wizard : public TConvertWizard {
    LVX_CLASS(T1To1Wizard)
public:
    using TConvertWizard::TConvertWizard;

    // The first page when the source store type is "Url".
    QPointer<TOpenUrlDlg> UrlPage;
    QPointer<TWizardDlg> SourcePage;

    // With a URL page, the session's address and data file fill it and the
    // wizard starts there, so the file is fetched anew.
    int ShowSummary() override;

protected:
    void CreateSourcePages() override;
    void FillSteps() override;
    void InitUIPackages() override;
    // The file is downloaded; it becomes the source's data file and its
    // address the source's "Url".
    bool UrlNext();
    bool SourceNext();
    bool DestNext() override;
};

// The source-set pages the set wizards share.
class TNItemWizard : public TConvertWizard {
    LVX_CLASS(TNItemWizard)
public:
    using TConvertWizard::TConvertWizard;

    // A file item type has a page configuring its first item.
    bool HasSourceConfigPage = false;
    QPointer<TWizardDlg> SourceSetPage;
    QPointer<TWizardDlg> SourceConfigPage;

protected:
    void CreateSourcePages() override;
    // The source-set choice part from the source-set page, its source part
    // from the configuration page.
    void InitSourceSetPackages();
    // The set choice saved (the later pages told when it changed), then the
    // source set checked.
    bool SaveChoiceAndValidate();
    // Whether the last SaveChoiceAndValidate found another choice of items.
    bool ChoiceChanged = false;
    virtual bool SourceSetNext() = 0;
    bool SourceConfigNext();
};

// A set of source items into one destination item ("TableSetToTable").
class TNTo1Wizard : public TNItemWizard {
    LVX_CLASS(TNTo1Wizard)
public:
    using TNItemWizard::TNItemWizard;

protected:
    void FillSteps() override;
    void InitUIPackages() override;
    // The first chosen item is selected and saved, so the destination page
    // shows its columns.
    bool SourceSetNext() override;
    bool DestNext() override;
};

// A set into a set ("TableSetToTableSet"), with the "Map Items" page.
class TNToNWizard : public TNItemWizard {
    LVX_CLASS(TNToNWizard)
public:
    using TNItemWizard::TNItemWizard;

    QPointer<TItemMapDlg> ItemMapPage;

protected:
    void CreateMiddlePages() override;
    void FillSteps() override;
    void InitUIPackages() override;
    bool SourceSetNext() override;
    bool DestNext() override;
    bool MapNext();
};

// The wizard of the convert type's kind; raises for a type of none.
std::unique_ptr<TConvertWizard> NewConvertWizard(std::unique_ptr<TConvertTypeOptions> convertTypeOptions);
// A new job of the convert type ("TableToTable") from its first page; the
// wizard is freed when it has closed.
int RunConvertWizard(const QString& convertType);
// A session file opened in the wizard of its convert type, from the summary
// page; raises as ReadSession does, before any page shows.
int RunSessionWizard(const QString& fileName);
