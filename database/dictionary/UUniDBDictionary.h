#pragma once

#include "database/dictionary/UDBDictionary.h"

#include <memory>

class TUniQuery;

// The catalog through the database-access layer's metadata: tables and
// views of a schema, and the connection's text.
class TUniDBDictionary : public TDBDictionary {
    LVX_CLASS(TUniDBDictionary)
public:
    // user@server:port:database (MakeConnectionText).
    QString GetConnectionText() const override;
    // The tables (views) of the schema, by their exact names; none for the
    // empty schema of a kind that has schemas.
    TStringList GetTables(const QString& schema) override;
    TStringList GetViews(const QString& schema) override;

    // A new query on the connection; the caller owns it.
    std::unique_ptr<TUniQuery> NewQuery() const;

private:
    TStringList GetTablesOfType(const QString& schema, const QString& type);
};
