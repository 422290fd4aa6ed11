#pragma once

#include "conversion/wizard/maps/UItemMapColumnController.h"

#include <memory>

class TFieldsMapper;
class TItemMapFiledsConfigColumnView;
class TStringList;
class TTableFieldMapController;
class TTableItemMapDestColumnView;

// The source column of the tables-to-tables map.
class TTableItemMapSourceColumnController : public TItemMapSourceColumnController {
    LVX_CLASS(TTableItemMapSourceColumnController)
public:
    void InitUI(TPartUIPackage* package) override;
};

// The destination column: pairs rows with target tables and keeps the
// pairs in the map's entries.
class TTableItemMapDestColumnController : public TItemMapDestColumnController {
    LVX_CLASS(TTableItemMapDestColumnController)
public:
    void InitUI(TPartUIPackage* package) override;
    // The loaded target schema's tables become the choices; each row shows
    // its stored pair.
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    void SourceSetChanged() override;
    // The destination set's tables become the choices; every row is paired anew.
    void DestSetChanged(QObject* sender) override;
    // Rows that were "To Be Created" show the table the run made.
    void AfterConvert(QObject* sender) override;

    TTableItemMapDestColumnView& TableView() const;
};

// The fields column: one field map per paired row, built by default and
// edited in Map Fields, kept in the destination column's FieldsMaps.
class TTableItemMapFiledsConfigColumnController : public TItemMapFiledsConfigColumnController {
    LVX_CLASS(TTableItemMapFiledsConfigColumnController)
public:
    TTableItemMapFiledsConfigColumnController();
    ~TTableItemMapFiledsConfigColumnController() override;

    const std::unique_ptr<TTableFieldMapController> FieldMapController;
    const std::unique_ptr<TFieldsMapper> Mapper;
    // The destination column's list; not owned.
    TStringList* FieldsMaps = nullptr;

    // The model must be a TNToNItemMapOptions.
    void SetModel(TDataConvertModel* model) override;
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    bool DoValidate() override;
    void SourceSetChanged() override;

    TItemMapFiledsConfigColumnView& FieldsView() const;
    // Both sets describe the row's pair.
    void PrepareRow(int row);
    // The mapper's text of the row's pair, for a paired row.
    void StoreRow(int row);
    void DefaultMapRow(int row);
    void DefaultMapAll();
    // The paired rows whose source has no map yet.
    void DefaultMapMissing();
    // Map Fields for the selected row; OK stores its map, Cancel keeps the old.
    void ConfigFieldsClick(QObject* sender);
    // Another destination chosen for the row: the map made for the old one
    // goes; a table gets its default map, "To Be Created" gets its own at
    // run time.
    void DestPicked(int row);

private:
    bool IsPaired(int row) const;
};
