#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "conversion/wizard/sets/USourceUIPackage.h"

#include <QPointer>
#include <memory>

class QPushButton;
class QToolButton;
class QsciScintilla;

// "edtSql" and, where the page has them, "btnGetFields" and "btnRun".
class TSourceQueryUIPackage : public TPartUIPackage {
    LVX_CLASS(TSourceQueryUIPackage)
public:
    QPointer<QsciScintilla> edtSql;
    QPointer<QPushButton> btnGetFields;
    QPointer<QToolButton> btnRun;

    void InitByForm(QWidget* form) override;
};

// The query controls of a query source.
class TQuerySourceUIPackage : public TSourceUIPackage {
    LVX_CLASS(TQuerySourceUIPackage)
public:
    TQuerySourceUIPackage();
    ~TQuerySourceUIPackage() override;

    const std::unique_ptr<TSourceQueryUIPackage> QueryPackage;

    void InitByForm(QWidget* form) override;
};
