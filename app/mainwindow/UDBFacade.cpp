#include "app/mainwindow/UDBFacade.h"

#include "database/UDBDictionary.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"

bool TDBFacade::IsConnected() const
{
    return m_factory && m_factory->GetDBLogon()->IsConnected();
}

bool TDBFacade::Logoff()
{
    if (!m_factory)
        return true;
    m_factory->GetDBLogon()->Disconnect();
    return !IsConnected();
}

QString TDBFacade::GetConnectionText() const
{
    return m_factory ? m_factory->GetDictionary()->GetConnectionText() : QString();
}

QString TDBFacade::GetProviderName() const
{
    return m_factory ? m_factory->GetDictionary()->GetProviderName() : QString();
}
