/*
 * Carries a query between the editor and its options and decides when a change is reported. Show
 * Data raises RowsAsked, which makes the kept read stale, and then reports the change. Leaving the
 * page forward goes through ApplyPendingInput, which reports only text that differs from the
 * options or a query without a finished read. The outer controller hears its child through
 * OnChange.
 */
#include "app/source/UQuerySourceController.h"

#include "app/sides/USourceSqlWindow.h"
#include "app/source/UQuerySourceOptions.h"
#include "app/source/UQuerySourceUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"

#include <QPushButton>
#include <QToolButton>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage& package) : m_editor(package.edtSql)
{
    // Loaded queries have CR LF breaks too. With another mode, a line break deleted and typed
    // again would differ from the options' text and count as a changed query.
    m_editor->setEolMode(QsciScintilla::EolWindows);
    if (!m_editor->lexer())
        m_editor->setLexer(new QsciLexerSQL(m_editor));
    if (package.btnGetFields)
        SetControlEvent(package.btnGetFields, QStringLiteral("OnClick"), [this](QObject* sender) { ShowData(sender); });
    if (package.btnRun)
        SetControlEvent(package.btnRun, QStringLiteral("OnClick"), [this](QObject*) { RunQuery(); });
}

QString TSourceQueryView::GetSql() const
{
    return m_editor->text();
}

void TSourceQueryView::SetSql(const QString& sql)
{
    m_editor->setText(sql);
}

void TSourceQueryView::ShowData(QObject* sender)
{
    // The count must rise before the change goes out: CurrentRead compares it with the count
    // already answered, and an equal one would bring back the old rows.
    if (OnShowData)
        OnShowData();
    DoChange(sender);
}

void TSourceQueryView::RunQuery()
{
    const QString sql = GetSql();
    if (!sql.trimmed().isEmpty())
        OpenSourceSqlWindow(sql);
}

bool TSourceQueryView::Validate()
{
    if (!GetSql().trimmed().isEmpty())
        return true;
    ShowMessage(QStringLiteral("Please input query."));
    m_editor->setFocus();
    return false;
}

void TSourceQueryController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    QueryOptions = TRttiUtil::CheckedCast<TSourceQueryOptions>(model);
}

void TSourceQueryController::InitUI(TPartUIPackage* package)
{
    auto view = std::make_unique<TSourceQueryView>(*TRttiUtil::CheckedCast<TSourceQueryUIPackage>(package));
    view->OnShowData = [this] {
        // The options are looked up at the click, so this handler doesn't depend on SetModel
        // having run first; without a model nothing is counted.
        if (QueryOptions)
            ++QueryOptions->RowsAsked;
    };
    View = std::move(view);
}

TSourceQueryView& TSourceQueryController::QueryView() const
{
    return static_cast<TSourceQueryView&>(*View);
}

void TSourceQueryController::DoLoadSessionOptions()
{
    TSuspendedControlEvents quiet(*View);
    QueryView().SetSql(QueryOptions->Sql);
}

void TSourceQueryController::DoSaveSessionOptions()
{
    QueryOptions->Sql = QueryView().GetSql();
}

void TSourceQueryController::ApplyPendingInput()
{
    // An exact comparison, unlike IsSame, which trims. One added blank at the end is reported as a
    // change, yet the read kept for the trimmed text still serves it.
    if (QueryView().GetSql() != QueryOptions->Sql)
        ViewChanged(nullptr);
}

TQuerySourceController::TQuerySourceController() : QueryController(std::make_unique<TSourceQueryController>())
{
    QueryController->OnChange = [this](QObject* sender) { NotifyChange(sender); };
    SubControllers.push_back(QueryController.get());
}

TQuerySourceController::~TQuerySourceController() = default;

void TQuerySourceController::SetModel(TDataConvertModel* model)
{
    TSourceController::SetModel(model);
    QuerySourceOptions = TRttiUtil::CheckedCast<TQuerySourceOptions>(model);
    // The child works on the options object the source model owns, so the editor and the source's
    // reads share one text.
    QueryController->SetModel(QuerySourceOptions->QueryOptions.get());
}

void TQuerySourceController::ApplyPendingInput()
{
    // The child's typed text has to be taken first, so that HasCurrentRead judges the query as it
    // now stands. If that change already led to a finished read, the test holds and the query
    // isn't run twice.
    TSourceController::ApplyPendingInput();
    if (!QuerySourceOptions->HasCurrentRead())
        NotifyChange(nullptr);
}

void TQuerySourceController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TQuerySourceUIPackage>(UIPackage);
    QueryController->SetUIPackage(package->QueryPackage.get());
}
