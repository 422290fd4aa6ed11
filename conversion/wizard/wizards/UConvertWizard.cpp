/*
 * Runs the conversion wizards from the first page to the finished conversion. Initialize builds
 * window, pages, UI packages, session and view configuration, each step using what came before.
 * Next on a page runs the check stored for it, which validates through the view configuration's
 * controllers, then prepares and shows the following page; on the summary page it starts the
 * conversion instead. The subclasses supply the source and middle pages, the step captions and the
 * checks for their kind of conversion. The functions at the end pick the subclass, for a new
 * conversion or for a session file.
 */
#include "conversion/wizard/wizards/UConvertWizard.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/session/USourceSetChoiceOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UItemMapController.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/pages/UConvertDlg.h"
#include "conversion/wizard/pages/UItemMapDlg.h"
#include "conversion/wizard/pages/UOpenUrlDlg.h"
#include "conversion/wizard/pages/USummaryDlg.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "conversion/wizard/sets/UDestSetController.h"
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"
#include "conversion/wizard/sets/USourceSetController.h"
#include "conversion/wizard/sets/USourceUIPackage.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "conversion/wizard/wizards/UConvertSessionViewConfiguration.h"
#include "conversion/wizard/wizards/UConvertUIPackage.h"
#include "conversion/wizard/wizards/UHeavyCacheStore.h"
#include "core/app/UApp.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/protocols/USessionFileCheck.h"
#include "core/ui/UBackgroundReads.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QFileInfo>

namespace {

const QString CanNotLoadSession = QStringLiteral("Can not load session");

// The factory hands out pages as TWizardDlg, so a page of the wrong class is caught here, while
// the wizard is being built, and the message tells the actual class. The page must not be null,
// because the error text reads its meta object.
template <class T>
T* RequirePage(TWizardDlg* page, const QString& kind)
{
    T* typed = qobject_cast<T*>(page);
    if (!typed)
        throw Exception(QStringLiteral("The ") + kind + QStringLiteral(" page of the wizard is of class ") +
                        QString::fromLatin1(page->metaObject()->className()));
    return typed;
}

} // namespace

// ---------------------------------------------------------------- TConvertWizard

TConvertWizard::TConvertWizard(std::unique_ptr<TConvertTypeOptions> convertTypeOptions)
    : ConvertTypeOptions(convertTypeOptions.get()), m_convertTypeOptions(std::move(convertTypeOptions))
{
}

TConvertWizard::~TConvertWizard()
{
    // Users go before what they use: the view configuration refers to the session and the UI
    // package, and the parts were bound to pages that the window has taken over. The window
    // therefore goes last.
    ViewConfiguration.reset();
    UIPackage.reset();
    Session.reset();
    Steps.Clear();
    Window.reset();
}

// Relies on steps the subclasses supply, so it has to be called on the finished object and not
// from the constructor.
void TConvertWizard::Initialize()
{
    Window = std::make_unique<TWizardWindow>();
    CreatePages();
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    UIPackage = factory.NewUIPackage(*ConvertTypeOptions);
    // The pages must exist by now, because each part takes its controls from one of them. The
    // parts in turn must be bound before the view configuration hands them to the controllers.
    InitUIPackages();
    // The options move into the session here. Moving the unique_ptr leaves the object where it is,
    // so ConvertTypeOptions still points to it as long as the session keeps it.
    Session = factory.NewConvertSession(std::move(m_convertTypeOptions));
    ViewConfiguration = factory.NewViewConfiguration(*Session, *UIPackage);
    if (ConvertTypeOptions->IsManyToMany())
        UIPackage->ConvertExecuteUIPackage->SetViewLastCaption();
    FillSteps();
    // A page's index in Pages is also its step number, so FillSteps has to add one caption per
    // page in page order. For a one-to-one conversion without a Url page that is Source 0, Target
    // 1, Summary 2, Convert 3.
    for (int i = 0; i < int(Pages.size()); ++i)
        Pages[i]->SetSteps(Steps, i);
    ShowPage(Pages.front());
}

