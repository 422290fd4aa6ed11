/*
 * Builds the objects of a conversion: the session that runs a file, and the options, controllers
 * and UI packages of the wizard. Area builders branch on the kind of the convert type, while item
 * builders look up a class name by role and item type and create the object through the class
 * registry, or directly when its constructor needs arguments. Both rest on tables that a subclass
 * fills during Initialize. Options, controller and package of an area are made by separate
 * methods, so their branches have to stay in step. Some controllers made here call back into the
 * factory through the global SessionObjectFactory.
 */
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"

#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/UDestSetContainOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/session/UFileExportOptions.h"
#include "conversion/session/UFolderContainOptions.h"
#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/session/USourceSetChoiceOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "conversion/wizard/maps/UGridPreviewUIPackage.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "conversion/wizard/maps/UItemMapController.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/maps/UPreviewController.h"
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "conversion/wizard/pages/UConvertDlg.h"
#include "conversion/wizard/pages/USummaryDlg.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "conversion/wizard/run/UConvertSessionExecuteController.h"
#include "conversion/wizard/sets/UDestController.h"
#include "conversion/wizard/sets/UDestSetContainController.h"
#include "conversion/wizard/sets/UDestSetController.h"
#include "conversion/wizard/sets/UFileDestController.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "conversion/wizard/sets/UFileExportController.h"
#include "conversion/wizard/sets/UFolderContainController.h"
#include "conversion/wizard/sets/UNItemDestSetUIPackage.h"
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"
#include "conversion/wizard/sets/UShowDataSourceController.h"
#include "conversion/wizard/sets/UShowDataSourceUIPackage.h"
#include "conversion/wizard/sets/USourceController.h"
#include "conversion/wizard/sets/USourceSetController.h"
#include "conversion/wizard/sets/USourceUIPackage.h"
#include "conversion/wizard/wizards/UConvertSessionViewConfiguration.h"
#include "conversion/wizard/wizards/UConvertUIPackage.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "platform/Exception.h"

#include <QFileInfo>

TConvertSessionObjectFactory* SessionObjectFactory = nullptr;

TConvertSessionObjectFactory& GetSessionObjectFactory()
{
    if (!SessionObjectFactory)
        throw Exception(QStringLiteral("SessionObjectFactory not create."));
    return *SessionObjectFactory;
}

IItemOptionsFactory& GetItemOptionsFactory()
{
    return GetSessionObjectFactory();
}

// Hands out the pointer as it is, null when no factory is set, so a caller can test for one;
// GetPartFactory raises in that case.
IConvertPartFactory* PartFactory()
{
    return SessionObjectFactory;
}

IConvertPartFactory& GetPartFactory()
{
    return GetSessionObjectFactory();
}

namespace {

// "Csv" and "Tsv" share the parts of "Txt".
QString PartKey(const QString& itemType)
{
    if (itemType == u"Csv" || itemType == u"Tsv")
        return QStringLiteral("Txt");
    return itemType;
}

void AddTypeClass(std::map<QString, TStringList>& table, const QString& itemType, const QString& role,
                  const QString& className)
{
    // Indexing creates an empty list the first time a role is used. Within a role there is one
    // line per item type: registering "Table" twice, first with class A and then with class B,
    // leaves the single line "Table=B". A subclass can therefore replace an entry by adding it
    // again.
    TStringList& classes = table[role];
    const int index = classes.IndexOfName(itemType);
    if (index >= 0)
        classes.SetValueFromIndex(index, className);
    else
        classes.Add(itemType + u'=' + className);
}

QString GetTypeClass(const std::map<QString, TStringList>& table, const QString& itemType, const QString& role,
                     const QString& operation, const QString& side)
{
    // Shared by both errors below and built from the caller's item type, before PartKey changes
    // it. A failed lookup of "Csv" under "SourceOptions" thus ends in " Error
    // SourceType/ClassType: Csv/SourceOptions", although the key searched for was "Txt".
    const QString context =
        QStringLiteral(" Error ") + side + QStringLiteral("Type/ClassType: ") + itemType + u'/' + role;
    // Uses find rather than indexing, so that asking for an unknown role raises instead of adding
    // an empty list to the table.
    auto classes = table.find(role);
    if (classes == table.end())
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation +
                        QStringLiteral(" TryGetValue False") + context);
    const QString name = classes->second.Values(PartKey(itemType));
    if (name.isEmpty())
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation + QStringLiteral(" Result Empty") +
                        context);
    return name;
}

