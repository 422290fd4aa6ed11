#pragma once

#include "conversion/session/UDestItemInfo.h"
#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

#include <memory>

class TDataWriter;
class TDateFormatMatcher;

// One destination item: its fields in column order with the date format
// and NULL text of each, and the writer of a run. Saving, loading and the
// description belong to the subclasses.
//
// InitDest runs on first use (Initialize), so an object made by class name
// needs no further step.
class TDestOptions : public TDataConvertModel {
    LVX_CLASS(TDestOptions)
public:
    TDestOptions();
    ~TDestOptions() override;
    TDestOptions(const TDestOptions&) = delete;
    TDestOptions& operator=(const TDestOptions&) = delete;

    TStringList FieldNames;
    // field name=date format
    TStringList DateFormats;
    // field name=text read as NULL
    TStringList NullIfs;
    TStringList MarkedFields;
    // Decides date formats; owned by the subclass that makes it, none in the base.
    TDateFormatMatcher* DateFormatMatcher = nullptr;
    // Set by the many-to-many item map when it selects the item.
    bool SelectedByItemMap = false;
    // Set by the many-to-one item map: every item writes through one
    // writer, which the first item opens and the last one closes.
    bool SharedWriter = false;
    bool IsFirstItem = false;
    bool IsLastItem = false;

    // Runs InitDest once.
    void Initialize();
    // The writer of the run, made by NewDataWriter; not owned by the caller.
    TDataWriter* DataWriter();

    // --- Virtual operations
    // Called once before first use (table destinations make their writers).
    virtual void InitDest() = 0;
    // Frees the writer made by the base's SetDataWriter.
    virtual void FreeDataWriter();
    // Makes or chooses the writer of the next run (SetDataWriter).
    virtual void NewDataWriter() = 0;
    // False for a destination that only takes the structure.
    virtual bool NeedConvert() { return true; }
    virtual QString GetDestDesc() const = 0;
    virtual QString GetItemName() const = 0;
    // Fills the field list from the destination's own fields, each with
    // the date format "auto detect".
    virtual void FillAutoDetectFields() = 0;
    // The destination's own fields in order, as it takes them without a
    // field list (after AfterLoad); none when it cannot name them.
    virtual QStringList GetOwnFieldNames() const { return {}; }

    // --- Option model
    // FieldNames, DateFormats and NullIfs are equal, exactly.
    bool IsSame(const TDataConvertModel& other) const override;

    void ClearFields();
    // Appends the field; its date format is kept when the matcher takes the
    // field as a date field (an empty one removes it), or cannot tell (a
    // target table dropped since: the format stays as the session had it),
    // its NULL text when not empty, and the name is marked when Marked.
    void AddField(const TDestItemInfo& info);
    // As AddField, but a non-empty date format is kept without asking the
    // matcher (the fields come from a session file).
    void AddFieldFromFile(const TDestItemInfo& info);
    // Empty for an index beyond the fields (a field map may have more
    // source columns than the destination has fields).
    QString GetFieldName(int index) const;
    int GetFieldCount() const { return FieldNames.Count(); }
    // The stored value of the i-th field name; empty when none.
    QString GetDateFormat(int index) const;
    QString GetNullIf(int index) const;
    bool IsFieldMarked(int index) const;
    // Before a run of the item: AfterLoad, then NewDataWriter, so every
    // prepared item gets a fresh writer.
    void PrepareConvert();

protected:
    // The writer a subclass made for the run: owned here, freed by the
    // base's FreeDataWriter.
    void SetDataWriter(std::unique_ptr<TDataWriter> writer);
    // A writer the subclass owns itself (and frees in its FreeDataWriter).
    void UseDataWriter(TDataWriter* writer) { m_dataWriter = writer; }

private:
    void AddFieldCommon(const TDestItemInfo& info);

    bool m_initialized = false;
    TDataWriter* m_dataWriter = nullptr;
    std::unique_ptr<TDataWriter> m_ownedWriter;
};
