#pragma once

#include <QString>

// The root of every class that is created by name, cast with a checked
// cast, or named in a message. ClassName() gives the class's T-name
// ("TDB2Reader"); C++ type names are mangled and never shown.
class TObject {
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};
