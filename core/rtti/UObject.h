#pragma once

#include <QString>
#include <type_traits>

// Declares a class's T-name: StaticClassName() for code that knows the type
// (the checked cast names the requested class with it), and the ClassName()
// override for code that holds an object through a base. Put it first in
// the class body, as with Q_OBJECT; it leaves the access at private:
//
//     class TDB2Reader : public TUniDBReader {
//         LVX_CLASS(TDB2Reader)
//     public:
//         ...
//
// LvxSelf lets the class registry and the checked cast refuse at compile
// time a class that forgot the macro (it would otherwise borrow its base's name).
#define LVX_CLASS(Name)                                                                                                \
public:                                                                                                                \
    using LvxSelf = Name;                                                                                              \
    static QString StaticClassName()                                                                                   \
    {                                                                                                                  \
        return QStringLiteral(#Name);                                                                                  \
    }                                                                                                                  \
    QString ClassName() const override                                                                                 \
    {                                                                                                                  \
        return StaticClassName();                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:

// The root of every class that is created by name, cast with a checked
// cast, or named in a message. ClassName() gives the class's T-name
// ("TDB2Reader"); C++ type names are mangled and never shown.
class TObject {
public:
    using LvxSelf = TObject;
    static QString StaticClassName() { return QStringLiteral("TObject"); }

    virtual ~TObject() = default;
    virtual QString ClassName() const { return StaticClassName(); }
};

// True when T declared its own name with LVX_CLASS (TObject declares its own).
template <class T>
inline constexpr bool HasOwnClassName = std::is_same_v<typename T::LvxSelf, T>;
