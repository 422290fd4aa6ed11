#pragma once

#include "conversion/session/UConvertSession.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "core/protocols/USessionFileSetting.h"
#include "core/protocols/USessionObjectFactory.h"
#include "core/rtti/URttiUtil.h"
#include "core/text/UStringList.h"

#include <QMap>
#include <map>
#include <memory>

class TConvertExecuteUIPackage;
class TConvertSessionExecuteController;
class TConvertSessionViewConfiguration;
class TConvertUIPackage;
class TDataConvertController;
class TWizardDlg;
class TFieldMapController;
class TPreviewController;
class TDestSetController;
class TItemMapController;
class TItemMapUIPackage;
class TSourceSetController;
class TDestController;
class TDestOptions;
class TDestSetContainController;
class TDestSetContainOptions;
class TFileExportController;
class TFileExportOptions;
class TItemMapDestColumnController;
class TItemMapDestColumnOptions;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapSourceColumnOptions;
class TPartUIPackage;
class TSourceController;
class TSourceOptions;
class TSourceSetChoiceOptions;
class TSourceUIPackage;

// The one place where the framework turns a convert type into objects:
// sessions, executors and outputers of a run, and the option model,
// controller and UI package of every area of a wizard. Generic parts are
// chosen by the convert type's kind; item parts (a table source, a table
// destination) are looked up by item type and role in two class-name tables
// that the product's subclass fills, and made by name through the class
// registry:
//
//     AddSourceTypeClass("Table", "SourceOptions", "TableSourceOptions");
//     NewSourceOptions("Table");   // a "UTableSourceOptions.TTableSourceOptions"
//
// Construction has two phases, so that the subclass fills its tables
// through its overrides: make factories with New<T>(), which runs
// Initialize (every lookup also runs it once).
class TConvertSessionObjectFactory : public TSessionObjectFactory,
                                     public IConvertSessionFactory,
                                     public IItemOptionsFactory,
                                     public IConvertPartFactory {
    LVX_CLASS(TConvertSessionObjectFactory)
public:
    TConvertSessionObjectFactory();
    ~TConvertSessionObjectFactory() override;
    TConvertSessionObjectFactory(const TConvertSessionObjectFactory&) = delete;
    TConvertSessionObjectFactory& operator=(const TConvertSessionObjectFactory&) = delete;

    template <class T, class... Args>
    static std::unique_ptr<T> New(Args&&... args)
    {
        auto factory = std::make_unique<T>(std::forward<Args>(args)...);
        factory->Initialize();
        return factory;
    }
    // The second phase: InitSessionTypes, InitSessionFileSettings and
    // InitPartClasses, once.
    void Initialize();

    // Session-file extension with its dot (".uld") = convert type.
    TStringList SessionTypes;
    // Convert type -> file setting.
    QMap<QString, TSessionFileSetting> SessionFileSettings;
    // Part role (exact) -> item type=class name without the leading T.
    std::map<QString, TStringList> SourceTypeClasses;
    std::map<QString, TStringList> DestTypeClasses;

    // --- Sessions and runs
    // The extension with its dot equals a registered one, exactly (".ULD"
    // is not ".uld").
    bool IsSessionFile(const QString& fileName) const override;
    // The session of the file's convert type (from its family section, else
    // from its extension), opened from it for a run (OpenForRun: a table it
    // cannot read fails the item that reads it).
    std::unique_ptr<TTaskSession> NewSession(const QString& fileName) override;
    // A TConvertSessionExecutor; the name is not used.
    std::unique_ptr<TSessionExecutor> NewSessionExecutor(const QString& fileName) override;
    // A TLogConvertOutputer writing to the log file.
    std::unique_ptr<TOutputer> NewOutputer(const QString& fileName, const QString& logFile) override;
    // A session of the options' convert type with its file setting.
    std::unique_ptr<TConvertSession> NewConvertSession(std::unique_ptr<TConvertTypeOptions> options) override;
    // The registered record; four empty texts when none.
    TSessionFileSetting GetSessionFileSetting(const QString& convertType) const;
    // The file filters of every session kind (stored form), in the order of
    // SessionTypes, after one that shows them all.
    QString SessionFilters() const;
    // The convert type of an extension (".uld", found without regard to
    // case); empty when none.
    QString GetConvertTypeByExt(const QString& extension) override;
    // The session section of the kind the file's extension names ("Load"
    // for ".uld"); empty for an extension of no kind.
    QString GetSessionSectionByExt(const QString& fileName);
    // A wizard page of the kind for the item type; the caller owns it. The
    // framework answers "Summary" (a TPreviewSummaryDlg for the item type
    // "Table", else a TSimpleSummaryDlg) and "Convert" (a TOutputAllDlg for
    // a set type, else a TOutputDlg); the product answers its own pages
    // first. Any other kind raises "Error ItemType/DlgType: " + item type +
    // "/" + kind.
    virtual std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& itemType, const QString& dlgType);
    // The packages of a wizard: a TBatchConvertUIPackage for many-to-many,
    // else a TXTo1UIPackage.
    std::unique_ptr<TConvertUIPackage> NewUIPackage(const TConvertTypeOptions& options);
    // The controllers of a wizard, made and bound: the base configuration
    // for many-to-many, else a TXTo1ConvertSessionViewConfiguration.
    std::unique_ptr<TConvertSessionViewConfiguration> NewViewConfiguration(TConvertSession& session,
                                                                           TConvertUIPackage& uiPackage);
    // The field-map grid shows its NULLIF column.
    bool ShowNullIfColumn() override { return true; }

    // --- Areas by the convert type's kind (1-to-1, N-to-1, N-to-N); each
    // raises "TConvertSessionObjectFactory." + its name + " Error
    // ConvertTypeOptions: " + the options' text for a type of no kind.
    std::unique_ptr<TPartUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& options);
    std::unique_ptr<TPartUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& options);
    std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& options) override;
    std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& options) override;
    std::unique_ptr<TSourceSetController> NewSourceSetController(const TConvertTypeOptions& options);
    std::unique_ptr<TDestSetController> NewDestSetController(const TConvertTypeOptions& options);
    // A TConvertExecuteUIPackage for 1-to-1, else a TNItemConvertExecuteUIPackage.
    std::unique_ptr<TConvertExecuteUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& options);
    // A TConvertSessionExecuteController for 1-to-1, else a
    // TNItemConvertSessionExecuteController (the name spelled as in its message).
    std::unique_ptr<TConvertSessionExecuteController> NewExcuteController(const TConvertTypeOptions& options);
    std::unique_ptr<TItemMapUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& options);
    // None, rather than an error, for a type of no kind.
    std::unique_ptr<TItemMapController> NewItemMapController(const TConvertTypeOptions& options);
    std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& options) override;
    // A TGridPreviewUIPackage for the destination type "Table", else a
    // plain package.
    std::unique_ptr<TPartUIPackage> NewPreviewUIPackage(const TConvertTypeOptions& options);
    // A TGridPreviewController for "Table", else a TNullPreviewController.
    std::unique_ptr<TPreviewController> NewPreviewController(const TConvertTypeOptions& options);
    std::unique_ptr<TPartUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions& options);
    // A TNullFieldMapController for a many-to-many type; other kinds raise
    // "TConvertSessionObjectFactory.NewFieldMapController Error
    // ConvertTypeOptions: " + the options' text unless the product answers.
    virtual std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& options);

    // --- Class tables
    // The entry under the role; an item type already there is overwritten.
    void AddSourceTypeClass(const QString& itemType, const QString& role, const QString& className);
    void AddDestTypeClass(const QString& itemType, const QString& role, const QString& className);
    // The class name registered for the item type ("Csv" and "Tsv" read as
    // "Txt"); raises the "TryGetValue False" text for a role never
    // registered and the "Result Empty" text for an item type it lacks.
    QString GetSourceTypeClass(const QString& itemType, const QString& role);
    QString GetDestTypeClass(const QString& itemType, const QString& role);
    // "U" + name + ".T" + name.
    static QString GetUnitClassName(const QString& className);
    // Items read from files (IsFileItemType).
    static bool IsFileType(const QString& itemType);
    // itemType + "_Origin".
    static QString GetOriginType(const QString& itemType);

    // --- Item parts, made by name from the tables; the caller owns them.
    // The names "ShowDataSourceUIPackage" and "ShowDataSourceController"
    // are made here, over the item type's origin parts (GetOriginType), as
    // are the file and folder destinations of the names "FileDestUIPackage",
    // "FileDestOptions", "FileDestController", "FolderContainUIPackage",
    // "FolderContainOptions" and "FolderContainController", for the item type.
    std::unique_ptr<TSourceUIPackage> NewSourceUIPackage(const QString& sourceType) override;
    std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& sourceType) override;
    std::unique_ptr<TSourceController> NewSourceController(const QString& sourceType) override;
    std::unique_ptr<TPartUIPackage> NewSourceSetChoiceUIPackage(const QString& sourceType) override;
    std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString& sourceType) override;
    std::unique_ptr<TDataConvertController> NewSourceSetChoiceController(const QString& sourceType) override;
    std::unique_ptr<TPartUIPackage> NewDestUIPackage(const QString& destType);
    std::unique_ptr<TDestOptions> NewDestOptions(const QString& destType) override;
    std::unique_ptr<TDestController> NewDestController(const QString& destType) override;
    std::unique_ptr<TPartUIPackage> NewDestSetContainUIPackage(const QString& destType) override;
    std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& destType) override;
    std::unique_ptr<TDestSetContainController> NewDestSetContainController(const QString& destType) override;
    // The format part of a file or folder destination.
    std::unique_ptr<TPartUIPackage> NewFileExportUIPackage(const QString& destType) override;
    std::unique_ptr<TFileExportOptions> NewFileExportOptions(const QString& destType) override;
    std::unique_ptr<TFileExportController> NewFileExportController(const QString& destType) override;

