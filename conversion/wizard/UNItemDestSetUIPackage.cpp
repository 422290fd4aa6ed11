/*
 * Forwards the form to one contained package, which the session object factory makes for the item
 * type.
 */
#include "conversion/wizard/UNItemDestSetUIPackage.h"

#include "conversion/wizard/UConvertSessionObjectFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& itemType)
    : ContainPackage(GetSessionObjectFactory().NewDestSetContainUIPackage(itemType))
{
}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::InitByForm(QWidget* form)
{
    ContainPackage->InitByForm(form);
}
