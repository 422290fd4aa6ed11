/*
 * Keeps a file destination's name, encoding and format options in step with the page and with the
 * source item. The file part and the export part are siblings that talk only through
 * TFileDestController: a file change is passed to the export part, and a format change goes back
 * as a new file format. SetModel must run before the UI is set up, since the set-up reads the
 * options.
 */
#include "conversion/wizard/sets/UFileDestController.h"

#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/session/UFileExportOptions.h"
#include "conversion/session/UFileSourceOptions.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/pages/UFileViewerForm.h"
#include "conversion/wizard/sets/UDestFileView.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "conversion/wizard/sets/UFileExportController.h"
#include "core/rtti/URttiUtil.h"
#include "core/ui/UHyperLink.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One file, however its path is written.
bool SameFile(const QString& a, const QString& b)
{
    // Relative paths are resolved against the current directory, then dot segments are dropped.
    // With /data current, "out/../a.csv" and "/data/a.csv" both compare as "/data/a.csv".
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

void TDestFileController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    DestFileOptions = TRttiUtil::CheckedCast<TDestFileOptions>(model);
}

void TDestFileController::InitUI(TPartUIPackage* package)
{
    // The view must exist before the next lines, since FileView dereferences it. The methods that
    // load, save or rename need InitUI to have run too.
    View = std::make_unique<TDestFileView>(*TRttiUtil::CheckedCast<TDestFileUIPackage>(package));
    if (DestFileOptions->DestFile.isEmpty())
        DestFileOptions->DestFile = FileView().GetDataFile();
}

TDestFileView& TDestFileController::FileView() const
{
    // InitUI stores a TDestFileView in View, which is what makes the unchecked cast valid.
    return static_cast<TDestFileView&>(*View);
}

void TDestFileController::DoLoadSessionOptions()
{
    // The guard lives to the end of the function, so both setters run under it and loading is not
    // taken for an edit.
    TSuspendedControlEvents quiet(*View);
    FileView().SetDataFile(DestFileOptions->DestFile);
    FileView().SetEncoding(DestFileOptions->Encoding);
}

void TDestFileController::DoSaveSessionOptions()
{
    DestFileOptions->DestFile = FileView().GetDataFile();
    DestFileOptions->Encoding = FileView().GetEncoding();
}

// The view reports the new name when its events are on; the model holds it
// in any case.
void TDestFileController::SetDefaultFileName(const QString& itemName)
{
    FileView().SetDefaultFileName(itemName);
    // The name is read back instead of storing itemName, because the view decides the full file
    // name.
    DestFileOptions->DestFile = FileView().GetDataFile();
}

void TDestFileController::SetFileFormat(const QString& formatName)
{
    FileView().SetFileFormat(formatName);
    DestFileOptions->DestFile = FileView().GetDataFile();
}

TFileDestController::TFileDestController(const QString& destType, IConvertPartFactory& factory)
    : DestType(destType), DestFileController(std::make_unique<TDestFileController>()),
      ExportController(factory.NewFileExportController(destType))
{
    // The order matches the page: the file part first, then the format part.
    SubControllers = {DestFileController.get(), ExportController.get()};
    // The handler reads FileDestOptions when it runs, so a model must be set before a change is
    // reported.
    DestFileController->OnChange = [this](QObject*) {
        ExportController->DataFileChanged(FileDestOptions->GetDestFile());
    };
    ExportController->OnChange = [this](QObject* sender) { ExportChanged(sender); };
}

TFileDestController::~TFileDestController() = default;

void TFileDestController::SetModel(TDataConvertModel* model)
{
    TDestController::SetModel(model);
    FileDestOptions = TRttiUtil::CheckedCast<TFileDestOptions>(model);
    DestFileController->SetModel(FileDestOptions->DestFileOptions.get());
    ExportController->SetModel(FileDestOptions->ExportOptions.get());
}

void TFileDestController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TFileDestUIPackage>(UIPackage);
    DestFileController->SetUIPackage(package->DataPackage.get());
    ExportController->SetUIPackage(package->ExportPackage.get());
    // The format's extension first, so the default name carries it.
    const QString format = FileDestOptions->ExportOptions->GetFileFormat();
    // A format part without a file format of its own returns an empty string, and the file name is
    // then left to the control.
    if (!format.isEmpty())
        DestFileController->SetFileFormat(format);
    DestFileController->SetDefaultFileName(QStringLiteral("query"));
}

void TFileDestController::ExportChanged(QObject* sender)
{
    // A format change is turned into a file name change. With no format there is nothing to
    // rename, so the change is passed up through ViewChanged.
    const QString format = FileDestOptions->ExportOptions->GetFileFormat();
    if (!format.isEmpty())
        DestFileController->SetFileFormat(format);
    else
        ViewChanged(sender);
}

void TFileDestController::SourceChanged()
{
    // Without a source the file name and the export part stay as they are.
    if (!SourceOptions)
        return;
    DestFileController->SetDefaultFileName(SourceOptions->BaseName);
    // A copy never overwrites the file it reads.
    auto* fileSource = dynamic_cast<TFileSourceOptions*>(SourceOptions);
    // The default name is applied first because the test needs the resulting path. A source that
    // is not a file gives a null cast and skips the test.
    if (fileSource && SameFile(fileSource->GetDataFile(), FileDestOptions->GetDestFile())) {
        // Works on a copy, since replace changes the string in place and BaseName belongs to the
        // source. "orders" becomes "orders_1" and "data*" becomes "data__1".
        QString name = SourceOptions->BaseName;
        DestFileController->SetDefaultFileName(name.replace(u'*', u'_') + QStringLiteral("_1"));
    }
    // Comes after the renaming, so the export part gets the final file before it hears of the
    // source.
    ExportController->DataFileChanged(FileDestOptions->GetDestFile());
    ExportController->SourceChanged(SourceOptions);
}

void TFileDestController::ShowDestData()
{
    const QString file = FileDestOptions->GetDestFile();
    // The type names are compared case-sensitively, so they must be spelled exactly like this.
    if (DestType == u"Excel" || DestType == u"Html")
        THyperLink::OpenUrl(file);
    else
        TFileViewerForm::ShowFile(file);
}