const QString SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString SetTypeNToN = QStringLiteral("SetTypeNToN");

enum class TConvertKind { OneToOne, ManyToOne, ManyToMany, None };

// The first test that holds decides. None is a result and not an error here, because
// NewItemMapController and NewFieldMapController deal with it in their own ways; builders that
// cannot go on without a kind call RequireKind.
TConvertKind KindOf(const TConvertTypeOptions& options)
{
    if (options.IsOneToOne())
        return TConvertKind::OneToOne;
    if (options.IsManyToOne())
        return TConvertKind::ManyToOne;
    if (options.IsManyToMany())
        return TConvertKind::ManyToMany;
    return TConvertKind::None;
}

// The kind of the options; the builder's error for a type of no kind.
TConvertKind RequireKind(const TConvertTypeOptions& options, const char* builder)
{
    const TConvertKind kind = KindOf(options);
    if (kind == TConvertKind::None)
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + QString::fromLatin1(builder) +
                        QStringLiteral(" Error ConvertTypeOptions: ") + options.AsText());
    return kind;
}

// The extension with its dot, as the session types name it; empty when none.
QString Extension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

} // namespace

TConvertSessionObjectFactory::TConvertSessionObjectFactory() = default;

TConvertSessionObjectFactory::~TConvertSessionObjectFactory() = default;

// Cannot be run from the constructor: the three Init methods are pure virtual here, and the
// subclass that implements them does not exist yet at that point. New calls it once the object is
// complete.
void TConvertSessionObjectFactory::Initialize()
{
    if (m_initialized)
        return;
    // Set before the Init calls, so that an override which looks up a class, and so reaches
    // EnsureInitialized, returns at once instead of starting the initialization again.
    m_initialized = true;
    InitSessionTypes();
    InitSessionFileSettings();
    InitPartClasses();
}

void TConvertSessionObjectFactory::EnsureInitialized()
{
    Initialize();
}

// Does not trigger Initialize, as this is the call InitPartClasses fills the tables with. An entry
// added from outside before Initialize is overwritten when InitPartClasses registers the same role
// and item type.
void TConvertSessionObjectFactory::AddSourceTypeClass(const QString& itemType, const QString& role,
                                                      const QString& className)
{
    AddTypeClass(SourceTypeClasses, itemType, role, className);
}

void TConvertSessionObjectFactory::AddDestTypeClass(const QString& itemType, const QString& role,
                                                    const QString& className)
{
    AddTypeClass(DestTypeClasses, itemType, role, className);
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString& itemType, const QString& role)
{
    // Lets a factory that was constructed without New fill its tables at the first lookup.
    EnsureInitialized();
    return GetTypeClass(SourceTypeClasses, itemType, role, QStringLiteral("GetSourceTypeClass"),
                        QStringLiteral("Source"));
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString& itemType, const QString& role)
{
    EnsureInitialized();
    return GetTypeClass(DestTypeClasses, itemType, role, QStringLiteral("GetDestTypeClass"), QStringLiteral("Dest"));
}

QString TConvertSessionObjectFactory::GetUnitClassName(const QString& className)
{
    return u'U' + className + QStringLiteral(".T") + className;
}

bool TConvertSessionObjectFactory::IsFileType(const QString& itemType)
{
    return IsFileItemType(itemType);
}

QString TConvertSessionObjectFactory::GetOriginType(const QString& itemType)
{
    return itemType + QStringLiteral("_Origin");
}

