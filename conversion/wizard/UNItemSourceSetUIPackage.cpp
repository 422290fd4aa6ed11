/*
 * Hands the form to the package for choosing items and, for file item types, also to a source
 * package that carries the set type.
 */
#include "conversion/wizard/UNItemSourceSetUIPackage.h"

#include "conversion/wizard/UConvertSessionObjectFactory.h"
#include "conversion/wizard/USourceUIPackage.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString& itemType, const QString& setType)
{
    TConvertSessionObjectFactory& factory = GetSessionObjectFactory();
    ChoicePackage = factory.NewSourceSetChoiceUIPackage(itemType);
    if (TConvertSessionObjectFactory::IsFileType(itemType)) {
        SourcePackage = factory.NewSourceUIPackage(itemType);
        SourcePackage->SetType = setType;
    }
}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::InitByForm(QWidget* form)
{
    ChoicePackage->InitByForm(form);
    // Null unless the constructor found a file item type.
    if (SourcePackage)
        SourcePackage->InitByForm(form);
}
