#include "app/forms/UTabRenameDlg.h"

#include "core/ui/UUIUtil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTabRenameDlg::TTabRenameDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rename Tab Name"));
    BuildControls();
}

void TTabRenameDlg::BuildControls()
{
    lblCurrentName = new QLabel(this);
    lblCurrentName->setObjectName(QStringLiteral("lblCurrentName"));
    // A name is data: "&" stays a character, never a mnemonic.
    lblCurrentName->setTextFormat(Qt::PlainText);
    // A long caption (a whole select) wraps instead of widening the dialog.
    lblCurrentName->setWordWrap(true);
    lblCurrentName->setMaximumWidth(420);
    edtNewName = new QLineEdit(this);
    edtNewName->setObjectName(QStringLiteral("edtNewName"));
    edtNewName->setMinimumWidth(320);

    auto* rows = new QFormLayout;
    rows->addRow(QStringLiteral("Current Tab name: "), lblCurrentName);
    rows->addRow(QStringLiteral("New Tab name: "), edtNewName);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = AddPushButton(this, buttons, QStringLiteral("OKBtn"), QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = AddPushButton(this, buttons, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"));
    connect(OKBtn, &QPushButton::clicked, this, &TTabRenameDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TTabRenameDlg::CancelBtnClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TTabRenameDlg::OKBtnClick()
{
    Confirmed = true;
    accept();
}

void TTabRenameDlg::CancelBtnClick()
{
    Confirmed = false;
    reject();
}
