/*
 * Keeps one process-wide table from case-folded class names to the functions that make the
 * classes, and turns a name into an object with it. Registration stores a pair of creators, either
 * of which may be empty. A creation copies the pair out under the lock and runs the creator after
 * the lock is released, so a constructor may itself use the registry. An unknown name is logged
 * and raised; a known name without the requested kind of creator raises the typecast error.
 */
#include "core/rtti/URttiUtil.h"

#include "core/log/ULog.h"
#include "platform/Exception.h"

#include <QHash>
#include <QWidget>
#include <mutex>

namespace {

struct TClassCreators {
    TObjectCreator plain;
    TComponentCreator component;
};

// Filled at start-up and by the session object factory, never emptied; a
// lock keeps a late registration safe beside a creation.
struct TClassRegistry {
    std::mutex lock;
    QHash<QString, TClassCreators> classes;
};

// Built on the first call, so a registration made while other static objects are still being set
// up finds a ready table.
TClassRegistry& Registry()
{
    static TClassRegistry registry;
    return registry;
}

QString Key(const QString& qualifiedName)
{
    return qualifiedName.toCaseFolded();
}

// Returns the pair by value, because the entry may only be touched under the lock. The inner block
// ends the lock before the logging and the throw.
TClassCreators FindCreators(const QString& qualifiedName)
{
    {
        TClassRegistry& registry = Registry();
        std::lock_guard guard(registry.lock);
        auto it = registry.classes.constFind(Key(qualifiedName));
        if (it != registry.classes.constEnd())
            return *it;
    }
    const QString message = QStringLiteral("Can not find class type: ") + qualifiedName;
    LogError(message);
    throw Exception(message);
}

TComponentCreator FindComponentCreator(const QString& qualifiedName)
{
    TComponentCreator creator = FindCreators(qualifiedName).component;
    if (!creator)
        TRttiUtil::RaiseInvalidCast();
    return creator;
}

} // namespace

void RegisterClassCreator(const QString& qualifiedName, TObjectCreator plain, TComponentCreator component)
{
    TClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    const QString key = Key(qualifiedName);
    if (!registry.classes.contains(key))
        registry.classes.insert(key, TClassCreators{std::move(plain), std::move(component)});
}

std::unique_ptr<TObject> CreateObjectByClassName(const QString& qualifiedName)
{
    TObjectCreator creator = FindCreators(qualifiedName).plain;
    // Every registrable class that is not a component has a constructor
    // without arguments; one that has none can only be made with an owner.
    if (!creator)
        TRttiUtil::RaiseInvalidCast();
    return std::unique_ptr<TObject>(creator());
}

std::unique_ptr<TObject> CreateComponentByClassName(const QString& qualifiedName)
{
    return std::unique_ptr<TObject>(FindComponentCreator(qualifiedName)(nullptr));
}

TObject* CreateComponentByClassName(const QString& qualifiedName, QObject& owner)
{
    return FindComponentCreator(qualifiedName)(&owner);
}

QString CastErrorText(const QString& declared, const QString& requested, const QString& real)
{
    return QStringLiteral("Cast Error: ") + declared + QStringLiteral(" to ") + requested +
           QStringLiteral(", Real type: ") + real;
}

void RaiseCastError(const QString& declared, const QString& requested, const QString& real)
{
    throw Exception(CastErrorText(declared, requested, real));
}

void TRttiUtil::RaiseInvalidCast()
{
    throw Exception(QStringLiteral("Invalid class typecast"));
}

QWidget* TRttiUtil::WidgetOwner(QObject* owner)
{
    // The cast gives null for an absent owner and for one of another class; testing the owner too
    // lets only the second raise.
    QWidget* parent = qobject_cast<QWidget*>(owner);
    if (owner && !parent)
        RaiseInvalidCast();
    return parent;
}
