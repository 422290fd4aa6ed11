#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"

#include <QPointer>

class QComboBox;
class TDestFileUIPackage;
class TDestFolderUIPackage;
class TDirectoryComboEdit;
class TFilenameComboEdit;

// The file and encoding of a file destination. The file control is
// optional; without it the view has no file name and accepts everything.
// Its recent names are kept under "Software\Quillmar\Lantrovex\FileList".
class TDestFileView : public TDataConvertView {
    LVX_CLASS(TDestFileView)
public:
    explicit TDestFileView(TDestFileUIPackage& package);

    QString GetDataFile() const;
    void SetDataFile(const QString& fileName);
    QString GetEncoding() const;
    // Chooses the entry of that text (without regard to case), or none.
    void SetEncoding(const QString& encoding);
    // The file control's extension and filter follow the format; a file
    // name that has an extension gets the format's (a dot in a folder name
    // is no extension).
    void SetFileFormat(const QString& formatName);
    // The file named after the item (lower case; "*", "\", "/" and "|"
    // become "_", double quotes go), with the default extension, in the
    // current file's folder, else in the documents folder.
    void SetDefaultFileName(const QString& itemName);
    // A file name is given, and the file exists or can be made (the test
    // leaves nothing behind).
    bool Validate() override;

private:
    QPointer<TFilenameComboEdit> m_file;
    QPointer<QComboBox> m_encoding;
};

// The folder and encoding of a folder destination. At first the folder is
// the documents folder's "export_tables", made when missing. Its recent
// folders are kept under "Software\Quillmar\Lantrovex\FileFolderList".
class TDestFolderView : public TDataConvertView {
    LVX_CLASS(TDestFolderView)
public:
    explicit TDestFolderView(TDestFolderUIPackage& package);

    QString GetFolder() const;
    void SetFolder(const QString& folder);
    QString GetEncoding() const;
    void SetEncoding(const QString& encoding);

private:
    QPointer<TDirectoryComboEdit> m_folder;
    QPointer<QComboBox> m_encoding;
};
