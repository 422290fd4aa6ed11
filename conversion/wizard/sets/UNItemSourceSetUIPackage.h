#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <memory>

class TSourceUIPackage;

// The controls of a many-item source set: the choice's, and for file items
// also those of the source item, shown with the set type.
class TNItemSourceSetUIPackage : public TPartUIPackage {
    LVX_CLASS(TNItemSourceSetUIPackage)
public:
    // Makes the parts for the item type through the session object factory.
    TNItemSourceSetUIPackage(const QString& itemType, const QString& setType);
    ~TNItemSourceSetUIPackage() override;

    std::unique_ptr<TPartUIPackage> ChoicePackage;
    // File items only; none otherwise.
    std::unique_ptr<TSourceUIPackage> SourcePackage;

    void InitByForm(QWidget* form) override;
};
