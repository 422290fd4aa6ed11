#pragma once

#include "platform/ssh/SshHostKey.h"

#include <QString>

// Known host keys, one file per key name in a folder: "<name>.key" holding
// one "type base64" line. Names are host names; they are compared without
// regard to case and encoded so that no name can leave the folder. The
// folder and its files are readable by the user only.
class SshHostKeyStorage {
public:
    explicit SshHostKeyStorage(QString folder) : m_folder(std::move(folder)) {}

    const QString& Folder() const { return m_folder; }
    // The stored key of that name; an empty key when none is stored or the
    // stored file is not a usable key.
    SshHostKey Find(const QString& name) const;
    // Stores the key under the name, replacing an older one. Raises when the
    // file cannot be written.
    void Add(const QString& name, const SshHostKey& key);
    // The file that holds (or would hold) the key of that name.
    QString FileName(const QString& name) const;

private:
    QString m_folder;
};
