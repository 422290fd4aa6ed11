/*
 * Builds the readers, writers and date parsers of a copy by database kind. For readers and writers
 * the kind comes from the bound connection through NormalizeDBKind and decides between a class
 * created by name and the generic one; the new object is then bound to that same connection.
 * SetConnection therefore has to come before they are made, as later changes do not reach them.
 */
#include "database/readwrite/UDBConvertObjectFactory.h"

#include "core/formats/UDateFormatParser.h"
#include "core/rtti/URttiUtil.h"
#include "database/dialect/UDBReadSettings.h"
#include "database/dialect/UDBUtil.h"
#include "database/readwrite/UUniDBReader.h"
#include "database/readwrite/UUniDBWriter.h"
#include "platform/cli/UniConnection.h"

TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory* TargetConvertObjectFactory = nullptr;

namespace {
constexpr int DefaultFetchRows = 50;
constexpr int MaxFetchRows = 65535;
} // namespace

QString TDBConvertObjectFactory::GetProviderName() const
{
    return m_connection ? NormalizeDBKind(m_connection->ProviderName()) : QString();
}

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::NewDataReader() const
{
    auto reader = NewDataReaderForKind();
    const int buffer = TDBReadSettings::ReadBuffer;
    // Out-of-range settings are replaced, not clamped: 65535 is used as it is, while 0 and 65536
    // both give 50.
    reader->SetFetchRows(buffer >= 1 && buffer <= MaxFetchRows ? buffer : DefaultFetchRows);
    return reader;
}

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::NewDataReaderForKind() const
{
    const QString kind = GetProviderName();
    std::unique_ptr<TUniDBReader> reader;
    if (kind == u"DB2") {
        auto made = TRttiUtil::CreateObjectAs<TDBReader>(GetKindClassName(kind, QStringLiteral("Reader")));
        // Creation by name yields a TDBReader, so a second checked cast narrows it; the move hands
        // over ownership.
        reader = TRttiUtil::CheckedCast<TUniDBReader>(std::move(made));
    } else {
        reader = std::make_unique<TUniDBReader>();
    }
    reader->SetConnection(m_connection);
    return reader;
}

std::unique_ptr<TUniDBWriter> TDBConvertObjectFactory::NewDataWriter() const
{
    // Compared with exact case, so the entries must be spelled as NormalizeDBKind returns them. An
    // empty kind, without a connection, takes the generic writer.
    static const QStringList kindsWithWriters = {QStringLiteral("Access"), QStringLiteral("DBF"),
                                                 QStringLiteral("Oracle"), QStringLiteral("MsSql"),
                                                 QStringLiteral("Mysql"),  QStringLiteral("Postgres")};
    const QString kind = GetProviderName();
    std::unique_ptr<TUniDBWriter> writer;
    if (kindsWithWriters.contains(kind)) {
        auto made = TRttiUtil::CreateObjectAs<TDBWriter>(GetKindClassName(kind, QStringLiteral("Writer")));
        writer = TRttiUtil::CheckedCast<TUniDBWriter>(std::move(made));
    } else {
        writer = std::make_unique<TUniDBWriter>();
    }
    writer->SetConnection(m_connection);
    return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(const QString& kind)
{
    return NewKindDateFormatParser(kind);
}
