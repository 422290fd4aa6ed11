#pragma once

#include "platform/settings/MruList.h"

// The SQL files the SQL windows opened or saved, most recent first, in
// the registry stand-in under Software\Quillmar\Lantrovex\SqlFileList (at
// most 10). Only added to; nothing in the program reads it.
class TSqlMruList {
public:
    TSqlMruList();
    void AddFile(const QString& path);
    QStringList Files() const { return m_list.Items(); }

private:
    TMruList m_list;
};
