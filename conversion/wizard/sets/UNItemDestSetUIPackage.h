#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <memory>

// The controls of a many-item destination set: those of its container.
class TNItemDestSetUIPackage : public TPartUIPackage {
    LVX_CLASS(TNItemDestSetUIPackage)
public:
    // Makes the container's package through the session object factory.
    explicit TNItemDestSetUIPackage(const QString& itemType);
    ~TNItemDestSetUIPackage() override;

    std::unique_ptr<TPartUIPackage> ContainPackage;

    void InitByForm(QWidget* form) override;
};
