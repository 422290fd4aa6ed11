/*
 * Passes the page operations on to a pager created together with the manager.
 */
#include "app/forms/UMDIFormManager.h"

#include "app/forms/UMDIPager.h"

TMDIFormManager::TMDIFormManager(QMdiArea* mainForm, QTabBar* pageControl)
    : m_mainForm(mainForm), m_pager(std::make_unique<TMDIPager>(mainForm, pageControl))
{
}

// Defined here, where TMDIPager is complete, as the unique_ptr needs for deleting it.
TMDIFormManager::~TMDIFormManager() = default;

void TMDIFormManager::ActivatePage(int index)
{
    m_pager->ActivatePage(index);
}

int TMDIFormManager::GetPageCount() const
{
    return m_pager->GetPageCount();
}

bool TMDIFormManager::CloseAll()
{
    return m_pager->CloseAll();
}
