#include "conversion/io/UBadFileCreator.h"

#include "core/protocols/UDataReader.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

[[noreturn]] void RaiseFileFailure(const std::exception& e)
{
    throw Exception(QStringLiteral("Cannot write the bad file: ") + ExceptionMessage(e));
}

// Something (a file, a link, a folder) already has that name.
bool IsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Kept files of one second beyond this many mean something else is wrong.
constexpr int MaxNumber = 1000;

} // namespace

TBadFileCreator::TBadFileCreator() : m_writer(std::make_unique<TTxtWriter>())
{
    m_writer->SetEncoding(QStringLiteral("UTF-8 + BOM"));
    // It holds copied data, as the run log does; and a record that cannot be
    // written whole is taken out again.
    m_writer->UserOnly = true;
    m_writer->WriteThrough = true;
    // Each item's rows in a file of its own, never one of an earlier run.
    m_writer->CreateNew = true;
}

TBadFileCreator::~TBadFileCreator()
{
    try {
        Close();
    } catch (const std::exception&) {
    }
}

void TBadFileCreator::Bind(TDataReader& reader)
{
    Close();
    m_created = false;
    m_reader = &reader;
    m_badFileName = reader.GetBadFileName();
    m_fileName = m_badFileName;
    m_writer->SetDelimiter(QStringLiteral(","));
    m_writer->SetQuoteChar(u'"');
    m_writer->SetWriteHeader(reader.HasFieldNames());
    m_columnCount = reader.GetColumnCount();
    TStringList names;
    for (int i = 0; i < m_columnCount; ++i)
        names.Add(reader.GetColumnName(i));
    m_writer->SetFieldNames(names);
}

void TBadFileCreator::PrepareFolder()
{
    if (!m_badFileName.isEmpty() && PrepareBadFileFolder(QFileInfo(m_badFileName).absolutePath()).isEmpty())
        return;
    PrepareDocumentsFolder();
}

void TBadFileCreator::PrepareDocumentsFolder()
{
    const QString problem = PrepareBadFileFolder(GetProductDocumentsDir());
    if (!problem.isEmpty())
        RaiseFileFailure(Exception(problem));
}

void TBadFileCreator::Create()
{
    m_hasRows = false;
    const QString inDocuments = GetProductDocumentsDir() + QFileInfo(m_badFileName).fileName();
    try {
        try {
            CreateBeside(m_badFileName);
        } catch (const std::exception&) {
            if (m_writer->Stream || m_badFileName == inDocuments)
                throw;
            CreateBeside(inDocuments);
        }
        m_created = true;
        m_opened = true;
    } catch (const std::exception& e) {
        // Made before its byte-order mark failed.
        m_created = m_writer->Stream != nullptr;
        RaiseFileFailure(e);
    }
}

void TBadFileCreator::CreateBeside(const QString& badFileName)
{
    const QDateTime madeAt = Clock();
    for (int number = 1; number <= MaxNumber; ++number) {
        m_writer->SetFileName(KeptBadFileName(badFileName, madeAt, number));
        m_fileName = m_writer->FileName;
        if (IsTaken(m_fileName))
            continue;
        try {
            m_writer->BeforeWork();
            return;
        } catch (const std::exception&) {
            // Another job took the name between the look and the making.
            if (m_writer->Stream || !IsTaken(m_fileName))
                throw;
        }
    }
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2 files of that second are there already.")
                        .arg(m_fileName)
                        .arg(MaxNumber));
}

void TBadFileCreator::WriteRow()
{
    // The reader is checked by the overload before any value is taken.
    WriteRow([this](int column) { return m_reader->GetValue(column); });
}

void TBadFileCreator::WriteRow(const std::function<QString(int column)>& valueOf)
{
    if (!m_opened)
        Create();
    const qint64 recordStart = m_writer->WrittenSize();
    try {
        if (!m_reader)
            throw Exception(QStringLiteral("No reader bound."));
        m_writer->BeginRecord();
        for (int i = 0; i < m_columnCount; ++i)
            m_writer->SetValue(i, valueOf(i));
        m_writer->Write();
        m_writer->Flush();
        m_hasRows = true;
    } catch (const std::exception& e) {
        // A record is in the file whole or not at all.
        try {
            m_writer->CutBack(recordStart);
        } catch (const std::exception&) {
        }
        RaiseFileFailure(e);
    }
}

void TBadFileCreator::Finish()
{
    const auto deleteIfEmpty = qScopeGuard([this] { DeleteIfEmpty(); });
    Close();
}

void TBadFileCreator::Close()
{
    if (!m_opened)
        return;
    m_opened = false;
    try {
        m_writer->AfterWork();
    } catch (const std::exception& e) {
        RaiseFileFailure(e);
    }
}

void TBadFileCreator::DeleteIfEmpty()
{
    // Only a file made for this item: every other one holds rows a user
    // may still need.
    if (m_hasRows || !m_created || m_fileName.isEmpty())
        return;
    QFile::remove(m_fileName);
    m_created = false;
}
