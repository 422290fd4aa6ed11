/*
 * Finds the controls of file and folder destination pages by object name and keeps them for the
 * controllers. Each page package joins a data part with an export part made by the factory for the
 * destination type, and both parts search the same form.
 */
#include "conversion/wizard/sets/UFileDestUIPackage.h"

#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "core/ui/UFileComboEdit.h"

#include <QComboBox>

void TDestFileUIPackage::InitByForm(QWidget* form)
{
    // Stays null on a page without this control, so users of the package must check it.
    edtDataFile = FindOptionalControl<TFilenameComboEdit>(form, QStringLiteral("edtDataFile"));
    cbbEncoding = FindControl<QComboBox>(form, QStringLiteral("cbbEncoding"));
}

void TDestFolderUIPackage::InitByForm(QWidget* form)
{
    edtDataFolder = FindControl<TDirectoryComboEdit>(form, QStringLiteral("edtDataFolder"));
    cbbEncoding = FindControl<QComboBox>(form, QStringLiteral("cbbEncoding"));
}

TFileDestUIPackage::TFileDestUIPackage(const QString& destType, IConvertPartFactory& factory)
    : DestType(destType), DataPackage(std::make_unique<TDestFileUIPackage>()),
      ExportPackage(factory.NewFileExportUIPackage(destType))
{
}

TFileDestUIPackage::~TFileDestUIPackage() = default;

void TFileDestUIPackage::InitByForm(QWidget* form)
{
    DataPackage->InitByForm(form);
    ExportPackage->InitByForm(form);
}

// Asks the factory for the same export package as a file destination, so a format's controls serve
// both kinds of page.
TFolderContainUIPackage::TFolderContainUIPackage(const QString& destType, IConvertPartFactory& factory)
    : DestType(destType), DataPackage(std::make_unique<TDestFolderUIPackage>()),
      ExportPackage(factory.NewFileExportUIPackage(destType))
{
}

TFolderContainUIPackage::~TFolderContainUIPackage() = default;

void TFolderContainUIPackage::InitByForm(QWidget* form)
{
    // Both parts get the whole form, so their control names must not clash.
    DataPackage->InitByForm(form);
    ExportPackage->InitByForm(form);
}