// The order of the AddPage calls is the order the user walks through: source pages, destination,
// middle pages, summary, convert. PageNext and PageBack go by these positions alone.
void TConvertWizard::CreatePages()
{
    const TConvertTypeOptions& options = *ConvertTypeOptions;
    CreateSourcePages();
    DestPage =
        AddPage(NewPage(options.DestType, options.IsManyToMany() ? QStringLiteral("DestSet") : QStringLiteral("Dest")),
                [this] { return DestNext(); });
    CreateMiddlePages();
    SummaryPage = RequirePage<TSummaryDlg>(AddPage(NewPage(options.DestType, QStringLiteral("Summary")), {}),
                                           QStringLiteral("Summary"));
    // Replaces the PageNext handler that AddPage has just set, because Next on the summary starts
    // the conversion. The assignment must therefore stay after AddPage.
    SummaryPage->OnNext = [this](TWizardDlg* sender) { SummaryNext(sender); };
    ConvertPage = RequirePage<TConvertDlg>(AddPage(NewPage(options.SourceType, QStringLiteral("Convert")), {}),
                                           QStringLiteral("Convert"));
    // Takes away the handler AddPage has set, since no page follows this one.
    ConvertPage->OnNext = nullptr;
    WireConvertPage();
}

void TConvertWizard::WireConvertPage()
{
    // Reached only when raised: the view configuration comes later.
    ConvertPage->OnStop = [this](TWizardDlg*) { ViewConfiguration->Stop(); };
    ConvertPage->OnSaveConfig = [this](TWizardDlg*) { ViewConfiguration->SaveSessionAs(); };
    ConvertPage->OnCanClose = [this](TWizardDlg*, bool& canClose) { canClose = ViewConfiguration->SaveOnClose(); };
    ConvertPage->OnView = [this](TWizardDlg*) { ViewConfiguration->View(); };
}

std::unique_ptr<TWizardDlg> TConvertWizard::NewPage(const QString& itemType, const QString& kind) const
{
    return GetSessionObjectFactory().NewWizardDlg(itemType, kind);
}

// The window takes ownership of the page. Pages keeps a QPointer, which turns null when the page
// is deleted, and m_checks uses the raw pointer as its key. An empty check means that Next passes
// without a test.
TWizardDlg* TConvertWizard::AddPage(std::unique_ptr<TWizardDlg> page, std::function<bool()> check)
{
    TWizardDlg* added = Window->AddPage(std::move(page));
    Pages.emplace_back(added);
    m_checks[added] = std::move(check);
    added->OnNext = [this](TWizardDlg* sender) { PageNext(sender); };
    added->OnBack = [this](TWizardDlg* sender) { PageBack(sender); };
    added->OnClose = [this](TWizardDlg* sender, TCloseAction& action) { PageClose(sender, action); };
    added->OnStopRead = [](TWizardDlg*) { StopReads(); };
    return added;
}

// Gives -1 for a page that is not in the wizard; PageNext and PageBack then do nothing.
int TConvertWizard::IndexOfPage(const TWizardDlg* page) const
{
    for (int i = 0; i < int(Pages.size()); ++i) {
        if (Pages[i] == page)
            return i;
    }
    return -1;
}

void TConvertWizard::ShowPage(TWizardDlg* page)
{
    Window->SetCurrentPage(page);
}

int TConvertWizard::Execute()
{
    ShowPage(Pages.front());
    return Dialogs().ShowModal(*Window);
}

// A loaded session skips the source and target pages and opens at the summary. T1To1Wizard has its
// own ShowSummary, which opens at the Url page when there is one.
int TConvertWizard::LoadSession(const QString& fileName)
{
    ReadSession(fileName);
    return ShowSummary();
}

void TConvertWizard::ReadSession(const QString& fileName)
{
    LogDebug(QStringLiteral("Load session file: ") + fileName);
    // Checked before the session opens it: opening puts the name first in
    // the recent list, and a file that is none loads as an empty session.
    const QString problem = SessionFileProblem(fileName, Session->Section);
    if (!problem.isEmpty())
        throw Exception(problem);
    try {
        // The session's reads (a query's columns, a table's) run on a worker: the
        // main window stays painted meanwhile.
        const TBackgroundReads::Scope reads;
        ViewConfiguration->LoadSession(fileName);
    } catch (const std::exception& e) {
        const QString cause = FailureCause(e);
        // The controllers have logged theirs; the session's own reading has not.
        if (cause == ExceptionMessage(e))
            LogError(QStringLiteral("Load session file ") + fileName + QStringLiteral(": ") + cause);
        // For a file a.x and the cause "no table" the caller gets "Can not load session file a.x:
        // no table". Only the text goes on; the type of the first exception does not.
        throw Exception(CanNotLoadSession + QStringLiteral(" file ") + fileName + QStringLiteral(": ") + cause);
    }
}

