#pragma once

#include "core/rtti/UObject.h"

#include <QString>

class TDBObjectFactory;

// What the main window asks of one database side: whether it is connected,
// logging it off, and the text naming its connection.
class TDBFacade : public TObject {
    LVX_CLASS(TDBFacade)
public:
    // The side (not owned).
    void SetDBObject(TDBObjectFactory* factory) { m_factory = factory; }
    TDBObjectFactory* DBObject() const { return m_factory; }

    bool IsConnected() const;
    // Disconnects the connection, then its SSH tunnel; true when the
    // connection is closed afterwards.
    bool Logoff();
    // user@server:port:database, as the side's dictionary makes it.
    QString GetConnectionText() const;
    // The provider's name of the side ("DB2").
    QString GetProviderName() const;

private:
    TDBObjectFactory* m_factory = nullptr; // not owned
};
