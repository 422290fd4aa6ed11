#pragma once

#include "conversion/wizard/sets/USourceController.h"

#include <QPointer>
#include <functional>
#include <memory>

class QsciScintilla;
class TQuerySourceOptions;
class TSourceQueryOptions;
class TSourceQueryUIPackage;

// The query editor of a query source. Typing does not notify: the query
// reaches the model when the page is saved or left forward (Next), or
// through "btnGetFields" (Show Data), which asks for the query's rows as
// they are now and reports a change so the source reads the query's columns
// and first rows. "btnRun" runs the text in a source SQL window. The editor
// keeps CR LF line ends, so a query comes back from a session as typed.
class TSourceQueryView : public TDataConvertView {
    LVX_CLASS(TSourceQueryView)
public:
    explicit TSourceQueryView(TSourceQueryUIPackage& package);

    // Show Data asks for the query's rows as they are now, before its change is reported.
    std::function<void()> OnShowData;

    QString GetSql() const;
    void SetSql(const QString& sql);
    void RunQuery();
    // "Please input query." for an empty (or blank) query.
    bool Validate() override;

private:
    // OnShowData, then the change.
    void ShowData(QObject* sender);

    QPointer<QsciScintilla> m_editor;
};

// Binds the query options to the editor.
class TSourceQueryController : public TDataConvertController {
    LVX_CLASS(TSourceQueryController)
public:
    TSourceQueryOptions* QueryOptions = nullptr;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TSourceQueryUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    // A query typed since it was last taken (by Show Data or an earlier
    // Next) is taken with the change it brings (its columns and rows are
    // read); the same query is not run again.
    void ApplyPendingInput() override;

private:
    TSourceQueryView& QueryView() const;
};

// A query source: the query controller, whose change refreshes the
// source's columns and samples and reaches this controller's listener.
class TQuerySourceController : public TSourceController {
    LVX_CLASS(TQuerySourceController)
public:
    TQuerySourceController();
    ~TQuerySourceController() override;

    const std::unique_ptr<TSourceQueryController> QueryController;
    TQuerySourceOptions* QuerySourceOptions = nullptr;

    // The model must be a TQuerySourceOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TQuerySourceUIPackage.
    void InitUIForSubControllers() override;
    // A changed query is taken (its child's), and one taken whose read did
    // not end (Show Data stopped, or failed) is read now: the target page
    // needs its columns. A query read to its end is not run again.
    void ApplyPendingInput() override;
    // A query's source name stays "Data".
    void SetSourceName(const QString&) override {}
};
