#pragma once

#include "core/rtti/UObject.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

// The class registry: the framework never names its concrete classes, it
// creates them by a qualified name ("UDB2DBHelper.TDB2DBHelper": module,
// ".", class) and checks the result against the class it expects.
//
// Registration is explicit and happens before the first request:
//
//     TRttiUtil::GetType<TDB2DBHelper>();   // "UDB2DBHelper.TDB2DBHelper"
//     TRttiUtil::GetType<TDB2UniProvider>("DB2UniProvider.TDB2UniProvider");
//
// Creation and checked casts:
//
//     auto helper = TRttiUtil::CreateObjectAs<TDBHelper>("UDB2DBHelper.TDB2DBHelper");
//     auto form = TRttiUtil::CreateComponentAs<TDBLogonForm>("UDB2LogonForm.TDB2LogonForm");
//     TTableSourceUIPackage* p = TRttiUtil::CheckedCast<TTableSourceUIPackage>(partPackage);
//
// A name that is not registered raises "Can not find class type: " + name
// (and logs it on the "Global" logger); an object of the wrong class raises
// "Cast Error: " + declared + " to " + requested + ", Real type: " + real,
// and a new object that fails its check is freed first. Every class passed
// to these templates declares its T-name with LVX_CLASS.
//
// A component is a QObject-based class made with an owner (its Qt parent):
// its constructor takes a QObject* or, for widgets, a QWidget*. A plain class
// is made with its constructor without arguments.

class QWidget;

using TObjectCreator = std::function<TObject*()>;
using TComponentCreator = std::function<TObject*(QObject* owner)>;

// Registers the creators under the name; a name registered before keeps
// its first creators. Names are found without regard to case.
void RegisterClassCreator(const QString& qualifiedName, TObjectCreator plain, TComponentCreator component);

// A new object of the class registered under the name, made without
// arguments; raises "Can not find class type: " + name when none is.
std::unique_ptr<TObject> CreateObjectByClassName(const QString& qualifiedName);
// A new component without owner; the caller owns it. Raises "Invalid class
// typecast" when the registered class is not a component.
std::unique_ptr<TObject> CreateComponentByClassName(const QString& qualifiedName);
// A new component owned by the owner (freeing it earlier is allowed: Qt
// then takes it off the owner's children).
TObject* CreateComponentByClassName(const QString& qualifiedName, QObject& owner);

// "Cast Error: " + declared + " to " + requested + ", Real type: " + real.
QString CastErrorText(const QString& declared, const QString& requested, const QString& real);
[[noreturn]] void RaiseCastError(const QString& declared, const QString& requested, const QString& real);

class TRttiUtil {
public:
    TRttiUtil() = delete;

    // Registers T under "U" + its name without the T + "." + its name, the
    // module naming rule of the program.
    template <class T>
    static void GetType()
    {
        const QString name = T::StaticClassName();
        GetType<T>(QStringLiteral("U") + name.mid(1) + u'.' + name);
    }

    template <class T>
    static void GetType(const QString& qualifiedName)
    {
        static_assert(std::is_base_of_v<TObject, T>, "registered classes derive from TObject");
        static_assert(HasOwnClassName<T>, "registered classes declare their name with LVX_CLASS");
        static_assert(!std::is_abstract_v<T>, "an abstract class cannot be created by name");
        TObjectCreator plain;
        TComponentCreator component;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            plain = [] { return static_cast<TObject*>(new T()); };
        if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<QObject, T>) {
            if constexpr (std::is_constructible_v<T, QObject*>) {
                component = [](QObject* owner) { return static_cast<TObject*>(new T(owner)); };
            } else if constexpr (std::is_constructible_v<T, QWidget*>) {
                component = [](QObject* owner) { return static_cast<TObject*>(new T(WidgetOwner(owner))); };
            }
        }
        RegisterClassCreator(qualifiedName, std::move(plain), std::move(component));
    }

    // The object as T when it is a T (or derives from it); an absent object
    // passes as absent; otherwise the cast error naming S, T and the
    // object's class. Keeps the constness of the pointer.
    template <class T, class S>
    static auto CheckedCast(S* object) -> std::conditional_t<std::is_const_v<S>, const T*, T*>
    {
        using Declared = std::remove_const_t<S>;
        static_assert(HasOwnClassName<Declared> && HasOwnClassName<T>,
                      "checked casts name classes that declare LVX_CLASS");
        return CheckedCast<T>(object, Declared::StaticClassName());
    }

    // The same, naming the declared type explicitly ("TComponent").
    template <class T, class S>
    static auto CheckedCast(S* object, const QString& declaredName)
        -> std::conditional_t<std::is_const_v<S>, const T*, T*>
    {
        static_assert(HasOwnClassName<T>, "checked casts name classes that declare LVX_CLASS");
        using Result = std::conditional_t<std::is_const_v<S>, const T, T>;
        if (!object)
            return nullptr;
        if (auto* result = dynamic_cast<Result*>(object))
            return result;
        RaiseCastError(declaredName, T::StaticClassName(), object->ClassName());
    }

    // Ownership passes through: the object comes back as T, or is freed
    // when it is not a T and the cast error is raised.
    template <class T, class S>
    static std::unique_ptr<T> CheckedCast(std::unique_ptr<S> object)
    {
        T* result = CheckedCast<T>(object.get());
        object.release();
        return std::unique_ptr<T>(result);
    }

    template <class T, class S>
    static std::unique_ptr<T> CheckedCast(std::unique_ptr<S> object, const QString& declaredName)
    {
        T* result = CheckedCast<T>(object.get(), declaredName);
        object.release();
        return std::unique_ptr<T>(result);
    }

    // CreateObjectByClassName, checked from "TObject" to T.
    template <class T>
    static std::unique_ptr<T> CreateObjectAs(const QString& qualifiedName)
    {
        return CheckedCast<T>(CreateObjectByClassName(qualifiedName));
    }

    // CreateComponentByClassName without owner, checked from "TComponent" to T.
    template <class T>
    static std::unique_ptr<T> CreateComponentAs(const QString& qualifiedName)
    {
        return CheckedCast<T>(CreateComponentByClassName(qualifiedName), ComponentTypeName());
    }

    // The same with an owner, which owns the result.
    template <class T>
    static T* CreateComponentAs(const QString& qualifiedName, QObject& owner)
    {
        std::unique_ptr<TObject> created(CreateComponentByClassName(qualifiedName, owner));
        T* result = CheckedCast<T>(created.get(), ComponentTypeName());
        created.release();
        return result;
    }

    static QString ComponentTypeName() { return QStringLiteral("TComponent"); }
    [[noreturn]] static void RaiseInvalidCast();
    // The owner as the parent of a new widget: absent stays absent; an owner
    // that is not a widget raises "Invalid class typecast".
    static QWidget* WidgetOwner(QObject* owner);
};
