#pragma once

#include "core/protocols/USessionFileSetting.h"
#include "core/rtti/UObject.h"
#include "platform/settings/MruList.h"

#include <memory>

// The base of a session: the file it was last saved to or opened from, the
// ".bak" copy kept on save, the recent-file list of its session type and
// the test whether it changed since it was saved. The subclass holds the
// models: its SaveAs and Open call these first, then write or read them.
class TTaskSession : public TObject {
    LVX_CLASS(TTaskSession)
public:
    // Recent session files of this session type; keeps nothing until a file
    // setting names its subkey.
    TMruList RecentList;
    QString Filter;
    QString DefaultExt;
    // Section of the session file; empty until set.
    QString Section;
    // Empty for a session never saved or opened.
    QString FileName;

    // The recent list's key becomes the product key + "\" + RecentSubKey;
    // Filter, DefaultExt and Section are copied.
    void SetSessionFileSetting(const TSessionFileSetting& setting);

    // Keeps an existing file of that name as name + ".bak" (replacing an
    // older copy; a failed copy does not stop the save) and adds the name
    // to the recent list.
    virtual void SaveAs(const QString& fileName);
    // Adds the name to the recent list.
    virtual void Open(const QString& fileName);
    virtual bool IsSame(const TTaskSession& other) const = 0;
    // Writes every model to the file; nothing else (no ".bak", no recent entry).
    virtual void SaveModels(const QString& fileName) = 0;
    virtual bool IsEmpty() const = 0;
    // A new session of the same convert type; the caller owns it.
    virtual std::unique_ptr<TTaskSession> NewEmptySession() const = 0;
    virtual QString GetDescription() const = 0;

    // True for a session never saved, or one that differs from what its
    // file holds (read into a new empty session), or whose file can no
    // longer be read so (a table it names dropped since): the user is then
    // asked whether to save it, never shown the failure of a comparison
    // nobody asked for.
    bool IsChanged() const;
    // The file name when set, else the description.
    QString GetTitle() const;
};

// The key of a session type's recent-file list: the product key + "\" +
// its subkey; empty (a list that keeps nothing) when it names none.
QString RecentSessionsKey(const TSessionFileSetting& setting);
