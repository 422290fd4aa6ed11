#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

// The base of the packages of one source item. A package shown for one
// item of a set ("SetTypeNTo1", "SetTypeNToN") disables its choice controls.
class TSourceUIPackage : public TPartUIPackage {
    LVX_CLASS(TSourceUIPackage)
public:
    QString SetType = QStringLiteral("SetType1To1");
};
