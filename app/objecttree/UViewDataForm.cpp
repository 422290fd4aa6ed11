#include "app/objecttree/UViewDataForm.h"

#include "app/datagrid/UDBNavigator.h"
#include "app/datagrid/UPanDBGrid.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TViewDataForm::TViewDataForm(QWidget* parent) : QDialog(parent)
{
    m_query.SetFetchRows(50);
    m_query.SetTrimFixedChar(false);
    m_query.SetQueryRecCount(true);
    BuildControls();
}

TViewDataForm::~TViewDataForm()
{
    // The grid lets go of the query before the query goes.
    grdData->SetDataSet(nullptr);
}

void TViewDataForm::BuildControls()
{
    setObjectName(QStringLiteral("ViewDataForm"));
    setWindowTitle(QStringLiteral("View Data"));
    setSizeGripEnabled(true);

    dbnvgr1 = new TDBNavigator(this);
    dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
    // Moving only: the rows are for reading.
    for (const TNavigateBtn button : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        dbnvgr1->Button(button)->hide();
    txtCount = new QLabel(this);
    txtCount->setObjectName(QStringLiteral("txtCount"));
    txtCount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grdData = new TPanDBGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->DataModel()->SetReadOnly(true);
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbnvgr1->SetGrid(grdData);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TViewDataForm::btnCloseClick);

    auto* top = new QHBoxLayout;
    top->addWidget(dbnvgr1);
    top->addSpacing(12);
    top->addWidget(txtCount, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdData, 1);
    layout->addLayout(bottom);
    resize(760, 480);
    setTabOrder(grdData, btnClose);
}

void TViewDataForm::SetDBObject(TDBObjectFactory* factory)
{
    m_factory = factory;
    m_query.SetConnection(factory ? &factory->GetConnection() : nullptr);
    m_query.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

bool TViewDataForm::ShowData(const QString& sql)
{
    grdData->SetDataSet(nullptr);
    m_query.Close();
    m_query.SetSQL(sql);
    m_query.SetQueryRecCount(m_factory && m_factory->GetDictionary()->SupportsQueryRecCount(sql));
    m_query.Open();
    const auto closeQuery = qScopeGuard([this] {
        grdData->SetDataSet(nullptr);
        m_query.Close();
    });
    ShowCount();
    grdData->SetDataSet(&m_query);
    grdData->DataModel()->fetchMore(QModelIndex());
    grdData->resizeColumnsToContents();
    grdData->LimitColumnWidths(200);
    if (grdData->DataModel()->rowCount() > 0)
        grdData->setCurrentIndex(grdData->DataModel()->index(0, 0));
    dbnvgr1->UpdateButtons();
    Dialogs().ShowModal(*this);
    return true;
}

void TViewDataForm::ShowCount()
{
    txtCount->clear();
    if (!m_query.QueryRecCount())
        return;
    try {
        txtCount->setText(QString::number(m_query.RecordCount()) + QStringLiteral(" Records"));
    } catch (const std::exception& e) {
        // The count is a help beside the rows: without it the rows alone.
        LogDebug(QStringLiteral("Record count failed: ") + ExceptionMessage(e));
        m_query.SetQueryRecCount(false);
    }
}

void TViewDataForm::btnCloseClick()
{
    accept();
}
