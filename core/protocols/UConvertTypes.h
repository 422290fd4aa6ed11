#pragma once

#include <QString>

// Rules on convert-type names ("TableToTable", "TableSetToTable"): a type
// whose name contains "Set" (case-sensitive) stands for many items.
bool IsSetType(const QString& typeName);
// The item type of a set type: the text before the first "Set"
// ("TableSet" gives "Table"); empty when there is no "Set".
QString GetItemType(const QString& setTypeName);
// The word for the items of a set type in run messages: "tables",
// "collections" or "files".
QString GetItemsWord(const QString& setTypeName);
// Items read from files: "Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf".
bool IsFileItemType(const QString& itemType);
