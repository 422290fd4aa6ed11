/*
 * Makes and owns the UI parts of one wizard and binds them to the widgets of a form. The session
 * object factory picks the parts that depend on the convert type, while rows selection and
 * miscellaneous have a fixed class. Construction only makes the parts; they get their controls
 * later, through InitByForm, either all from one form or one by one from the wizard's pages.
 */
#include "conversion/wizard/wizards/UConvertUIPackage.h"

#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "platform/Exception.h"

namespace {

// Names the absent part in the error, so a factory that delivers none for a convert type is
// noticed before the null pointer is used.
void RequirePart(const void* part, const char* name)
{
    if (!part)
        throw Exception(QStringLiteral("TConvertUIPackage.InitByForm, ") + QLatin1String(name) +
                        QStringLiteral("=nil"));
}

} // namespace

TConvertUIPackage::TConvertUIPackage(const TConvertTypeOptions& convertTypeOptions)
    : ConvertTypeOptions(convertTypeOptions)
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    SourceAreaUIPackage = factory.NewSourceAreaUIPackage(convertTypeOptions);
    DestAreaUIPackage = factory.NewDestAreaUIPackage(convertTypeOptions);
    ItemMapUIPackage = factory.NewItemMapUIPackage(convertTypeOptions);
    RowsSelectUIPackage = std::make_unique<TConvertRowsSelectUIPackage>();
    ConvertExecuteUIPackage = factory.NewExecuteUIPackage(convertTypeOptions);
    MiscUIPackage = std::make_unique<TConvertMiscUIPackage>();
}

TConvertUIPackage::~TConvertUIPackage()
{
    SourceAreaUIPackage.reset();
    DestAreaUIPackage.reset();
    ItemMapUIPackage.reset();
    RowsSelectUIPackage.reset();
    ConvertExecuteUIPackage.reset();
    MiscUIPackage.reset();
}

void TConvertUIPackage::InitByForm(QWidget* form)
{
    // All checks come before the first binding, so a missing part leaves nothing half bound. Rows
    // selection and miscellaneous need no check, since make_unique never returns null.
    RequirePart(SourceAreaUIPackage.get(), "SourceAreaUIPackage");
    RequirePart(DestAreaUIPackage.get(), "DestAreaUIPackage");
    RequirePart(ItemMapUIPackage.get(), "ItemMapUIPackage");
    RequirePart(ConvertExecuteUIPackage.get(), "ConvertExecuteUIPackage");
    SourceAreaUIPackage->InitByForm(form);
    DestAreaUIPackage->InitByForm(form);
    ItemMapUIPackage->InitByForm(form);
    RowsSelectUIPackage->InitByForm(form);
    ConvertExecuteUIPackage->InitByForm(form);
    MiscUIPackage->InitByForm(form);
}

TXTo1UIPackage::TXTo1UIPackage(const TConvertTypeOptions& convertTypeOptions) : TConvertUIPackage(convertTypeOptions)
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    FieldMapUIPackage = factory.NewFieldMapUIPackage(convertTypeOptions);
    PreviewUIPackage = factory.NewPreviewUIPackage(convertTypeOptions);
}

TXTo1UIPackage::~TXTo1UIPackage()
{
    FieldMapUIPackage.reset();
    PreviewUIPackage.reset();
}

void TXTo1UIPackage::InitByForm(QWidget* form)
{
    TConvertUIPackage::InitByForm(form);
    FieldMapUIPackage->InitByForm(form);
    PreviewUIPackage->InitByForm(form);
}

TBatchConvertUIPackage::TBatchConvertUIPackage(const TConvertTypeOptions& convertTypeOptions)
    : TConvertUIPackage(convertTypeOptions)
{
    // The base constructor has already made both packages, so they can be linked here. The grid
    // only borrows the column configuration; the item map package still owns it.
    auto* execute = TRttiUtil::CheckedCast<TNItemConvertExecuteUIPackage>(ConvertExecuteUIPackage.get());
    execute->GridBatchOutputUIPackage->ColumnConfig = ItemMapUIPackage->ColumnConfig.get();
}
