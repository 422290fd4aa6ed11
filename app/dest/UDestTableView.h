#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"

#include <QPointer>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QObject;
class QTableWidget;
class TDBDictionary;
class TDestSchemaUIPackage;
class TDestTableCreator;
class TDestTableUIPackage;
class TSourceOptions;

// The target schema of a copy into a table, and the grid of its tables
// where the page has one. A side without schemas hides the choice.
class TDestSchemaView : public TDataConvertView {
    LVX_CLASS(TDestSchemaView)
public:
    explicit TDestSchemaView(TDestSchemaUIPackage& package);

    QString GetSchema() const;
    // Chooses the schema of exactly the name, else one equal without regard
    // to case; a name that is not listed chooses the first schema.
    void SetSchema(const QString& name);
    // The schema's tables, one per row, where the page has the grid.
    void RefreshTableGrid();

private:
    void SchemaChange(QObject* sender);

    QPointer<QLabel> m_label;
    QPointer<QComboBox> m_schemas;
    QPointer<QTableWidget> m_grid;
    TDBDictionary& m_dictionary;
};

// The target table, its load type and, for Update and Upsert, the update
// key: the table's single-column unique keys first, then its other columns
// (ID and id are two); the user may also type a key.
class TDestTableView : public TDataConvertView {
    LVX_CLASS(TDestTableView)
public:
    explicit TDestTableView(TDestTableUIPackage& package);
    ~TDestTableView() override;

    // The source the New Table button derives a table from; not owned.
    void SetSourceOptions(TSourceOptions* sourceOptions);
    // A new schema rebuilds the table list and keeps the chosen name when listed.
    void SetSchema(const QString& name);
    QString GetSchema() const { return m_schema; }
    QString GetTable() const;
    // Chooses the table of exactly the name, else one equal without regard
    // to case, or none; then the update keys follow.
    void SetTable(const QString& name);
    QString GetLoadType() const;
    void SetLoadType(const QString& loadType);
    // The typed text or the chosen entry.
    QString GetUpdateKey() const;
    // Chooses the key of exactly the name, else one equal without regard to
    // case, or none.
    void SetUpdateKey(const QString& name);
    // Chooses the table and, when it is listed, reports the change.
    void SuggestTable(const QString& name);
    // Table, load type and, for Update and Upsert, the update key.
    bool Validate() override;

    void RefreshTables();
    void RefreshClick();
    void NewTableClick();
    void ShowTableData();
    void ShowTableCount();
    TDestTableCreator& TableCreator() const { return *m_creator; }

private:
    void TableChange(QObject* sender);
    void LoadTypeChange(QObject* sender);
    void RefreshUpdateKeys();
    void UpdateKeyVisibility();

    QPointer<QComboBox> m_tables;
    QPointer<QAbstractButton> m_newTable;
    QPointer<QAbstractButton> m_refresh;
    QPointer<QComboBox> m_loadTypes;
    QPointer<QLabel> m_updateKeyLabel;
    QPointer<QComboBox> m_updateKeys;
    // Takes a typed key by its exact name first, while the view lives.
    std::unique_ptr<QObject> m_typedKeyChooser;
    TDBDictionary& m_dictionary;
    std::unique_ptr<TDestTableCreator> m_creator;
    QString m_schema;
};
