/*
 * Wraps the container's UI package, which the factory picks by item type, and lets it find its
 * controls on the form.
 */
#include "conversion/wizard/sets/UNItemDestSetUIPackage.h"

#include "conversion/wizard/mvc/UConvertPartFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& itemType)
    : ContainPackage(GetPartFactory().NewDestSetContainUIPackage(itemType))
{
}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::InitByForm(QWidget* form)
{
    ContainPackage->InitByForm(form);
}
