#pragma once

#include <QString>

#include <memory>

class TDateFormatParser;
class TUniConnection;
class TUniDBReader;
class TUniDBWriter;

// Makes what a copy needs on one side's connection: database readers and
// writers, and the date-format parsers of a database kind. One per side,
// bound to that side's connection; the caller owns what it makes.
//
// Readers of the kind "DB2" are made by name ("UDB2Reader.TDB2Reader");
// DB2 has no writer class of its own: the generic TUniDBWriter writes with
// the DB2 dialect. Creation by name needs the kind's classes registered
// (RegisterDB2Classes); an unregistered name raises "Can not find class
// type: " + name, an object of another class the "Cast Error: " text.
class TDBConvertObjectFactory {
public:
    TDBConvertObjectFactory() = default;
    TDBConvertObjectFactory(const TDBConvertObjectFactory&) = delete;
    TDBConvertObjectFactory& operator=(const TDBConvertObjectFactory&) = delete;

    // The side's connection (not owned); readers and writers made later
    // work on it. Without one they are bound to no connection and fail at
    // their first database access.
    void SetConnection(TUniConnection* connection) { m_connection = connection; }
    TUniConnection* Connection() const { return m_connection; }
    // The kind of the connection's provider ("DB2"); empty without one.
    QString GetProviderName() const;

    // A reader of the kind that reads TDBReadSettings::ReadBuffer rows a
    // fetch when that lies in 1..65535, else 50.
    std::unique_ptr<TUniDBReader> NewDataReader() const;
    // The kind's reader class, a plain TUniDBReader for a kind without one.
    std::unique_ptr<TUniDBReader> NewDataReaderForKind() const;
    // The kinds "Access", "DBF", "Oracle", "MsSql", "Mysql" and "Postgres"
    // have writer classes of their own (made by name); every other kind,
    // DB2 included, writes with a plain TUniDBWriter.
    std::unique_ptr<TUniDBWriter> NewDataWriter() const;
    // "U<kind>DateFormatParser.T<kind>DateFormatParser", ready for use.
    static std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& kind);

private:
    TUniConnection* m_connection = nullptr;
};

// The two sides' factories, published by the application for its whole run
// (it owns them); empty before start-up.
extern TDBConvertObjectFactory* SourceConvertObjectFactory;
extern TDBConvertObjectFactory* TargetConvertObjectFactory;
