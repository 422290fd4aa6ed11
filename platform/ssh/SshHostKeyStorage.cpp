/*
 * Stores each host key as a small text file whose name is derived from the key name. Add and Find
 * both go through FileName, so they meet at the same file. SshHostKey does the conversion to and
 * from text.
 */
#include "platform/ssh/SshHostKeyStorage.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

QString SshHostKeyStorage::FileName(const QString& name) const
{
    // Percent-encoding leaves only letters, digits and "-._~": no separator
    // survives, and the suffix keeps "." and ".." from being the whole name.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name.toLower()));
    // "A:22" becomes "a%3A22.key".
    return QDir(m_folder).filePath(encoded + QStringLiteral(".key"));
}

SshHostKey SshHostKeyStorage::Find(const QString& name) const
{
    QFile file(FileName(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SshHostKey::FromText(QString::fromLatin1(file.readAll()));
}

void SshHostKeyStorage::Add(const QString& name, const SshHostKey& key)
{
    const QString fileName = FileName(name);
    if (!QDir().mkpath(m_folder))
        throw Exception(QStringLiteral("Cannot create \"%1\"").arg(m_folder));
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file that replaces the old one only at commit, so a failure
    // before that leaves the earlier key intact. The permissions are set before the file gets its
    // final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(key.Text().toLatin1() + '\n') < 0 ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit())
        throw Exception(QStringLiteral("Cannot write the host key file \"%1\": %2").arg(fileName, file.errorString()));
}