protected:
    // --- Filled by the product's subclass during Initialize.
    virtual void InitSessionTypes() = 0;
    virtual void InitSessionFileSettings() = 0;
    virtual void InitPartClasses() = 0;

public:
    // --- The product's columns of the many-to-many item map (their models
    // are the interface's NewItemMapSourceColumnOptions and
    // NewItemMapDestColumnOptions).
    std::unique_ptr<TItemMapSourceColumnController>
    NewItemMapSourceColumnController(const QString& sourceType) override = 0;
    std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& destType) override = 0;
    std::unique_ptr<TItemMapFiledsConfigColumnController>
    NewItemMapFiledsConfigColumnController(const QString& destType) override = 0;

private:
    // Raises, naming the file and the types it knows, for a ConvertType that
    // is neither an extension's nor has a file setting.
    void CheckKnownConvertType(const QString& convertType, const QString& fileName);
    template <class T>
    std::unique_ptr<T> NewSourcePart(const QString& itemType, const QString& role)
    {
        return TRttiUtil::CreateObjectAs<T>(GetUnitClassName(GetSourceTypeClass(itemType, role)));
    }
    template <class T>
    std::unique_ptr<T> NewDestPart(const QString& itemType, const QString& role)
    {
        return TRttiUtil::CreateObjectAs<T>(GetUnitClassName(GetDestTypeClass(itemType, role)));
    }
    void EnsureInitialized();

    bool m_initialized = false;
};

// The process's factory: set by the application object for its lifetime
// (tests set their own and clear it again); not owned.
extern TConvertSessionObjectFactory* SessionObjectFactory;
// SessionObjectFactory; raises when none is set.
TConvertSessionObjectFactory& GetSessionObjectFactory();
