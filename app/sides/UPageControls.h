#pragma once

#include <QString>

class QComboBox;
class TDBObjectFactory;

// The index of the combo box entry of exactly the name, else of the first
// entry equal to it without regard to case (a stored or typed name may not
// match the catalog's case, and "T" and "t" are two tables), else -1; an
// empty name never matches.
int FindComboEntry(const QComboBox& combo, const QString& name);
// Chooses the entry FindComboEntry finds; false, with no entry chosen, when
// there is none.
bool ChooseComboEntry(QComboBox& combo, const QString& name);
// "DB: " + the side's connection + ", Table: " + [schema "."] table, both trimmed.
QString TableItemDesc(const TDBObjectFactory& side, const QString& schema, const QString& table);