int TConvertWizard::ShowSummary()
{
    SummaryPage->SetSession(*Session);
    ShowPage(SummaryPage);
    return Dialogs().ShowModal(*Window);
}

// Showing the next page is the last step, so a failed check or an error while the page is prepared
// leaves the user where they were. The check comes before InitializePage because it settles what
// the next page takes from the session.
void TConvertWizard::PageNext(TWizardDlg* sender)
{
    const int index = IndexOfPage(sender);
    // Covers an unknown sender, with index -1, and the last page: with five pages, index 4 gives 5
    // >= 5.
    if (index < 0 || index + 1 >= int(Pages.size()))
        return;
    // What the next page needs of the database is read on a worker: the
    // wizard stays painted and refuses input meanwhile. Stopped by the user,
    // the page stays, as after a failed check.
    TBackgroundReads::RunAction([&] {
        // The action captures sender and index by reference, so it has to be finished before
        // PageNext returns.
        const auto check = m_checks.find(sender);
        if (check != m_checks.end() && check->second && !check->second())
            return;
        TWizardDlg* next = Pages[index + 1];
        next->InitializePage(*Session);
        ShowPage(next);
    });
}

void TConvertWizard::StopReads()
{
    // The background action is told to stop before its connections are cancelled.
    TBackgroundReads::Stop();
    // The pages read on either side; an idle side has nothing to end. A
    // stopped connection starts no statement until the stopped action is
    // over; then the next action reads again.
    for (TDBObjectFactory* side : {SourceDBObjectFactory, TargetDBObjectFactory}) {
        // A side without a database factory has no connection to cancel.
        if (!side)
            continue;
        TUniConnection& connection = side->GetConnection();
        connection.CancelRunning();
        // Runs after this function has returned and refers to the connection itself, so the
        // connection must still exist when the scope ends.
        TBackgroundReads::AtScopeEnd([&connection] { connection.AcceptStatements(); });
    }
}

void TConvertWizard::PageBack(TWizardDlg* sender)
{
    const int index = IndexOfPage(sender);
    // Going back neither checks nor saves, and the earlier page is shown as it was left, without
    // InitializePage. Index 0 and -1 stay put.
    if (index > 0)
        ShowPage(Pages[index - 1]);
}

// Closing one page closes the whole wizard. Closing the others can raise OnClose again and lead
// back here, and the Closing flag turns those nested calls away.
void TConvertWizard::PageClose(TWizardDlg* sender, TCloseAction&)
{
    if (Closing)
        return;
    Closing = true;
    for (const QPointer<TWizardDlg>& page : Pages) {
        // The sender is already closing, and a page deleted meanwhile reads as null through its
        // QPointer.
        if (page && page != sender)
            page->ClosePage();
    }
    THeavyCacheStore::ReleaseAll();
    Closing = false;
    Window->Finish();
}

void TConvertWizard::SummaryNext(TWizardDlg*)
{
    // Shown directly instead of through PageNext, so InitializePage is not called for the convert
    // page. It comes first so that the run is watched on that page.
    ShowPage(ConvertPage);
    RunConversion();
}

void TConvertWizard::RunConversion()
{
    // The run works from the session, so what the user last entered in the views has to be written
    // there first.
    ViewConfiguration->SaveViews();
    ConvertPage->EnterRunningState();
    // The failure is held back instead of thrown on, so the page leaves its running state and the
    // steps after the run take place for a failed run too.
    std::exception_ptr failure;
    try {
        ViewConfiguration->Run();
    } catch (...) {
        failure = std::current_exception();
    }
    ConvertPage->LeaveRunningState();
    // The session finishes before the item map. Each step has its own RunGuarded call, so the two
    // do not share one guard.
    TWizardDlg::RunGuarded(ConvertPage, [this] { Session->AfterRun(); });
    TWizardDlg::RunGuarded(ConvertPage, [this] { ViewConfiguration->ItemMapController->AfterConvert(ConvertPage); });
    // Thrown again only now, inside the guard, when the page is out of its running state.
    if (failure)
        TWizardDlg::RunGuarded(ConvertPage, [failure] { std::rethrow_exception(failure); });
    // Has to stay last: the steps above still use the page, the session and the view
    // configuration, which a close could end.
    ConvertPage->ProceedWithDeferredClose();
}

