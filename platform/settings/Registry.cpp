/*
 * Maps backslash-separated key paths and value names onto QSettings files and groups. Each public
 * function opens its key afresh through Open, which picks the file, enters the groups and notes
 * whether they were all there; FindValue then looks up a value name in the group entered.
 * Functions that change something end with Flush, so the next call, which builds a new QSettings,
 * finds the change in the file. No state is kept between calls.
 */
#include "platform/settings/Registry.h"

#include <QFile>
#include <QSettings>
#include <memory>

namespace Registry {
namespace {

// "%" is escaped as well, so that Unescape can tell an escape from a name that happens to contain
// "%2F": "a/b" becomes "a%2Fb", while "a%2Fb" becomes "a%252Fb".
QString Escape(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString Unescape(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A "%" that does not begin one of the three escapes is copied as it stands, so a foreign
        // spelling in the file still yields a name.
        if (name[i] == u'%' && i + 2 < name.size()) {
            const QString code = name.mid(i + 1, 2).toUpper();
            if (code == u"25") {
                out += u'%';
                // Skips the two code digits; the loop's own step passes the "%".
                i += 2;
                continue;
            }
            if (code == u"2F") {
                out += u'/';
                i += 2;
                continue;
            }
            if (code == u"5C") {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// An opened key: the settings file and the group path inside it, each part
// already resolved to the spelling stored in the file.
struct OpenKey {
    std::unique_ptr<QSettings> settings;
    // False once any group on the path is missing. Readers and deleters then give up, while
    // WriteString goes on and so creates the groups.
    bool exists = true;
};

QStringList SplitKey(const QString& key)
{
    QStringList parts;
    for (const QString& p : key.split(u'\\', Qt::SkipEmptyParts))
        parts << p;
    return parts;
}

OpenKey Open(const QString& key)
{
    QStringList parts = SplitKey(key);
    QString organisation = QStringLiteral("Quillmar");
    QString application = QStringLiteral("Registry");
    // "Software\A\B\C\D" opens application B of organisation A and enters the groups C and D. A
    // path with fewer than three parts, or with another first part, goes to the default file with
    // all its parts as groups.
    if (parts.size() >= 3 && parts[0].compare(u"Software", Qt::CaseInsensitive) == 0) {
        organisation = parts[1];
        application = parts[2];
        parts = parts.mid(3);
    }
    OpenKey k;
    k.settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
    for (const QString& part : parts) {
        QString stored = Escape(part);
        bool found = false;
        // The spelling already in the file wins, so "tables" enters an existing group "Tables"
        // instead of starting a second one beside it.
        for (const QString& g : k.settings->childGroups()) {
            if (Unescape(g).compare(part, Qt::CaseInsensitive) == 0) {
                stored = g;
                found = true;
                break;
            }
        }
        if (!found)
            k.exists = false;
        // Entered even when missing: the parts below it are then looked for, and a value written,
        // in the right place.
        k.settings->beginGroup(stored);
    }
    return k;
}

// The stored spelling of a value name, or the escaped name when it is new.
std::optional<QString> FindValue(QSettings& s, const QString& name)
{
    for (const QString& v : s.childKeys())
        if (Unescape(v).compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

void Flush(QSettings& s)
{
    // Written out first, so that the file exists when its permissions are narrowed.
    s.sync();
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool KeyExists(const QString& key)
{
    OpenKey k = Open(key);
    // A path that ends at the application has no group to miss, so a key counts as present only
    // when it holds a value or a subkey.
    return k.exists && (!k.settings->childKeys().isEmpty() || !k.settings->childGroups().isEmpty());
}

bool ValueExists(const QString& key, const QString& name)
{
    OpenKey k = Open(key);
    return k.exists && FindValue(*k.settings, name).has_value();
}

std::optional<QString> ReadString(const QString& key, const QString& name)
{
    OpenKey k = Open(key);
    if (!k.exists)
        return std::nullopt;
    auto stored = FindValue(*k.settings, name);
    if (!stored)
        return std::nullopt;
    return k.settings->value(*stored).toString();
}

void WriteString(const QString& key, const QString& name, const QString& value)
{
    OpenKey k = Open(key);
    auto stored = FindValue(*k.settings, name);
    // An existing value keeps its stored spelling; writing under the new one would leave two
    // values that differ only in case.
    k.settings->setValue(stored.value_or(Escape(name)), value);
    Flush(*k.settings);
}

void DeleteValue(const QString& key, const QString& name)
{
    OpenKey k = Open(key);
    if (!k.exists)
        return;
    if (auto stored = FindValue(*k.settings, name)) {
        k.settings->remove(*stored);
        Flush(*k.settings);
    }
}

void DeleteKey(const QString& key)
{
    // For a path that ends at the application the group is empty, and the removal below clears all
    // of that file's settings.
    OpenKey k = Open(key);
    if (!k.exists)
        return;
    // remove("") on a group removes the group with everything below it.
    k.settings->remove(QString());
    Flush(*k.settings);
}

QStringList ValueNames(const QString& key)
{
    OpenKey k = Open(key);
    QStringList names;
    if (k.exists)
        for (const QString& v : k.settings->childKeys())
            names << Unescape(v);
    return names;
}

QStringList SubKeyNames(const QString& key)
{
    OpenKey k = Open(key);
    QStringList names;
    if (k.exists)
        for (const QString& g : k.settings->childGroups())
            names << Unescape(g);
    return names;
}

QString StorageFileName(const QString& key)
{
    // Needs no existing key: the file's name follows from the path alone.
    return Open(key).settings->fileName();
}

} // namespace Registry
