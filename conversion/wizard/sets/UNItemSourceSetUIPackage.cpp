/*
 * Builds the controls of a many-item source set from a choice part and, for file items, a source
 * part.
 */
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"

#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/sets/USourceUIPackage.h"
#include "core/protocols/UConvertTypes.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString& itemType, const QString& setType)
{
    IConvertPartFactory& factory = GetPartFactory();
    ChoicePackage = factory.NewSourceSetChoiceUIPackage(itemType);
    if (IsFileItemType(itemType)) {
        SourcePackage = factory.NewSourceUIPackage(itemType);
        // Set before InitByForm runs, so the source part knows its set type when it looks for
        // controls.
        SourcePackage->SetType = setType;
    }
}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::InitByForm(QWidget* form)
{
    ChoicePackage->InitByForm(form);
    // Null for items that are not files.
    if (SourcePackage)
        SourcePackage->InitByForm(form);
}
