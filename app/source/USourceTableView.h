#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDBDictionary;
class TSourceSchemaUIPackage;
class TSourceTableUIPackage;

// The schema choice of a table source: the source side's schemas, and the
// Show Views flag. A side without schemas shows the flag alone.
class TSourceSchemaView : public TDataConvertView {
    LVX_CLASS(TSourceSchemaView)
public:
    explicit TSourceSchemaView(TSourceSchemaUIPackage& package);

    QString GetSchema() const;
    // Chooses the schema of exactly the name, else one equal without regard
    // to case; one that is not listed is reported and leaves no choice. An
    // empty name changes nothing.
    void SetSchema(const QString& name);
    bool GetShowViews() const;
    void SetShowViews(bool showViews);
    // "choice or input schema name" when schemas are listed and none is chosen.
    bool Validate() override;

private:
    QPointer<QLabel> m_label;
    QPointer<QComboBox> m_schemas;
    QPointer<QCheckBox> m_showViews;
    TDBDictionary& m_dictionary;
};

// The table choice of a table source: the tables (and views) of a schema.
class TSourceTableView : public TDataConvertView {
    LVX_CLASS(TSourceTableView)
public:
    explicit TSourceTableView(TSourceTableUIPackage& package);

    // Each rebuilds the list when the value changes (names with case).
    void SetSchema(const QString& name);
    void SetShowViews(bool showViews);
    bool GetShowViews() const { return m_showViewsFlag; }
    QString GetTable() const;
    // Chooses the table of exactly the name, else one equal without regard
    // to case ("T" and "t" are two tables); one that is not listed is
    // reported and leaves no choice.
    void SetTable(const QString& name);
    // The schema's tables, then its views with Show Views; the chosen table
    // stays chosen while it is listed.
    void RefreshTables();
    // A source SQL window on the chosen table's rows.
    void ShowTableData();
    // "choice or input table name" when no table is chosen.
    bool Validate() override;

private:
    QPointer<QLabel> m_label;
    QPointer<QComboBox> m_tables;
    QPointer<QPushButton> m_showData;
    TDBDictionary& m_dictionary;
    QString m_schema;
    bool m_showViewsFlag = false;
};
