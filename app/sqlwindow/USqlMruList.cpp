/*
 * Adds the paths it is given to one recent-files list under a fixed settings key.
 */
#include "app/sqlwindow/USqlMruList.h"

TSqlMruList::TSqlMruList() : m_list(QStringLiteral("Software\\Quillmar\\Lantrovex\\SqlFileList")) {}

void TSqlMruList::AddFile(const QString& path)
{
    m_list.AddString(path);
}