std::unique_ptr<TSourceUIPackage> TConvertSessionObjectFactory::NewSourceUIPackage(const QString& sourceType)
{
    const QString role = QStringLiteral("SourceUIPackage");
    // The name is checked before the registry is used because this class takes constructor
    // arguments, which creation by name has no way to pass. For "Table" it receives "Table_Origin"
    // and this factory, from which it can get the part it wraps. PartKey leaves "Csv_Origin"
    // unchanged, so a lookup of that type needs an entry of its own and does not fall back to
    // "Txt".
    if (GetSourceTypeClass(sourceType, role) == u"ShowDataSourceUIPackage")
        return std::make_unique<TShowDataSourceUIPackage>(GetOriginType(sourceType), *this);
    return NewSourcePart<TSourceUIPackage>(sourceType, role);
}

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::NewSourceOptions(const QString& sourceType)
{
    return NewSourcePart<TSourceOptions>(sourceType, QStringLiteral("SourceOptions"));
}

std::unique_ptr<TSourceController> TConvertSessionObjectFactory::NewSourceController(const QString& sourceType)
{
    const QString role = QStringLiteral("SourceController");
    // Has to be registered together with the matching package name: NewSourceUIPackage makes the
    // same decision from its own role, and nothing here checks that the two roles agree.
    if (GetSourceTypeClass(sourceType, role) == u"ShowDataSourceController")
        return std::make_unique<TShowDataSourceController>(GetOriginType(sourceType), *this);
    return NewSourcePart<TSourceController>(sourceType, role);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewSourceSetChoiceUIPackage(const QString& sourceType)
{
    return NewSourcePart<TPartUIPackage>(sourceType, QStringLiteral("SourceSetChoiceUIPackage"));
}

std::unique_ptr<TSourceSetChoiceOptions>
TConvertSessionObjectFactory::NewSourceSetChoiceOptions(const QString& sourceType)
{
    return NewSourcePart<TSourceSetChoiceOptions>(sourceType, QStringLiteral("SourceSetChoiceOptions"));
}

std::unique_ptr<TDataConvertController>
TConvertSessionObjectFactory::NewSourceSetChoiceController(const QString& sourceType)
{
    return NewSourcePart<TDataConvertController>(sourceType, QStringLiteral("SourceSetChoiceController"));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestUIPackage(const QString& destType)
{
    const QString role = QStringLiteral("DestUIPackage");
    // The caller's destType is passed on, not the key it was found by: "Csv" finds its class
    // through the "Txt" entry, yet the package is told "Csv". A class made by name through
    // NewDestPart gets no item type from here.
    if (GetDestTypeClass(destType, role) == u"FileDestUIPackage")
        return std::make_unique<TFileDestUIPackage>(destType, *this);
    return NewDestPart<TPartUIPackage>(destType, role);
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString& destType)
{
    const QString role = QStringLiteral("DestOptions");
    // The options take the item type alone, whereas the file package and the file controller also
    // receive the factory, through which they can make the format's own parts.
    if (GetDestTypeClass(destType, role) == u"FileDestOptions")
        return std::make_unique<TFileDestOptions>(destType);
    return NewDestPart<TDestOptions>(destType, role);
}

std::unique_ptr<TDestController> TConvertSessionObjectFactory::NewDestController(const QString& destType)
{
    const QString role = QStringLiteral("DestController");
    if (GetDestTypeClass(destType, role) == u"FileDestController")
        return std::make_unique<TFileDestController>(destType, *this);
    return NewDestPart<TDestController>(destType, role);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewFileExportUIPackage(const QString& destType)
{
    // No class name is singled out for the three file export parts: whatever is registered is
    // created by name, so these classes must be known to the class registry.
    return NewDestPart<TPartUIPackage>(destType, QStringLiteral("FileExportUIPackage"));
}

std::unique_ptr<TFileExportOptions> TConvertSessionObjectFactory::NewFileExportOptions(const QString& destType)
{
    return NewDestPart<TFileExportOptions>(destType, QStringLiteral("FileExportOptions"));
}

std::unique_ptr<TFileExportController> TConvertSessionObjectFactory::NewFileExportController(const QString& destType)
{
    return NewDestPart<TFileExportController>(destType, QStringLiteral("FileExportController"));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestSetContainUIPackage(const QString& destType)
{
    const QString role = QStringLiteral("DestSetContainUIPackage");
    // Follows the pattern of NewDestUIPackage for destinations that hold a set of items: the
    // folder classes are built directly with the item type, other names go through the registry.
    if (GetDestTypeClass(destType, role) == u"FolderContainUIPackage")
        return std::make_unique<TFolderContainUIPackage>(destType, *this);
    return NewDestPart<TPartUIPackage>(destType, role);
}

std::unique_ptr<TDestSetContainOptions> TConvertSessionObjectFactory::NewDestSetContainOptions(const QString& destType)
{
    const QString role = QStringLiteral("DestSetContainOptions");
    if (GetDestTypeClass(destType, role) == u"FolderContainOptions")
        return std::make_unique<TFolderContainOptions>(destType);
    return NewDestPart<TDestSetContainOptions>(destType, role);
}

std::unique_ptr<TDestSetContainController>
TConvertSessionObjectFactory::NewDestSetContainController(const QString& destType)
{
    const QString role = QStringLiteral("DestSetContainController");
    if (GetDestTypeClass(destType, role) == u"FolderContainController")
        return std::make_unique<TFolderContainController>(destType, *this);
    return NewDestPart<TDestSetContainController>(destType, role);
}

bool TConvertSessionObjectFactory::IsSessionFile(const QString& fileName) const
{
    const QString extension = Extension(fileName);
    if (extension.isEmpty())
        return false;
    // Walks the names instead of calling Values, which would find an extension without regard to
    // case. Being const, the method cannot run Initialize, so the tables must already be filled.
    for (int i = 0; i < SessionTypes.Count(); ++i) {
        if (SessionTypes.Names(i) == extension)
            return true;
    }
    return false;
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::NewSession(const QString& fileName)
{
    // The order matters: the convert type is settled first, then the destination type, and then
    // the options are moved into the session, which is opened last because NewConvertSession has
    // to give it its file setting before the file is read.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromSessionFile(fileName);
    // Without options from the file, the extension alone decides: "job.uld" gets the convert type
    // registered for ".uld".
    if (!options)
        options = TConvertTypeOptions::CreateFromConvertType(GetConvertTypeByExt(Extension(fileName)));
    else if (options->ConvertType.isEmpty())
        // The convert type chooses the section the keys are read from: a
        // file without it would otherwise be read as a session of defaults.
        options->ConvertType = GetConvertTypeByExt(Extension(fileName));
    else
        CheckKnownConvertType(options->ConvertType, fileName);
    // These two destination types are placeholders for a choice that depends on the file, so they
    // are replaced before the session picks its parts by DestType. If GetUnloadDestType answers
    // "Txt", "SelectFile" becomes "Txt" and "SelectFileSet" becomes "TxtSet".
    if (options->DestType == u"SelectFile")
        options->DestType = TConvertTypeOptions::GetUnloadDestType(fileName);
    else if (options->DestType == u"SelectFileSet")
        options->DestType = TConvertTypeOptions::GetUnloadDestType(fileName) + QStringLiteral("Set");
    std::unique_ptr<TConvertSession> session = NewConvertSession(std::move(options));
    session->OpenForRun(fileName);
    return session;
}

void TConvertSessionObjectFactory::CheckKnownConvertType(const QString& convertType, const QString& fileName)
{
    QStringList known;
    for (int i = 0; i < SessionTypes.Count(); ++i)
        known.append(SessionTypes.ValueFromIndex(i));
    // A type that has a file setting but no extension is accepted as well. The message below lists
    // just the types that belong to an extension, and names a type twice if two extensions share
    // it.
    if (known.contains(convertType) || SessionFileSettings.contains(convertType))
        return;
    throw Exception(QStringLiteral("session file: ") + fileName + QStringLiteral(" has the unknown ConvertType \"") +
                    convertType + QStringLiteral("\" (known are ") + known.join(QStringLiteral(", ")) +
                    QStringLiteral(")."));
}

std::unique_ptr<TSessionExecutor> TConvertSessionObjectFactory::NewSessionExecutor(const QString&)
{
    return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TOutputer> TConvertSessionObjectFactory::NewOutputer(const QString&, const QString& logFile)
{
    auto outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetLogFile(logFile);
    return outputer;
}

std::unique_ptr<TConvertSession>
TConvertSessionObjectFactory::NewConvertSession(std::unique_ptr<TConvertTypeOptions> options)
{
    EnsureInitialized();
    // Read before the options are moved into the session, since the pointer is null afterwards.
    // Null options are allowed at this point and look up the setting of an empty convert type.
    const TSessionFileSetting setting = GetSessionFileSetting(options ? options->ConvertType : QString());
    auto session = std::make_unique<TConvertSession>(std::move(options), *this);
    session->SetSessionFileSetting(setting);
    return session;
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString& convertType) const
{
    // QMap::value returns a default record for an unknown type and adds no entry, which keeps the
    // method const and the map unchanged.
    return SessionFileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::SessionFilters() const
{
    QStringList filters;
    QStringList patterns;
    for (int i = 0; i < SessionTypes.Count(); ++i) {
        // A type without a filter text is left out of both lists, so the combined entry offers no
        // pattern that lacks a filter of its own.
        const QString filter = GetSessionFileSetting(SessionTypes.ValueFromIndex(i)).Filter;
        if (filter.isEmpty())
            continue;
        filters << filter;
        patterns << u'*' + SessionTypes.Names(i);
    }
    // The combined entry is added from two patterns on; with one it would repeat the single
    // filter. For ".uld" and ".abc" it reads "All Session Files (*.uld *.abc)|*.uld;*.abc": spaces
    // in the caption, semicolons in the mask, and the same bar between them that joins the filters
    // below.
    if (patterns.size() > 1)
        filters.prepend(QStringLiteral("All Session Files (") + patterns.join(u' ') + QStringLiteral(")|") +
                        patterns.join(u';'));
    return filters.join(u'|');
}

QString TConvertSessionObjectFactory::GetConvertTypeByExt(const QString& extension)
{
    EnsureInitialized();
    return SessionTypes.Values(extension);
}

QString TConvertSessionObjectFactory::GetSessionSectionByExt(const QString& fileName)
{
    // The inner call runs first and fills the tables if needed, so the const GetSessionFileSetting
    // finds them ready.
    return GetSessionFileSetting(GetConvertTypeByExt(Extension(fileName))).Section;
}

std::unique_ptr<TWizardDlg> TConvertSessionObjectFactory::NewWizardDlg(const QString& itemType, const QString& dlgType)
{
    if (dlgType == u"Summary") {
        // An exact comparison: a set type that merely contains "Table" gets the simple summary.
        if (itemType == u"Table")
            return std::make_unique<TPreviewSummaryDlg>();
        return std::make_unique<TSimpleSummaryDlg>();
    }
    if (dlgType == u"Convert") {
        if (IsSetType(itemType))
            return std::make_unique<TOutputAllDlg>();
        return std::make_unique<TOutputDlg>();
    }
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemType + u'/' + dlgType);
}

std::unique_ptr<TConvertUIPackage> TConvertSessionObjectFactory::NewUIPackage(const TConvertTypeOptions& options)
{
    // Asks about many-to-many alone and raises nothing: one-to-one, many-to-one and a type of no
    // kind all take the second return.
    if (options.IsManyToMany())
        return std::make_unique<TBatchConvertUIPackage>(options);
    return std::make_unique<TXTo1UIPackage>(options);
}

std::unique_ptr<TConvertSessionViewConfiguration>
TConvertSessionObjectFactory::NewViewConfiguration(TConvertSession& session, TConvertUIPackage& uiPackage)
{
    const TConvertTypeOptions& options = session.ConvertTypeOptions();
    // Asked the other way round from NewUIPackage, so a type of no kind ends up with the base
    // configuration here.
    if (options.IsOneToOne() || options.IsManyToOne())
        return TConvertSessionViewConfiguration::New<TXTo1ConvertSessionViewConfiguration>(session, uiPackage);
    return TConvertSessionViewConfiguration::New<TConvertSessionViewConfiguration>(session, uiPackage);
}

std::unique_ptr<TConvertExecuteUIPackage>
TConvertSessionObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions& options)
{
    if (RequireKind(options, "NewExecuteUIPackage") == TConvertKind::OneToOne)
        return std::make_unique<TConvertExecuteUIPackage>();
    return std::make_unique<TNItemConvertExecuteUIPackage>();
}

std::unique_ptr<TConvertSessionExecuteController>
TConvertSessionObjectFactory::NewExcuteController(const TConvertTypeOptions& options)
{
    if (RequireKind(options, "NewExcuteController") == TConvertKind::OneToOne)
        return std::make_unique<TConvertSessionExecuteController>();
    return std::make_unique<TNItemConvertSessionExecuteController>();
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions& options)
{
    // RequireKind has already raised for None, so default stands for many-to-many. The packages
    // must fit the controllers of NewSourceSetController: T1ItemSourceSetController hands its
    // package straight to the item's controller, so one-to-one returns the bare source package,
    // while TNItemSourceSetController casts its package to TNItemSourceSetUIPackage.
    switch (RequireKind(options, "NewSourceAreaUIPackage")) {
    case TConvertKind::OneToOne: return NewSourceUIPackage(options.SourceType);
    case TConvertKind::ManyToOne:
        return std::make_unique<TNItemSourceSetUIPackage>(GetItemType(options.SourceType), SetTypeNTo1);
    default: return std::make_unique<TNItemSourceSetUIPackage>(GetItemType(options.SourceType), SetTypeNToN);
    }
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions& options)
{
    // Many-to-one shares the path of one-to-one because many sources still end in a single
    // destination. The type then goes through unchanged; for a set it is first turned into its
    // item type.
    if (RequireKind(options, "NewDestAreaUIPackage") == TConvertKind::ManyToMany)
        return std::make_unique<TNItemDestSetUIPackage>(GetItemType(options.DestType));
    return NewDestUIPackage(options.DestType);
}

std::unique_ptr<TSourceSetOptions> TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions& options)
{
    // Must branch like NewSourceSetController: TNItemSourceSetController::SetModel casts its model
    // to TNItemSourceSetOptions, so a one-item model there raises the cast error.
    switch (RequireKind(options, "NewSourceSetOptions")) {
    case TConvertKind::OneToOne: return std::make_unique<T1ItemSourceSetOptions>(options.SourceType);
    case TConvertKind::ManyToOne:
        return std::make_unique<TNItemSourceSetOptions>(GetItemType(options.SourceType), SetTypeNTo1);
    default: return std::make_unique<TNItemSourceSetOptions>(GetItemType(options.SourceType), SetTypeNToN);
    }
}

std::unique_ptr<TDestSetOptions> TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions& options)
{
    if (RequireKind(options, "NewDestSetOptions") == TConvertKind::ManyToMany)
        return std::make_unique<TNItemDestSetOptions>(GetItemType(options.DestType));
    return std::make_unique<T1ItemDestSetOptions>(options.DestType);
}

std::unique_ptr<TSourceSetController>
TConvertSessionObjectFactory::NewSourceSetController(const TConvertTypeOptions& options)
{
    // The constructors of these controllers fetch their children through GetPartFactory, that is
    // from the global SessionObjectFactory and not from this object. The global must therefore be
    // set before this call, or it raises "SessionObjectFactory not create.".
    switch (RequireKind(options, "NewSourceSetController")) {
    case TConvertKind::OneToOne: return std::make_unique<T1ItemSourceSetController>(options.SourceType);
    case TConvertKind::ManyToOne:
        return std::make_unique<TNItemSourceSetController>(GetItemType(options.SourceType), SetTypeNTo1);
    default: return std::make_unique<TNItemSourceSetController>(GetItemType(options.SourceType), SetTypeNToN);
    }
}

std::unique_ptr<TDestSetController>
TConvertSessionObjectFactory::NewDestSetController(const TConvertTypeOptions& options)
{
    // Uses the same test as NewDestSetOptions and NewDestAreaUIPackage, so that a many-to-many
    // type gets the set variant of model, controller and package together.
    if (RequireKind(options, "NewDestSetController") == TConvertKind::ManyToMany)
        return std::make_unique<TNItemDestSetController>(GetItemType(options.DestType));
    return std::make_unique<T1ItemDestSetController>(options.DestType);
}

std::unique_ptr<TItemMapUIPackage> TConvertSessionObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions& options)
{
    // Items are mapped to each other just in many-to-many; the other kinds get a null object, so
    // callers receive a package in every case that does not raise.
    if (RequireKind(options, "NewItemMapUIPackage") == TConvertKind::ManyToMany)
        return std::make_unique<TItemMapUIPackage>();
    return std::make_unique<TNullItemMapUIPackage>();
}

std::unique_ptr<TItemMapController>
TConvertSessionObjectFactory::NewItemMapController(const TConvertTypeOptions& options)
{
    // Uses KindOf and not RequireKind, so a type of no kind yields a null pointer that the caller
    // has to test for.
    switch (KindOf(options)) {
    case TConvertKind::None: return nullptr;
    case TConvertKind::ManyToMany: return std::make_unique<TNToNItemMapController>(options);
    default: return std::make_unique<TNullItemMapController>();
    }
}

std::unique_ptr<TItemMapOptions> TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions& options)
{
    // Unlike the package and the controller, the model has a class of its own for one-to-one and
    // many-to-one. The many-to-many model alone is given the options.
    switch (RequireKind(options, "NewItemMapOptions")) {
    case TConvertKind::OneToOne: return std::make_unique<T1To1ItemMapOptions>();
    case TConvertKind::ManyToOne: return std::make_unique<TNTo1ItemMapOptions>();
    default: return std::make_unique<TNToNItemMapOptions>(options);
    }
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewPreviewUIPackage(const TConvertTypeOptions& options)
{
    // The same condition as in NewPreviewController, and the two must change together so that the
    // grid controller meets the grid package. The kind is not looked at, and a set type differs
    // from "Table" and gets the plain package.
    if (options.DestType == u"Table")
        return std::make_unique<TGridPreviewUIPackage>();
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPreviewController>
TConvertSessionObjectFactory::NewPreviewController(const TConvertTypeOptions& options)
{
    if (options.DestType == u"Table")
        return std::make_unique<TGridPreviewController>();
    return std::make_unique<TNullPreviewController>();
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewFieldMapUIPackage(const TConvertTypeOptions&)
{
    // One package serves all types, so the options are ignored and nothing is raised, even where
    // NewFieldMapController would raise.
    return std::make_unique<TFieldMapUIPackage>();
}

std::unique_ptr<TFieldMapController>
TConvertSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions& options)
{
    // RequireKind would not do here, as it lets one-to-one and many-to-one pass. Those kinds also
    // raise at this level, so a subclass that supports them has to answer them in its override
    // before calling this method.
    if (KindOf(options) == TConvertKind::ManyToMany)
        return std::make_unique<TNullFieldMapController>();
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.NewFieldMapController Error ConvertTypeOptions: ") +
                    options.AsText());
}
