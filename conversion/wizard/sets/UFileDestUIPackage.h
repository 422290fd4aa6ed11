#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QComboBox;
class IConvertPartFactory;
class TDirectoryComboEdit;
class TFilenameComboEdit;

// The file and encoding controls of a file destination: "edtDataFile",
// which a page may leave out, and "cbbEncoding".
class TDestFileUIPackage : public TPartUIPackage {
    LVX_CLASS(TDestFileUIPackage)
public:
    QPointer<TFilenameComboEdit> edtDataFile;
    QPointer<QComboBox> cbbEncoding;

    void InitByForm(QWidget* form) override;
};

// The folder and encoding controls of a folder destination: "edtDataFolder"
// and "cbbEncoding".
class TDestFolderUIPackage : public TPartUIPackage {
    LVX_CLASS(TDestFolderUIPackage)
public:
    QPointer<TDirectoryComboEdit> edtDataFolder;
    QPointer<QComboBox> cbbEncoding;

    void InitByForm(QWidget* form) override;
};

// A file destination's page: the file part, then the format part of the
// destination type (made by the session object factory).
class TFileDestUIPackage : public TPartUIPackage {
    LVX_CLASS(TFileDestUIPackage)
public:
    TFileDestUIPackage(const QString& destType, IConvertPartFactory& factory);
    ~TFileDestUIPackage() override;

    const QString DestType;
    const std::unique_ptr<TDestFileUIPackage> DataPackage;
    const std::unique_ptr<TPartUIPackage> ExportPackage;

    void InitByForm(QWidget* form) override;
};

// A folder destination's page: the folder part, then the format part.
class TFolderContainUIPackage : public TPartUIPackage {
    LVX_CLASS(TFolderContainUIPackage)
public:
    TFolderContainUIPackage(const QString& destType, IConvertPartFactory& factory);
    ~TFolderContainUIPackage() override;

    const QString DestType;
    const std::unique_ptr<TDestFolderUIPackage> DataPackage;
    const std::unique_ptr<TPartUIPackage> ExportPackage;

    void InitByForm(QWidget* form) override;
};
