#pragma once

#include <QString>

class QComboBox;
class TDBObjectFactory;

// Chooses the combo box entry equal to the name without regard to case;
// false, with no entry chosen, when there is none (an empty name never matches).
bool ChooseComboEntry(QComboBox& combo, const QString& name);
// "DB: " + the side's connection + ", Table: " + [schema "."] table, both trimmed.
QString TableItemDesc(const TDBObjectFactory& side, const QString& schema, const QString& table);