// Serves both wizards with a single destination item. The destination is validated first, and if
// it fails the field map is not validated at all. The field map is saved and its listeners are
// notified only when both pass, so a rejected page changes nothing through this call.
bool TConvertWizard::DestAndFieldMapNext()
{
    auto* configuration = TRttiUtil::CheckedCast<TXTo1ConvertSessionViewConfiguration>(ViewConfiguration.get());
    if (!configuration->DestSetController->Validate() || !configuration->FieldMapController->Validate())
        return false;
    configuration->FieldMapController->SaveSessionOptionsAndNotify();
    return true;
}

// ---------------------------------------------------------------- T1To1Wizard

void T1To1Wizard::CreateSourcePages()
{
    const QString sourceType = ConvertTypeOptions->SourceType;
    // A Url source puts a page in front that fetches the data into a file; the source page then
    // works on that file.
    if (ConvertTypeOptions->SourceStoreType == u"Url") {
        auto urlPage = std::make_unique<TOpenUrlDlg>();
        urlPage->SourceType = sourceType;
        UrlPage = static_cast<TOpenUrlDlg*>(AddPage(std::move(urlPage), [this] { return UrlNext(); }));
        UrlPage->HideBackButton();
    }
    SourcePage = AddPage(NewPage(sourceType, QStringLiteral("Source")), [this] { return SourceNext(); });
    // The Back button is hidden on whichever page comes first, the Url page or this one.
    if (!UrlPage)
        SourcePage->HideBackButton();
}

void T1To1Wizard::FillSteps()
{
    // Must follow the same condition as CreateSourcePages, so that captions and pages stay in
    // step: five with a Url page, four without.
    if (UrlPage) {
        Steps.Add(QStringLiteral("Url=Open Url"));
        Steps.Add(QStringLiteral("Source=Config Source"));
    } else {
        Steps.Add(QStringLiteral("Source=Open Source"));
    }
    Steps.Add(QStringLiteral("Target=Set Target"));
    Steps.Add(QStringLiteral("Summary=Summary"));
    Steps.Add(QStringLiteral("Convert=Convert Data"));
}

// The source controller gets the downloaded file as its source, while the address is kept as a
// parameter of the source options. ShowSummary reads it back from there when a session is loaded.
bool T1To1Wizard::UrlNext()
{
    if (!UrlPage->CheckDownloaded())
        return false;
    ViewConfiguration->SourceSetController->SetSourceName(UrlPage->GetSaveToFile());
    Session->SourceOptions()->SetParam(QStringLiteral("Url"), UrlPage->GetUrl());
    return true;
}

int T1To1Wizard::ShowSummary()
{
    if (!UrlPage)
        return TConvertWizard::ShowSummary();
    const TSourceOptions& source = *Session->SourceOptions();
    // Refills the page with the address and file name from the session, so the user passes through
    // UrlNext and its download check again before reaching the source page.
    UrlPage->SetUrl(source.GetParam(QStringLiteral("Url")));
    UrlPage->SetSaveToFile(source.GetParam(QStringLiteral("DataFile")));
    ShowPage(UrlPage);
    return Dialogs().ShowModal(*Window);
}

void T1To1Wizard::InitUIPackages()
{
    // The destination page carries both the destination area and the field map, and the summary
    // page carries rows selection, miscellaneous and preview. The item map part stays unbound,
    // because this wizard has no page for it.
    auto* package = TRttiUtil::CheckedCast<TXTo1UIPackage>(UIPackage.get());
    package->SourceAreaUIPackage->InitByForm(SourcePage);
    package->DestAreaUIPackage->InitByForm(DestPage);
    package->FieldMapUIPackage->InitByForm(DestPage);
    package->RowsSelectUIPackage->InitByForm(SummaryPage);
    package->MiscUIPackage->InitByForm(SummaryPage);
    package->PreviewUIPackage->InitByForm(SummaryPage);
    package->ConvertExecuteUIPackage->InitByForm(ConvertPage);
}

