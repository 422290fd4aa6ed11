/*
 * Builds the dialog from a field grid above a row of four buttons and turns the way it is closed
 * into a yes or no. The OK and Cancel handlers put the answer in Result before they close the
 * window. Execute clears Result, runs the dialog through the shared dialog service and returns
 * Result, so what ShowModal itself reports is not used.
 */
#include "app/fieldmap/UMapFieldsDlg.h"

#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "core/dialogs/UDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TMapFieldsDlg::TMapFieldsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MapFieldsDlg"));
    setWindowTitle(QStringLiteral("Map Fields"));
    BuildControls();
    resize(520, 420);
}

void TMapFieldsDlg::BuildControls()
{
    grdFields = new QTableView(this);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    SetUpFieldMapGrid(*grdFields, QStringLiteral("Source Field"), QStringLiteral("Destination Field"),
                      QStringLiteral("Date Format"));
    // Columns are addressed by number here and in the resize modes below, so these calls must
    // follow the one that sets up the grid.
    grdFields->setColumnHidden(4, true);
    // The captions whole: the check box as wide as its caption, the names
    // share the room the format leaves.
    QHeaderView* header = grdFields->horizontalHeader();
    // With column 4 hidden, column 3 is the last one visible; a stretched last section would
    // override its width of 150.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    grdFields->setColumnWidth(3, 150);
    // Rows grow with the font: a text height of 16 gives rows of 24 pixels.
    grdFields->verticalHeader()->setDefaultSectionSize(grdFields->fontMetrics().height() + 8);

    auto newButton = [this](const char* name, const char* text) {
        // The dialog is the parent and deletes the button; the QPointer members do not own it.
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    btnSelectAll = newButton("btnSelectAll", "Select All");
    btnSelectNone = newButton("btnSelectNone", "Select None");
    OKBtn = newButton("OKBtn", "OK");
    CancelBtn = newButton("CancelBtn", "Cancel");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        Result = true;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        Result = false;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnSelectNone);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdFields);
    layout->addLayout(buttons);
    setTabOrder(grdFields, btnSelectAll);
    setTabOrder(btnSelectAll, btnSelectNone);
    setTabOrder(btnSelectNone, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

bool TMapFieldsDlg::Execute()
{
    // Closing with Escape or the title bar runs neither button handler, so an OK left from an
    // earlier run must be cleared first.
    Result = false;
    Dialogs().ShowModal(*this);
    return Result;
}
