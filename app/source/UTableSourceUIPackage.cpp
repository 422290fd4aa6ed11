/*
 * Finds the schema and table controls of a wizard page by their object names and keeps guarded
 * pointers to them. The combined package fills its two parts from the same form and then locks the
 * choice when the set type is not one to one.
 */
#include "app/source/UTableSourceUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

void TSourceSchemaUIPackage::InitByForm(QWidget* form)
{
    lblSourceSchema = FindControl<QLabel>(form, QStringLiteral("lblSourceSchema"));
    cbbSourceSchema = FindControl<QComboBox>(form, QStringLiteral("cbbSourceSchema"));
    chkShowViews = FindControl<QCheckBox>(form, QStringLiteral("chkShowViews"));
}

void TSourceTableUIPackage::InitByForm(QWidget* form)
{
    lblSourceTable = FindControl<QLabel>(form, QStringLiteral("lblSourceTable"));
    cbbSourceTable = FindControl<QComboBox>(form, QStringLiteral("cbbSourceTable"));
    // A page may lack this button, so users of the pointer must allow for null.
    btnShowSourceTableData = FindOptionalControl<QPushButton>(form, QStringLiteral("btnShowSourceTableData"));
}

TTableSourceUIPackage::TTableSourceUIPackage()
    : SchemaPackage(std::make_unique<TSourceSchemaUIPackage>()), TablePackage(std::make_unique<TSourceTableUIPackage>())
{
}

TTableSourceUIPackage::~TTableSourceUIPackage() = default;

void TTableSourceUIPackage::InitByForm(QWidget* form)
{
    SchemaPackage->InitByForm(form);
    TablePackage->InitByForm(form);
    // Follows both lookups, because the controls found by them are used here.
    if (SetType != u"SetType1To1") {
        SchemaPackage->cbbSourceSchema->setEnabled(false);
        TablePackage->cbbSourceTable->setEnabled(false);
        SchemaPackage->chkShowViews->hide();
    }
}
