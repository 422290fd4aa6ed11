#pragma once

#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

#include <QStringList>

#include <memory>
#include <vector>

class TConvertTypeOptions;
class TDestSetOptions;
class TItemMapDestColumnOptions;
class TItemMapSourceColumnOptions;
class TSourceSetOptions;

// Pairs the source items with destination items and prepares the item a
// run converts. The session binds it to both sets right after making it
// (SetSourceSet, then SetDestSet); it owns neither.
class TItemMapOptions : public TDataConvertModel {
    LVX_CLASS(TItemMapOptions)
public:
    TSourceSetOptions* SourceSet = nullptr;
    TDestSetOptions* DestSet = nullptr;

    virtual void SetSourceSet(TSourceSetOptions* sourceSet) { SourceSet = sourceSet; }
    virtual void SetDestSet(TDestSetOptions* destSet) { DestSet = destSet; }
    // The source set's item count (0 before it is bound).
    virtual int GetItemCount();
    // Prepares item i on both sides.
    virtual void SelectItem(int index) = 0;
    // The source describes item i by name only, nothing read or made: what
    // fails before SelectItem (the rejected-row folder) names that item.
    virtual void NameItem(int index);
    virtual void AfterConvertItem(int index) {}
    // Once a run in the wizard ended, however it ended: the sets describe
    // the item the wizard's pages show again, so that what they save, show
    // and run next is what they showed before the run.
    virtual void AfterRun() {}
};

// One row of a many-to-many item map.
struct TItemMapItem {
    // The row is included in the run.
    bool Selected = false;
    QString SourceItem;
    // A destination item name, or "To Be Created".
    QString DestItem;

    // Texts compared with case.
    bool operator==(const TItemMapItem& other) const = default;
};

using TItemMapItems = std::vector<TItemMapItem>;

// The text of an item map's entries (session key TableMaps): per entry
// Selected ("-1" or "0"), source item and destination item, joined by ";"
// (older texts "#"), the entries by "|", through the map-text codec.
namespace ItemMapText {

QString Text(const TItemMapItems& items);
// Every entry, selected or not; an entry of fewer than three parts or
// without a flag first raises an error naming the key and the entry.
TItemMapItems Parse(const QString& text, const QString& key);

} // namespace ItemMapText

// One source item into one destination item: nothing to map.
class T1To1ItemMapOptions : public TItemMapOptions {
    LVX_CLASS(T1To1ItemMapOptions)
public:
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void SelectItem(int) override {}
};

// A set into one destination item: every item writes through the one
// writer, which the first item opens and the last one closes.
class TNTo1ItemMapOptions : public TItemMapOptions {
    LVX_CLASS(TNTo1ItemMapOptions)
public:
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    // The source set selects item i; the destination is shared, first for
    // item 0 and last for the last item. Items after the first read the
    // first item's columns, found by name (FieldPairing::Pair).
    void SelectItem(int index) override;
    void NameItem(int index) override;
    // After a run that went past the first item: the source describes the
    // first item again, with the column choice it had before the run (the
    // field map's rows are the first item's columns; the numbers of another
    // item's columns would name other columns there).
    void AfterRun() override;

private:
    // Item 0 keeps the first item's column choice for AfterRun; past it the
    // source describes another item.
    void KeepFirstItem(int index);
    // The columns the first item reads, in that order; taken when the
    // second item is selected.
    QStringList m_firstItemColumns;
    // The first item's column choice as the run found it.
    TStringList m_firstItemSelection;
    // The source describes an item after the first.
    bool m_pastFirstItem = false;
};

// A set into a set: one entry per source item pairs it with a destination
// item, or with "To Be Created" for one the run makes. The column models
// of the convert type's source and destination types share the entries.
class TNToNItemMapOptions : public TItemMapOptions {
    LVX_CLASS(TNToNItemMapOptions)
public:
    static inline const QString ToBeCreated = QStringLiteral("To Be Created");

    // Makes the column models through the session object factory.
    explicit TNToNItemMapOptions(const TConvertTypeOptions& convertTypeOptions);
    ~TNToNItemMapOptions() override;

    TItemMapItems Items;
    std::unique_ptr<TItemMapSourceColumnOptions> SourceColumnOptions;
    std::unique_ptr<TItemMapDestColumnOptions> DestColumnOptions;

    void SetSourceSet(TSourceSetOptions* sourceSet) override;
    void SetDestSet(TDestSetOptions* destSet) override;
    // The number of selected entries.
    int GetItemCount() override;
    // The list index of the n-th selected entry (from 0); raises
    // "TNToNItemMapOptions.GetOriginIndex(n)" when there is none.
    int GetOriginIndex(int n) const;
    // Prepares the n-th selected entry: the source set selects its item;
    // "To Be Created" (any case) becomes the choice's name for the
    // destination; the name is cleaned by the destination container and
    // prepared by the destination column (a failure there is logged and the
    // item goes on); the entry keeps the final name, the destination set
    // selects it and the destination column configures its fields.
    void SelectItem(int n) override;
    void NameItem(int n) override;
    void AfterConvertItem(int n) override;
    QString GetDestItemName(int listIndex);
    // The source column model, then the destination column model.
    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The same entries in the same order, then the destination column models.
    bool IsSame(const TDataConvertModel& other) const override;
};
