#include "conversion/io/UBadFileCreator.h"

#include "core/protocols/UDataReader.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

[[noreturn]] void RaiseFileFailure(const std::exception& e)
{
    throw Exception(QStringLiteral("Cannot write the bad file: ") + ExceptionMessage(e));
}

// Whether the file can be written, tested without changing anything: an
// existing file keeps its content (it becomes the ".bak" copy) and a probe
// file is removed again, so no empty file is left to be kept as ".bak".
bool CanWriteBadFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    ForceDirectoryPath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.exists())
        return file.open(QIODevice::ReadWrite);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

} // namespace

TBadFileCreator::TBadFileCreator() : m_writer(std::make_unique<TTxtWriter>())
{
    m_writer->SetEncoding(QStringLiteral("UTF-8 + BOM"));
    // It holds copied data, as the run log does; and a record that cannot be
    // written whole is taken out again.
    m_writer->UserOnly = true;
    m_writer->WriteThrough = true;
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
    m_fileName = reader.GetBadFileName();
    m_writer->SetDelimiter(QStringLiteral(","));
    m_writer->SetQuoteChar(u'"');
    m_writer->SetWriteHeader(reader.HasFieldNames());
    m_columnCount = reader.GetColumnCount();
    TStringList names;
    for (int i = 0; i < m_columnCount; ++i)
        names.Add(reader.GetColumnName(i));
    m_writer->SetFieldNames(names);
}

void TBadFileCreator::Create()
{
    m_hasRows = false;
    try {
        if (!CanWriteBadFile(m_fileName))
            m_fileName = GetProductDocumentsDir() + QFileInfo(m_fileName).fileName();
        m_writer->SetFileName(m_fileName);
        m_fileName = m_writer->FileName;
        m_writer->BeforeWork();
        m_created = true;
        m_opened = true;
    } catch (const std::exception& e) {
        // Made, with the earlier file kept, before its byte-order mark failed.
        m_created = m_writer->Stream != nullptr;
        RaiseFileFailure(e);
    }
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
    if (m_hasRows || m_fileName.isEmpty())
        return;
    if (m_created) {
        QFile::remove(m_fileName);
        return;
    }
    // Another job reading the same table may have left rows there that its
    // user still needs: kept as a new file would keep them.
    try {
        TFlatFileWriter::KeepAsBackup(m_fileName);
    } catch (const std::exception&) {
    }
}
