#include "app/logon/UDBToDBLogonForm.h"

#include "core/dialogs/UDialogs.h"
#include "core/ui/UUIUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBLogonForm.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TDBObjectFactory& Side(TDBObjectFactory* factory)
{
    if (!factory)
        throw Exception(QStringLiteral("The database sides are not created"));
    return *factory;
}

QString ProviderName(TDBObjectFactory* factory)
{
    return Side(factory).GetDictionary()->GetProviderName();
}

// The side's form as a borderless child filling the page.
TDBLogonForm* Embed(TDBObjectFactory* factory, QWidget* page)
{
    TDBLogonForm* form = Side(factory).GetDBLogon()->GetLogonForm();
    form->setParent(page, Qt::Widget);
    form->SetFormUseMode(fumMultiLogon);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    form->show();
    return form;
}

// A form leaves the dialog before the dialog goes, so that it stays its logon's.
void Release(TDBLogonForm* form)
{
    if (!form)
        return;
    form->hide();
    form->setParent(nullptr);
}

} // namespace

TDBToDBLogonForm::TDBToDBLogonForm(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    FormCreate();
}

TDBToDBLogonForm::~TDBToDBLogonForm()
{
    Release(m_sourceLogonForm);
    Release(m_targetLogonForm);
}

void TDBToDBLogonForm::BuildControls()
{
    setObjectName(QStringLiteral("DBToDBLogonForm"));
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    resize(428, 444);

    pgcDB = new QTabWidget(this);
    pgcDB->setObjectName(QStringLiteral("pgcDB"));
    tsSource = new QWidget;
    tsSource->setObjectName(QStringLiteral("tsSource"));
    tsDest = new QWidget;
    tsDest->setObjectName(QStringLiteral("tsDest"));
    pgcDB->addTab(tsSource, QString());
    pgcDB->addTab(tsDest, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btConnect = AddPushButton(this, buttons, QStringLiteral("btConnect"), QStringLiteral("Ok"));
    btConnect->setDefault(true);
    btCancel = AddPushButton(this, buttons, QStringLiteral("btCancel"), QStringLiteral("Cancel"));
    btnHelp = AddPushButton(this, buttons, QStringLiteral("btnHelp"), QStringLiteral("Help"));
    connect(btConnect, &QPushButton::clicked, this, &TDBToDBLogonForm::btConnectClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TDBToDBLogonForm::btnHelpClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcDB, 1);
    layout->addLayout(buttons);
}

void TDBToDBLogonForm::FormCreate()
{
    m_sourceLogonForm = Embed(SourceDBObjectFactory, tsSource);
    m_targetLogonForm = Embed(TargetDBObjectFactory, tsDest);
    pgcDB->setTabText(0, ProviderName(SourceDBObjectFactory) + QStringLiteral(" (Source)"));
    pgcDB->setTabText(1, ProviderName(TargetDBObjectFactory) + QStringLiteral(" (Target)"));
    // The window system adds the program's name after it.
    setWindowTitle(QStringLiteral("Logon"));
}

void TDBToDBLogonForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowConnectionStates();
}

void TDBToDBLogonForm::ShowConnectionStates()
{
    if (m_sourceLogonForm)
        m_sourceLogonForm->ShowConnectionState();
    if (m_targetLogonForm)
        m_targetLogonForm->ShowConnectionState();
}

bool TDBToDBLogonForm::Execute()
{
    // Also when the dialog interface runs it without showing it.
    ShowConnectionStates();
    Dialogs().ShowModal(*this);
    return Side(SourceDBObjectFactory).GetConnection().Connected() &&
           Side(TargetDBObjectFactory).GetConnection().Connected();
}

bool TDBToDBLogonForm::CheckConnected(TDBObjectFactory* factory, int page, const QString& side)
{
    if (Side(factory).GetConnection().Connected())
        return true;
    pgcDB->setCurrentIndex(page);
    ShowMessage(QStringLiteral("Please log on to ") + side + u' ' + ProviderName(factory));
    return false;
}

bool TDBToDBLogonForm::CheckSourceConnected()
{
    return CheckConnected(SourceDBObjectFactory, 0, QStringLiteral("source"));
}

bool TDBToDBLogonForm::CheckTargetConnected()
{
    return CheckConnected(TargetDBObjectFactory, 1, QStringLiteral("target"));
}

void TDBToDBLogonForm::btConnectClick()
{
    if (CheckSourceConnected() && CheckTargetConnected())
        accept();
}

void TDBToDBLogonForm::btnHelpClick()
{
    ShowHelpTopic(QStringLiteral("logon/") + pgcDB->tabText(pgcDB->currentIndex()).toLower() +
                  QStringLiteral("_logon.html"));
}
