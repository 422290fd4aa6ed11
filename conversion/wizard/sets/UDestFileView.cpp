/*
 * Gives file and folder destinations their views: the path, the encoding and the change events of
 * both. Presets are put into the controls before the handlers are attached, so they do not reach
 * DoChange through them. In the file view the format supplies the extension that default file
 * names use, so SetFileFormat should come before SetDefaultFileName. Validate then tests the name
 * that resulted.
 */
#include "conversion/wizard/sets/UDestFileView.h"

#include "conversion/io/UFileFormatUtil.h"
#include "conversion/io/UFileWriter.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UFileComboEdit.h"
#include "core/ui/UFileNameEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

const QString ChangeEvent = QStringLiteral("OnChange");
const QString EditChangeEvent = QStringLiteral("OnEditChange");

// The writer's encodings, where the page gives the list none.
void FillEncodings(QComboBox& combo)
{
    if (combo.count() == 0)
        combo.addItems(TFileWriter::EncodingNames());
}

void SelectEncoding(QComboBox& combo, const QString& encoding)
{
    // No match gives -1, which leaves the combo box without a selection.
    combo.setCurrentIndex(combo.findText(encoding, Qt::MatchFixedString));
}

} // namespace

// Only the file control may be missing; the encoding box is used without a test.
TDestFileView::TDestFileView(TDestFileUIPackage& package) : m_file(package.edtDataFile), m_encoding(package.cbbEncoding)
{
    FillEncodings(*m_encoding);
    const TNotifyEvent change = [this](QObject* sender) { DoChange(sender); };
    SetControlEvent(m_encoding, ChangeEvent, change);
    RegisterControlEvent(m_encoding, ChangeEvent);
    if (m_file) {
        SetControlEvent(m_file, EditChangeEvent, change);
        RegisterControlEvent(m_file, EditChangeEvent);
        m_file->SetRegKey(QStringLiteral("Software\\Quillmar\\Lantrovex\\FileList"));
    }
}

QString TDestFileView::GetDataFile() const
{
    return m_file ? m_file->FileName() : QString();
}

void TDestFileView::SetDataFile(const QString& fileName)
{
    if (m_file)
        m_file->SetFileName(fileName);
}

QString TDestFileView::GetEncoding() const
{
    return m_encoding->currentText();
}

void TDestFileView::SetEncoding(const QString& encoding)
{
    SelectEncoding(*m_encoding, encoding);
}

void TDestFileView::SetFileFormat(const QString& formatName)
{
    if (!m_file)
        return;
    const QString ext = FormatToExt(formatName);
    m_file->DefaultExt = ext;
    m_file->Filter = QtFileFilter(FormatToFilter(formatName));
    const QString fileName = GetDataFile();
    // Only the last part of the path is searched for a dot. With the extension "txt",
    // "/out/items.csv" becomes "/out/items.txt", while "/data.v1/items" and an empty name stay as
    // they are.
    if (QFileInfo(fileName).fileName().contains(u'.'))
        SetDataFile(ChangeFileExt(fileName, u'.' + ext));
}

void TDestFileView::SetDefaultFileName(const QString& itemName)
{
    if (!m_file)
        return;
    // With the default extension "csv" and the current file "/out/old.csv", the item name
    // Sales/"Q1"* turns into Sales_"Q1"_, then loses its quotes and capitals, and the result is
    // "/out/sales_q1_.csv".
    QString name = itemName;
    for (QChar c : {u'*', u'\\', u'/', u'|'})
        name.replace(c, u'_');
    name.remove(u'"');
    name = name.toLower();
    const QString current = GetDataFile();
    // A current name without a slash has no folder to keep, so the documents folder is used.
    const QString folder = current.contains(u'/') ? QFileInfo(current).path() : GetDocumentsDir();
    const QString ext = m_file->DefaultExt.isEmpty() ? QString() : u'.' + m_file->DefaultExt;
    SetDataFile(QDir(folder).filePath(name + ext));
}

bool TDestFileView::Validate()
{
    if (!m_file)
        return true;
    const QString fileName = GetDataFile();
    // Trimmed for this test only: a name of blanks is refused, but other names keep their blanks.
    if (fileName.trimmed().isEmpty())
        return RefuseInput(*m_file, QStringLiteral("Please input data file name."));
    if (QFileInfo::exists(fileName))
        return true;
    const QString error = CanWriteFile(fileName);
    if (!error.isEmpty())
        return RefuseInput(*m_file,
                           QStringLiteral("Can not create data file \"") + fileName + QStringLiteral("\" : ") + error);
    return true;
}

// Both controls are required here, unlike in the file view.
TDestFolderView::TDestFolderView(TDestFolderUIPackage& package)
    : m_folder(package.edtDataFolder), m_encoding(package.cbbEncoding)
{
    FillEncodings(*m_encoding);
    const QString folder = QDir(GetDocumentsDir()).filePath(QStringLiteral("export_tables"));
    m_folder->SetDirectory(folder);
    // mkdir makes only the last level, so the documents folder itself must already exist.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const TNotifyEvent change = [this](QObject* sender) { DoChange(sender); };
    SetControlEvent(m_folder, EditChangeEvent, change);
    RegisterControlEvent(m_folder, EditChangeEvent);
    SetControlEvent(m_encoding, ChangeEvent, change);
    RegisterControlEvent(m_encoding, ChangeEvent);
    m_folder->SetRegKey(QStringLiteral("Software\\Quillmar\\Lantrovex\\FileFolderList"));
}

QString TDestFolderView::GetFolder() const
{
    return m_folder->Directory();
}

void TDestFolderView::SetFolder(const QString& folder)
{
    m_folder->SetDirectory(folder);
}

QString TDestFolderView::GetEncoding() const
{
    return m_encoding->currentText();
}

void TDestFolderView::SetEncoding(const QString& encoding)
{
    SelectEncoding(*m_encoding, encoding);
}