bool T1To1Wizard::SourceNext()
{
    TSourceSetController& sourceSet = *ViewConfiguration->SourceSetController;
    if (!sourceSet.Validate())
        return false;
    // The target page reads the source's columns: a query typed without
    // Show Data reaches them here.
    sourceSet.ApplyPendingInput();
    return true;
}

bool T1To1Wizard::DestNext()
{
    return DestAndFieldMapNext();
}

// ---------------------------------------------------------------- TNItemWizard

void TNItemWizard::CreateSourcePages()
{
    const QString sourceType = ConvertTypeOptions->SourceType;
    // Decides on the item type within the set, not on the set type itself. FillSteps reads the
    // same flag, so the extra page and its caption appear together.
    HasSourceConfigPage = TConvertSessionObjectFactory::IsFileType(GetItemType(sourceType));
    SourceSetPage = AddPage(NewPage(sourceType, QStringLiteral("SourceSet")), [this] { return SourceSetNext(); });
    if (HasSourceConfigPage)
        SourceConfigPage =
            AddPage(NewPage(sourceType, QStringLiteral("SourceFirst")), [this] { return SourceConfigNext(); });
}

void TNItemWizard::InitSourceSetPackages()
{
    auto* sourceArea = TRttiUtil::CheckedCast<TNItemSourceSetUIPackage>(UIPackage->SourceAreaUIPackage.get());
    sourceArea->ChoicePackage->InitByForm(SourceSetPage);
    // Without a config page, or without a source part in the package, only the choice of items is
    // bound.
    if (SourceConfigPage && sourceArea->SourcePackage)
        sourceArea->SourcePackage->InitByForm(SourceConfigPage);
}

// Writes the chosen items to the session, records in ChoiceChanged whether they differ from the
// earlier ones, and returns the result of validation. TNTo1Wizard reads the flag afterwards to
// decide whether to notify.
bool TNItemWizard::SaveChoiceAndValidate()
{
    auto* sourceSet = TRttiUtil::CheckedCast<TNItemSourceSetController>(ViewConfiguration->SourceSetController);
    TSourceSetChoiceOptions& choice = *sourceSet->NItemSourceSetOptions->ChoiceOptions;
    // Copied before the save overwrites it. The lists are compared in order, so changing a, b to
    // b, a counts as a new choice.
    const QStringList before = choice.GetItems().Items();
    sourceSet->ChoiceController->SaveSessionOptions();
    // The later pages follow a new choice of items. The same choice again
    // (Back, then Next) keeps what the user set on them since, such as the
    // target table.
    ChoiceChanged = choice.GetItems().Items() != before;
    // The notification goes out before Validate, so validation runs when the other controllers
    // have already heard of the new choice.
    if (ChoiceChanged)
        sourceSet->ChoiceController->NotifyChange(nullptr);
    return sourceSet->Validate();
}

bool TNItemWizard::SourceConfigNext()
{
    return ViewConfiguration->SourceSetController->Validate();
}

// ---------------------------------------------------------------- TNTo1Wizard

void TNTo1Wizard::FillSteps()
{
    Steps.Add(QStringLiteral("Open Source=Open Source Set"));
    if (HasSourceConfigPage)
        Steps.Add(QStringLiteral("Source Config=Config Source"));
    Steps.Add(QStringLiteral("Target=Set Target"));
    Steps.Add(QStringLiteral("Summary=Summary"));
    Steps.Add(QStringLiteral("Convert=Convert Data"));
}

void TNTo1Wizard::InitUIPackages()
{
    auto* package = TRttiUtil::CheckedCast<TXTo1UIPackage>(UIPackage.get());
    InitSourceSetPackages();
    package->DestAreaUIPackage->InitByForm(DestPage);
    package->FieldMapUIPackage->InitByForm(DestPage);
    package->MiscUIPackage->InitByForm(SummaryPage);
    package->RowsSelectUIPackage->InitByForm(SummaryPage);
    package->PreviewUIPackage->InitByForm(SummaryPage);
    package->ConvertExecuteUIPackage->InitByForm(ConvertPage);
}

bool TNTo1Wizard::SourceSetNext()
{
    if (!SaveChoiceAndValidate())
        return false;
    // Happens on each Next that passes validation, even with an unchanged choice, so a selection
    // made on a later page goes back to the first item.
    Session->SourceSet().SelectItem(0);
    // The options are saved either way. Listeners are told only of a new choice, because the later
    // pages follow such a notice and would drop what the user has set on them.
    if (ChoiceChanged)
        ViewConfiguration->SourceSetController->SaveSessionOptionsAndNotify();
    else
        ViewConfiguration->SourceSetController->SaveSessionOptions();
    return true;
}

