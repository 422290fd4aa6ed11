#pragma once

#include "core/protocols/UTaskSession.h"

#include <memory>
#include <vector>

class TConvertItem;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertSession;
class TConvertTypeOptions;
class TDataConvertModel;
class TDestOptions;
class TDestSetContainOptions;
class TFileExportOptions;
class TItemMapDestColumnOptions;
class TItemMapSourceColumnOptions;
class TSourceSetChoiceOptions;
class TDestSetOptions;
class TItemMapOptions;
class TSourceOptions;
class TSourceSetOptions;

// What the set and item-map models ask of the session object factory: the
// models of one item type, made by name from the factory's tables. The
// factory of the wizard machinery implements it, so the models never include
// the wizard.
class IItemOptionsFactory {
public:
    virtual ~IItemOptionsFactory() = default;
    virtual std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& sourceType) = 0;
    virtual std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString& sourceType) = 0;
    virtual std::unique_ptr<TDestOptions> NewDestOptions(const QString& destType) = 0;
    virtual std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& destType) = 0;
    // The format part of a file or folder destination of the type.
    virtual std::unique_ptr<TFileExportOptions> NewFileExportOptions(const QString& destType) = 0;
    // The product's columns of the many-to-many item map.
    virtual std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString& sourceType) = 0;
    virtual std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString& destType) = 0;
};

// The process's session object factory as the models reach it; raises when
// none is set (the factory's own module defines it).
IItemOptionsFactory& GetItemOptionsFactory();

// What a conversion session asks of the session object factory: the set and
// item-map models of its convert type, a new session of a type, and the
// convert type registered for a file extension. The factory of the
// conversion framework implements it.
class IConvertSessionFactory {
public:
    virtual ~IConvertSessionFactory() = default;
    virtual std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& options) = 0;
    virtual std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& options) = 0;
    virtual std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& options) = 0;
    // A new session of the options' convert type, with its file setting.
    virtual std::unique_ptr<TConvertSession> NewConvertSession(std::unique_ptr<TConvertTypeOptions> options) = 0;
    // The convert type of a session-file extension (with its dot, ".uld"); empty when none.
    virtual QString GetConvertTypeByExt(const QString& extension) = 0;
};

// One copy job: its convert type and five option models in a fixed order,
// and the item through which the engine converts one item at a time. The
// session file holds all six models in one section ("Convert" when the
// file setting names none); saving never empties the file, so sections and
// keys no model writes (the logons of a batch file) keep their content.
//
//     auto session = std::make_unique<TConvertSession>(std::move(typeOptions), factory);
//     session->SetSessionFileSetting(setting);
//     session->Open(fileName);           // or filled by a wizard
//     session->ConfigOne(i);             // the executor, per item
class TConvertSession : public TTaskSession {
    LVX_CLASS(TConvertSession)
public:
    // Asks the factory for the source set, the destination set and the item
    // map of the convert type and binds the map to both sets. The factory
    // is not owned and must outlive the session.
    TConvertSession(std::unique_ptr<TConvertTypeOptions> convertTypeOptions, IConvertSessionFactory& factory);
    ~TConvertSession() override;
    TConvertSession(const TConvertSession&) = delete;
    TConvertSession& operator=(const TConvertSession&) = delete;

    TConvertTypeOptions& ConvertTypeOptions() const { return *m_convertTypeOptions; }
    TSourceSetOptions& SourceSet() const { return *m_sourceSet; }
    TDestSetOptions& DestSet() const { return *m_destSet; }
    TItemMapOptions& ItemMap() const { return *m_itemMap; }
    TConvertRowsSelectOptions& RowsSelect() const { return *m_rowsSelect; }
    TConvertMiscOptions& Misc() const { return *m_misc; }
    TConvertItem& ConvertItem() const { return *m_convertItem; }
    // The six models in saving order.
    const std::vector<TDataConvertModel*>& Models() const { return m_models; }

    // The base's ".bak" copy and recent entry, then SaveModels.
    void SaveAs(const QString& fileName) override;
    // Every model into the section, in order, keeping what else the file holds.
    void SaveModels(const QString& fileName) override;
    // Every model read and, at once, its AfterLoad; an empty ConvertType
    // is then taken from the file's extension.
    void Open(const QString& fileName) override;
    // Open for a run that reports each item's outcome: a table or query a
    // model cannot read now (dropped, renamed or not granted since the
    // session was saved: the statement cannot run) does not stop the
    // opening. The run reads it again when it prepares the item, which then
    // ends "Failed" with the reason, and the items after it still run.
    void OpenForRun(const QString& fileName);
    bool IsSame(const TTaskSession& other) const override;
    bool IsEmpty() const override;
    std::unique_ptr<TTaskSession> NewEmptySession() const override;
    // "From : " + source + CR LF + "To : " + destination.
    QString GetDescription() const override;

    int GetItemCount() const;
    // Makes the convert item describe item i of the run.
    void ConfigOne(int index);
    // The source names item i, nothing read or made (the item map's
    // NameItem): a failure before ConfigOne is reported under its name.
    void NameItem(int index);
    bool NeedConvert() const;
    void AfterConvertOne(int index);
    // Once a run in the wizard ended: the item map's AfterRun.
    void AfterRun();
    void LogModelDescriptions() const;
    QString GetSourceItemName() const;
    QString GetDestItemName() const;
    TSourceOptions* SourceOptions() const;
    TDestOptions* DestOptions() const;

private:
    void EnsureSection();
    void Load(const QString& fileName, bool forRun);

    IConvertSessionFactory& m_factory;
    std::unique_ptr<TConvertTypeOptions> m_convertTypeOptions;
    std::unique_ptr<TSourceSetOptions> m_sourceSet;
    std::unique_ptr<TDestSetOptions> m_destSet;
    std::unique_ptr<TItemMapOptions> m_itemMap;
    std::unique_ptr<TConvertRowsSelectOptions> m_rowsSelect;
    std::unique_ptr<TConvertMiscOptions> m_misc;
    std::vector<TDataConvertModel*> m_models;
    // Declared last: freed before the models it points into.
    std::unique_ptr<TConvertItem> m_convertItem;
};
