/*
 * Finds the query page's controls by name; the outer package passes the form on to the query
 * package it owns. The view tests both optional buttons for null before it connects them.
 */
#include "app/source/UQuerySourceUIPackage.h"

#include <QPushButton>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

void TSourceQueryUIPackage::InitByForm(QWidget* form)
{
    edtSql = FindControl<QsciScintilla>(form, QStringLiteral("edtSql"));
    btnGetFields = FindOptionalControl<QPushButton>(form, QStringLiteral("btnGetFields"));
    btnRun = FindOptionalControl<QToolButton>(form, QStringLiteral("btnRun"));
}

TQuerySourceUIPackage::TQuerySourceUIPackage() : QueryPackage(std::make_unique<TSourceQueryUIPackage>()) {}

TQuerySourceUIPackage::~TQuerySourceUIPackage() = default;

void TQuerySourceUIPackage::InitByForm(QWidget* form)
{
    QueryPackage->InitByForm(form);
}