bool TNTo1Wizard::DestNext()
{
    return DestAndFieldMapNext();
}

// ---------------------------------------------------------------- TNToNWizard

void TNToNWizard::CreateMiddlePages()
{
    // This page has one class for all many-to-many conversions, so the factory is not asked for
    // it. CreatePages calls this between the destination and the summary, which fixes its place.
    ItemMapPage = qobject_cast<TItemMapDlg*>(AddPage(std::make_unique<TItemMapDlg>(), [this] { return MapNext(); }));
}

void TNToNWizard::FillSteps()
{
    Steps.Add(QStringLiteral("Open Source=Open Source Set"));
    // Gives six steps with the config page and five without, matching the pages made by
    // CreateSourcePages and CreateMiddlePages.
    if (HasSourceConfigPage)
        Steps.Add(QStringLiteral("Config Source=Config Source Set"));
    Steps.Add(QStringLiteral("Target=Set Target Set"));
    Steps.Add(QStringLiteral("Map=Map Items"));
    Steps.Add(QStringLiteral("Summary=Summary"));
    Steps.Add(QStringLiteral("Convert=Convert Data"));
}

void TNToNWizard::InitUIPackages()
{
    InitSourceSetPackages();
    UIPackage->DestAreaUIPackage->InitByForm(DestPage);
    // Of the three wizards only this one has a page for the item map, so only here is that part
    // bound.
    UIPackage->ItemMapUIPackage->InitByForm(ItemMapPage);
    UIPackage->RowsSelectUIPackage->InitByForm(SummaryPage);
    UIPackage->MiscUIPackage->InitByForm(SummaryPage);
    UIPackage->ConvertExecuteUIPackage->InitByForm(ConvertPage);
}

bool TNToNWizard::SourceSetNext()
{
    // Unlike the many-to-one wizard, this one selects no single item and saves nothing further
    // after the choice.
    return SaveChoiceAndValidate();
}

bool TNToNWizard::DestNext()
{
    // Only the destination set is checked here; the mapping has a page of its own, with MapNext as
    // its check.
    return ViewConfiguration->DestSetController->Validate();
}

bool TNToNWizard::MapNext()
{
    return ViewConfiguration->ItemMapController->Validate();
}

// ---------------------------------------------------------------- entries

std::unique_ptr<TConvertWizard> NewConvertWizard(std::unique_ptr<TConvertTypeOptions> convertTypeOptions)
{
    // The options are moved only inside the branch that is taken, so the later tests and the error
    // text still have a live object. The argument must not be null.
    if (convertTypeOptions->IsOneToOne())
        return TConvertWizard::New<T1To1Wizard>(std::move(convertTypeOptions));
    if (convertTypeOptions->IsManyToOne())
        return TConvertWizard::New<TNTo1Wizard>(std::move(convertTypeOptions));
    if (convertTypeOptions->IsManyToMany())
        return TConvertWizard::New<TNToNWizard>(std::move(convertTypeOptions));
    throw Exception(QStringLiteral("No wizard for ") + convertTypeOptions->AsText());
}

int RunConvertWizard(const QString& convertType)
{
    // The wizard is a temporary that lives to the end of this statement, so it is destroyed only
    // after the modal window has returned its result.
    return NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(convertType))->Execute();
}

int RunSessionWizard(const QString& fileName)
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    // Checked before the file is read for its options, so a wrong file is reported before a wizard
    // is built. The section comes from the extension, as there is no session yet to ask.
    const QString problem = SessionFileProblem(fileName, factory.GetSessionSectionByExt(fileName));
    if (!problem.isEmpty())
        throw Exception(problem);
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromSessionFile(fileName);
    // When the file yields no options, the extension decides the convert type. suffix() takes what
    // follows the last dot, so both a.abc and a.b.abc look up ".abc".
    if (!options)
        options = TConvertTypeOptions::CreateFromConvertType(
            factory.GetConvertTypeByExt(u'.' + QFileInfo(fileName).suffix()));
    return NewConvertWizard(std::move(options))->LoadSession(fileName);
}
