#include "conversion/wizard/pages/UWizardDlg.h"

#include "conversion/wizard/pages/UWizardImage.h"
#include "core/app/UApp.h"
#include "core/text/UStringList.h"
#include "core/ui/UBackgroundReads.h"
#include "core/ui/UBackgroundRun.h"
#include "core/ui/UElidedLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

void TWizardDlg::RunGuarded(QObject* sender, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ReportException(sender, e);
    }
}

TWizardDlg::TWizardDlg(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Wizard Dlg"));
    resize(624, 442);
    wimg1 = new TWizardImage(this);
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("pnlRight"));
    m_work = new QWidget(right);
    m_work->setObjectName(QStringLiteral("pnlWork"));
    m_workGrid = new QGridLayout(m_work);
    m_workGrid->setContentsMargins(10, 10, 10, 4);
    m_bottom = new QWidget(right);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    m_bottom->setFixedHeight(45);
    m_bottomLayout = new QHBoxLayout(m_bottom);
    m_bottomLayout->setContentsMargins(10, 4, 10, 8);
    // A strip of its own above the page's buttons, shown only while it has
    // something to say: a page with many buttons (the convert page's) leaves
    // no room for the note beside them. Stop at the left, then the note.
    m_reading = new QWidget(right);
    m_reading->setObjectName(QStringLiteral("pnlReading"));
    auto* readingLayout = new QHBoxLayout(m_reading);
    readingLayout->setContentsMargins(10, 4, 10, 0);
    btnStopRead = new QPushButton(QStringLiteral("Stop"), m_reading);
    btnStopRead->setObjectName(QStringLiteral("btnStopRead"));
    btnStopRead->setAutoDefault(false);
    // Off while no read runs, shown or not.
    btnStopRead->setEnabled(false);
    btnStopRead->hide();
    connect(btnStopRead, &QPushButton::clicked, this, &TWizardDlg::StopReadClick);
    readingLayout->addWidget(btnStopRead);
    lblReading = new TElidedLabel(m_reading);
    lblReading->setObjectName(QStringLiteral("lblReading"));
    lblReading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblReading->hide();
    readingLayout->addWidget(lblReading, 1);
    m_reading->hide();
    // The page's buttons sit at the right.
    m_bottomLayout->addStretch();
    m_readingShown = new QTimer(this);
    m_readingShown->setSingleShot(true);
    m_readingShown->setInterval(300);
    connect(m_readingShown, &QTimer::timeout, this, [this] {
        lblReading->setText(QStringLiteral("Reading... Stop ends it."));
        lblReading->show();
        btnStopRead->setEnabled(true);
        btnStopRead->show();
        FitReadingStrip();
    });
    connect(&TWorkerRuns::Instance(), &TWorkerRuns::RunningChanged, this, &TWizardDlg::FollowRead);

    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(m_work, 1);
    rightLayout->addWidget(m_reading);
    rightLayout->addWidget(m_bottom);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wimg1);
    layout->addWidget(right, 1);
}

TWizardDlg::~TWizardDlg() = default;

void TWizardDlg::SetSteps(const TStringList& steps, int index)
{
    wimg1->Clear();
    for (int i = 0; i < steps.Count(); ++i)
        wimg1->AddItem(steps.Names(i), steps.ValueFromIndex(i));
    wimg1->SetItemIndex(index);
    setWindowTitle(steps.Names(index));
}

void TWizardDlg::HideBackButton()
{
    if (auto* back = findChild<QPushButton*>(QStringLiteral("btnBack")))
        back->hide();
}

void TWizardDlg::DoBack()
{
    if (OnBack)
        OnBack(this);
}

void TWizardDlg::DoNext()
{
    if (OnNext)
        OnNext(this);
}

void TWizardDlg::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

bool TWizardDlg::ClosePage()
{
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    return action != TCloseAction::caNone;
}

void TWizardDlg::FollowRead()
{
    if (TWorkerRuns::AnyRunning()) {
        // Only a read of the pages, and only the shown page's.
        if (TBackgroundReads::Reading() && isVisible()) {
            m_readStopped = false;
            lblReading->hide();
            FitReadingStrip();
            m_readingShown->start();
        }
        return;
    }
    m_readingShown->stop();
    btnStopRead->setEnabled(false);
    btnStopRead->hide();
    lblReading->setText(QStringLiteral("Stopped."));
    lblReading->setVisible(m_readStopped);
    m_readStopped = false;
    FitReadingStrip();
}

void TWizardDlg::FitReadingStrip()
{
    m_reading->setVisible(!lblReading->isHidden() || !btnStopRead->isHidden());
}

void TWizardDlg::StopReadClick()
{
    // Heard once: a second click would only say so again.
    btnStopRead->setEnabled(false);
    lblReading->setText(QStringLiteral("Stopping..."));
    m_readStopped = true;
    if (OnStopRead)
        OnStopRead(this);
}

QPushButton* TWizardDlg::DefaultButton() const
{
    return findChild<QPushButton*>(QStringLiteral("btnNext"));
}

void TWizardDlg::SetGridPanel(std::initializer_list<int> rowHeights, std::initializer_list<int> columnWidths)
{
    int row = 0;
    for (int height : rowHeights) {
        m_workGrid->setRowMinimumHeight(row, height);
        m_workGrid->setRowStretch(row++, height == 0 ? 1 : 0);
    }
    int column = 0;
    for (int width : columnWidths) {
        m_workGrid->setColumnMinimumWidth(column, width);
        m_workGrid->setColumnStretch(column++, width == 0 ? 1 : 0);
    }
}

QLabel* TWizardDlg::NewLabel(const char* name, const QString& text)
{
    return Named(new QLabel(text), name);
}

QHBoxLayout* TWizardDlg::NewSelectButtons(QPointer<QPushButton>& selectAll, QPointer<QPushButton>& selectNone)
{
    auto* row = new QHBoxLayout;
    selectAll = Named(new QPushButton(QStringLiteral("Select All")), "btnSelectAll");
    selectNone = Named(new QPushButton(QStringLiteral("Select None")), "btnSelectNone");
    for (QPushButton* button : {selectAll.data(), selectNone.data()}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

QPushButton* TWizardDlg::AddBottomButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, m_bottom);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    m_bottomLayout->addWidget(button);
    return button;
}

void TWizardDlg::AddNavigationButtons(bool withBack)
{
    if (withBack)
        OnClick(AddBottomButton("btnBack", QStringLiteral("Back")), [this] { DoBack(); });
    QPushButton* next = AddBottomButton("btnNext", QStringLiteral("Next"));
    next->setDefault(true);
    OnClick(next, [this] { DoNext(); });
    OnClick(AddBottomButton("btnCancel", QStringLiteral("Cancel")), [this] { ClosePage(); });
}

void TWizardDlg::OnClick(QPushButton* button, std::function<void()> action)
{
    connect(button, &QPushButton::clicked, this,
            [this, button, action = std::move(action)] { RunGuarded(button, action); });
}
