#pragma once

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QObject;
class TDBObjectFactory;

// The index of the combo box entry of exactly the name, else of the one
// entry equal to it without regard to case (a stored or typed name may not
// match the catalog's case, and "T" and "t" are two tables), else -1; an
// empty name never matches. A name two or more entries equal without
// regard to case (id for ID and Id) matches none of them; `alike` tells.
int FindComboEntry(const QComboBox& combo, const QString& name, bool* alike = nullptr);
// Chooses the entry FindComboEntry finds; false, with no entry chosen, when
// there is none.
bool ChooseComboEntry(QComboBox& combo, const QString& name);
// Makes an editable combo box take the name the user typed, when he leaves
// the box (Enter, Tab, a click elsewhere), by FindComboEntry, and then run
// chosen; a name no entry matches stays as typed and is not added to the
// list, as does one that two entries equal without regard to case. The
// box's own lookup would take the first entry equal without regard to case
// ("id" choosing ID). It lasts as long as the object returned
// (chosen may then refer to its owner).
std::unique_ptr<QObject> ChooseTypedEntryExactFirst(QComboBox& combo, std::function<void()> chosen);
// "DB: " + the side's connection + ", Table: " + [schema "."] table, both trimmed.
QString TableItemDesc(const TDBObjectFactory& side, const QString& schema, const QString& table);
