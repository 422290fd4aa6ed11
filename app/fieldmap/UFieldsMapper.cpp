/*
 * Lets the user map the fields of one source item in a dialog, starting from its stored map text
 * or from a default map. SetController has to come before Execute, Prepare or GetText, which all
 * work through the controller.
 */
#include "app/fieldmap/UFieldsMapper.h"

#include "app/fieldmap/UMapFieldsDlg.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "core/text/UStringList.h"

TFieldsMapper::TFieldsMapper()
    : Dialog(std::make_unique<TMapFieldsDlg>()), UIPackage(std::make_unique<TFieldMapUIPackage>())
{
    UIPackage->InitByForm(Dialog.get());
}

TFieldsMapper::~TFieldsMapper() = default;

void TFieldsMapper::SetController(TFieldMapController* controller)
{
    Controller = controller;
    Controller->SetUIPackage(UIPackage.get());
}

bool TFieldsMapper::Execute(const QString& sourceItemName)
{
    Prepare(sourceItemName);
    return Dialog->Execute();
}

void TFieldsMapper::Prepare(const QString& sourceItemName)
{
    // No map list, or no text for this item, leads to the default map.
    const QString text = FieldsMaps ? FieldsMaps->Values(sourceItemName) : QString();
    if (text.isEmpty()) {
        BuildDefault();
        return;
    }
    // Both sides are set before the text, which refers to their fields.
    Controller->SetSourceOptions(SourceOptions);
    Controller->SetDestOptions(DestOptions);
    Controller->SetFieldMapText(text);
}

void TFieldsMapper::BuildDefault()
{
    Controller->SetSourceOptions(SourceOptions);
    Controller->SetDestOptions(DestOptions);
    Controller->DestChanged();
}

QString TFieldsMapper::GetText() const
{
    return Controller->GetFieldMapText();
}
