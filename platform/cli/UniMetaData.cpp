/*
 * Answers a catalog question by running a query that the connection's provider writes. Open hands
 * the provider the kind and the restrictions, binds the values it returns as parameters, executes
 * the statement and lets the base class read the result. Changing the kind or a restriction closes
 * the data set first, so the rows on show belong to the current settings.
 */
#include "platform/cli/UniMetaData.h"

#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniParams.h"
#include "platform/cli/UniProvider.h"
#include "platform/cli/UniStatement.h"

namespace {

// "\"My \"\"Table\"\"\"" -> "My \"Table\""; a plain name stays as it is.
QString Undelimit(const QString& name)
{
    const QString text = name.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        QString inner = text.mid(1, text.size() - 2);
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return inner;
    }
    return name;
}

} // namespace

TUniMetaData::TUniMetaData(TUniConnection* connection) : TUniDataSet(connection) {}

TUniMetaData::~TUniMetaData()
{
    // Done here and not left to the base destructor, where the virtual calls to CloseCursor and
    // ReleaseStatements would no longer reach this class.
    Close();
    ReleaseStatements();
}

void TUniMetaData::SetMetaDataKind(const QString& kind)
{
    Close();
    m_kind = kind;
}

void TUniMetaData::SetRestriction(const QString& name, const QString& value)
{
    Close();
    m_restrictions.SetValue(name, value, false);
}

void TUniMetaData::ClearRestrictions()
{
    Close();
    m_restrictions.Clear();
}

QStringList TUniMetaData::MetaDataKinds() const
{
    return CheckedConnection().Provider().MetaDataKinds();
}

void TUniMetaData::ReleaseStatements()
{
    m_statement.reset();
}

void TUniMetaData::CloseCursor()
{
    if (m_statement)
        m_statement->CloseCursor();
}

void TUniMetaData::Open()
{
    if (Active())
        return;
    TUniConnection& connection = CheckedConnection();
    QList<QPair<QString, QString>> plain;
    for (const auto& [name, value] : m_restrictions.Entries())
        plain.append({name, Undelimit(value)});
    const TUniProvider::TMetaDataSql sql = connection.Provider().MakeMetaDataSql(m_kind, plain, connection);

    TUniParams params;
    // Names must differ, because Assign keeps one parameter per name; p0, p1, p2 keep params[i] in
    // step with sql.Values[i].
    QStringList names;
    for (int i = 0; i < sql.Values.size(); ++i)
        names.append(QStringLiteral("p") + QString::number(i));
    params.Assign(names);
    for (int i = 0; i < sql.Values.size(); ++i)
        params[i].SetAsString(sql.Values[i]);

    if (!m_statement)
        m_statement = std::make_unique<TUniStatement>(connection);
    if (!m_statement->Execute(sql.Sql, names, params))
        throw Exception(QStringLiteral("Metadata query returns no rows: ") + m_kind);
    OpenResult(m_statement->Handle());
}
