#include "app/mainwindow/UDBFacade.h"

#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"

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
