/*
 * Tells the framework which classes make up the table, query and table-set copies, and creates the
 * parts it asks for by type. The three Init methods fill tables of the base class: session types
 * by file extension, file settings by session type, and part classes by item type and role.
 * InitPartClasses also registers the classes, joining PartClasses to PartClassRegistrations by
 * class name. The item-map methods depend on that step, because NewTableSetPart creates its
 * objects from a name alone. NewFieldMapController and NewWizardDlg construct their objects
 * directly and hand types they do not know to the base class.
 */
#include "app/product/UBrennmoxSessionObjectFactory.h"

#include "app/dest/UTableDestController.h"
#include "app/dest/UTableDestOptions.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/fieldmap/UTableFieldMapController.h"
#include "app/fieldmap/UTableItemMapColumnControllers.h"
#include "app/fieldmap/UTableItemMapDestColumnOptions.h"
#include "app/fieldmap/UTableItemMapSourceColumnOptions.h"
#include "app/schemaset/USchemaChoiceController.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaChoiceUIPackage.h"
#include "app/schemaset/USchemaContainController.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/schemaset/USchemaContainUIPackage.h"
#include "app/source/UQuerySourceController.h"
#include "app/source/UQuerySourceOptions.h"
#include "app/source/UQuerySourceUIPackage.h"
#include "app/source/UTableSourceController.h"
#include "app/source/UTableSourceOptions.h"
#include "app/source/UTableSourceUIPackage.h"
#include "app/wizardpages/UOpenQueryDlg.h"
#include "app/wizardpages/UOpenTableDlg.h"
#include "app/wizardpages/USelectDestDBSchemaDlg.h"
#include "app/wizardpages/USelectSourceDBSchemaDlg.h"
#include "app/wizardpages/USetTableDlg.h"

#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

#include <functional>

namespace {

// The registration of each part class of the tables. The show-data
// sources are made by the framework itself over their origin parts.
const std::map<QString, std::function<void()>>& PartClassRegistrations()
{
    // Built once, on the first call. Each entry holds a function, so building the map registers
    // nothing; a class is registered when InitPartClasses calls its function. The key must equal
    // the ClassName text in PartClasses letter for letter, without the leading T.
    static const std::map<QString, std::function<void()>> registrations{
        {QStringLiteral("TableSourceUIPackage"), [] { TRttiUtil::GetType<TTableSourceUIPackage>(); }},
        {QStringLiteral("TableSourceOptions"), [] { TRttiUtil::GetType<TTableSourceOptions>(); }},
        {QStringLiteral("TableSourceController"), [] { TRttiUtil::GetType<TTableSourceController>(); }},
        {QStringLiteral("QuerySourceUIPackage"), [] { TRttiUtil::GetType<TQuerySourceUIPackage>(); }},
        {QStringLiteral("QuerySourceOptions"), [] { TRttiUtil::GetType<TQuerySourceOptions>(); }},
        {QStringLiteral("QuerySourceController"), [] { TRttiUtil::GetType<TQuerySourceController>(); }},
        {QStringLiteral("TableDestUIPackage"), [] { TRttiUtil::GetType<TTableDestUIPackage>(); }},
        {QStringLiteral("TableDestOptions"), [] { TRttiUtil::GetType<TTableDestOptions>(); }},
        {QStringLiteral("TableDestController"), [] { TRttiUtil::GetType<TTableDestController>(); }},
        {QStringLiteral("SchemaChoiceUIPackage"), [] { TRttiUtil::GetType<TSchemaChoiceUIPackage>(); }},
        {QStringLiteral("SchemaChoiceOptions"), [] { TRttiUtil::GetType<TSchemaChoiceOptions>(); }},
        {QStringLiteral("SchemaChoiceController"), [] { TRttiUtil::GetType<TSchemaChoiceController>(); }},
        {QStringLiteral("SchemaContainUIPackage"), [] { TRttiUtil::GetType<TSchemaContainUIPackage>(); }},
        {QStringLiteral("SchemaContainOptions"), [] { TRttiUtil::GetType<TSchemaContainOptions>(); }},
        {QStringLiteral("SchemaContainController"), [] { TRttiUtil::GetType<TSchemaContainController>(); }},
    };
    return registrations;
}

// Creates one item-map part, returned as the base type T and owned by the caller. The type is
// compared exactly and before anything is created, so "tableset" is refused too. For example, type
// "Query" with the operation NewItemMapDestColumnOptions raises
// "TBrennmoxSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: Query".
template <class T>
std::unique_ptr<T> NewTableSetPart(const QString& type, const char* operation, const char* typeLabel,
                                   const QString& className)
{
    if (type != u"TableSet")
        throw Exception(QStringLiteral("TBrennmoxSessionObjectFactory.") + QLatin1String(operation) +
                        QStringLiteral(" Error ") + QLatin1String(typeLabel) + QStringLiteral(": ") + type);
    // The short name is expanded first: "TableItemMapDestColumnOptions" becomes
    // "UTableItemMapDestColumnOptions.TTableItemMapDestColumnOptions". The compiler does not check
    // this text against the class, so renaming a class means changing the text as well.
    return TRttiUtil::CreateObjectAs<T>(TConvertSessionObjectFactory::GetUnitClassName(className));
}

} // namespace

const std::vector<TBrennmoxSessionObjectFactory::TPartClass>& TBrennmoxSessionObjectFactory::PartClasses()
{
    // Side, item type and role together identify a row, so a role may appear under several item
    // types. Table and Table_Origin share TableSourceOptions but differ in package and controller,
    // and the two Query types follow the same pattern. The set roles, SourceSetChoice and
    // DestSetContain, are entered under Table, although the item-map and wizard methods below test
    // for TableSet.
    static const std::vector<TPartClass> classes{
        {true, "Table_Origin", "SourceUIPackage", "TableSourceUIPackage"},
        {true, "Table_Origin", "SourceOptions", "TableSourceOptions"},
        {true, "Table_Origin", "SourceController", "TableSourceController"},
        {true, "Query_Origin", "SourceUIPackage", "QuerySourceUIPackage"},
        {true, "Query_Origin", "SourceOptions", "QuerySourceOptions"},
        {true, "Query_Origin", "SourceController", "QuerySourceController"},
        {true, "Table", "SourceUIPackage", "ShowDataSourceUIPackage"},
        {true, "Table", "SourceOptions", "TableSourceOptions"},
        {true, "Table", "SourceController", "ShowDataSourceController"},
        {true, "Query", "SourceUIPackage", "ShowDataSourceUIPackage"},
        {true, "Query", "SourceOptions", "QuerySourceOptions"},
        {true, "Query", "SourceController", "ShowDataSourceController"},
        {true, "Table", "SourceSetChoiceUIPackage", "SchemaChoiceUIPackage"},
        {true, "Table", "SourceSetChoiceOptions", "SchemaChoiceOptions"},
        {true, "Table", "SourceSetChoiceController", "SchemaChoiceController"},
        {false, "Table", "DestUIPackage", "TableDestUIPackage"},
        {false, "Table", "DestOptions", "TableDestOptions"},
        {false, "Table", "DestController", "TableDestController"},
        {false, "Table", "DestSetContainUIPackage", "SchemaContainUIPackage"},
        {false, "Table", "DestSetContainOptions", "SchemaContainOptions"},
        {false, "Table", "DestSetContainController", "SchemaContainController"},
    };
    return classes;
}

void TBrennmoxSessionObjectFactory::InitSessionTypes()
{
    // Each entry is one text: the extension with its dot, an equals sign and the session type. The
    // type names return as the keys in InitSessionFileSettings, so both methods must spell them
    // alike.
    SessionTypes.Add(QStringLiteral(".uld=TableToTable"));
    SessionTypes.Add(QStringLiteral(".ulq=QueryToTable"));
    SessionTypes.Add(QStringLiteral(".uls=TableSetToTable"));
    SessionTypes.Add(QStringLiteral(".ula=TableSetToTableSet"));
}

void TBrennmoxSessionObjectFactory::InitSessionFileSettings()
{
    const QString load = QStringLiteral("Load");
    // The extension stands three times in each of these entries: twice in the filter text, in the
    // label and in the pattern after the bar, and once bare without a dot. All three must agree
    // with InitSessionTypes, where ".uld" stands for TableToTable.
    SessionFileSettings.insert(QStringLiteral("TableToTable"),
                               {QStringLiteral("TableSessions"),
                                QStringLiteral("Import From Table Session(*.uld)|*.uld"), QStringLiteral("uld"), load});
    SessionFileSettings.insert(QStringLiteral("QueryToTable"),
                               {QStringLiteral("QuerySessions"),
                                QStringLiteral("Import From Query Session(*.ulq)|*.ulq"), QStringLiteral("ulq"), load});
    SessionFileSettings.insert(QStringLiteral("TableSetToTableSet"),
                               {QStringLiteral("AllSessions"),
                                QStringLiteral("Batch Tables Import Session(*.ula)|*.ula"), QStringLiteral("ula"),
                                load});
    SessionFileSettings.insert(QStringLiteral("TableSetToTable"),
                               {QStringLiteral("SimilarTablesSessions"),
                                QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"),
                                QStringLiteral("uls"), load});
}

// Registers the five item-map classes by direct calls, since they have no row in PartClasses, and
// then works through the rows. A further class made through NewTableSetPart needs its own call
// here.
void TBrennmoxSessionObjectFactory::InitPartClasses()
{
    // The item-map columns of the many-tables copy, made by name.
    TRttiUtil::GetType<TTableItemMapSourceColumnOptions>();
    TRttiUtil::GetType<TTableItemMapDestColumnOptions>();
    TRttiUtil::GetType<TTableItemMapSourceColumnController>();
    TRttiUtil::GetType<TTableItemMapDestColumnController>();
    TRttiUtil::GetType<TTableItemMapFiledsConfigColumnController>();
    const auto& registrations = PartClassRegistrations();
    // Of the 21 rows, 17 find a registration, for 15 different classes: TableSourceOptions and
    // QuerySourceOptions each serve two item types, so their functions are called twice.
    for (const TPartClass& part : PartClasses()) {
        const QString itemType = QString::fromLatin1(part.ItemType);
        const QString role = QString::fromLatin1(part.Role);
        const QString className = QString::fromLatin1(part.ClassName);
        if (part.Source)
            AddSourceTypeClass(itemType, role, className);
        else
            AddDestTypeClass(itemType, role, className);
        // The four ShowDataSource rows find nothing here and are entered without being registered.
        // A new row for one of the product's own classes needs an entry in PartClassRegistrations,
        // because a missing one is passed over without an error.
        if (const auto found = registrations.find(className); found != registrations.end())
            found->second();
    }
}

std::unique_ptr<TItemMapSourceColumnOptions>
TBrennmoxSessionObjectFactory::NewItemMapSourceColumnOptions(const QString& sourceType)
{
    // The operation is passed as text for the error message, so it must follow the method's name
    // if that changes.
    return NewTableSetPart<TItemMapSourceColumnOptions>(sourceType, "NewItemMapSourceColumnOptions", "SourceType",
                                                        QStringLiteral("TableItemMapSourceColumnOptions"));
}

std::unique_ptr<TItemMapDestColumnOptions>
TBrennmoxSessionObjectFactory::NewItemMapDestColumnOptions(const QString& destType)
{
    return NewTableSetPart<TItemMapDestColumnOptions>(destType, "NewItemMapDestColumnOptions", "DestType",
                                                      QStringLiteral("TableItemMapDestColumnOptions"));
}

std::unique_ptr<TItemMapSourceColumnController>
TBrennmoxSessionObjectFactory::NewItemMapSourceColumnController(const QString& sourceType)
{
    return NewTableSetPart<TItemMapSourceColumnController>(sourceType, "NewItemMapSourceColumnController", "SourceType",
                                                           QStringLiteral("TableItemMapSourceColumnController"));
}

std::unique_ptr<TItemMapDestColumnController>
TBrennmoxSessionObjectFactory::NewItemMapDestColumnController(const QString& destType)
{
    return NewTableSetPart<TItemMapDestColumnController>(destType, "NewItemMapDestColumnController", "DestType",
                                                         QStringLiteral("TableItemMapDestColumnController"));
}

std::unique_ptr<TItemMapFiledsConfigColumnController>
TBrennmoxSessionObjectFactory::NewItemMapFiledsConfigColumnController(const QString& destType)
{
    return NewTableSetPart<TItemMapFiledsConfigColumnController>(
        destType, "NewItemMapFiledsConfigColumnController", "DestType",
        QStringLiteral("TableItemMapFiledsConfigColumnController"));
}

// The destination type alone decides here; the source type is not looked at. The class is
// constructed directly, so this path needs no registration by name.
std::unique_ptr<TFieldMapController>
TBrennmoxSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions& options)
{
    if (options.DestType == u"Table")
        return std::make_unique<TTableFieldMapController>();
    return TConvertSessionObjectFactory::NewFieldMapController(options);
}

// Both texts must match, and the item type is the first parameter although the tests read the
// dialog type first. Item type Table gives TOpenTableDlg for Source but TSetTableDlg for Dest.
// TableSet with Source matches no test and goes to the base class, because sets are asked for as
// SourceSet and DestSet.
std::unique_ptr<TWizardDlg> TBrennmoxSessionObjectFactory::NewWizardDlg(const QString& itemType, const QString& dlgType)
{
    if (dlgType == u"Source" && itemType == u"Table")
        return std::make_unique<TOpenTableDlg>();
    if (dlgType == u"Source" && itemType == u"Query")
        return std::make_unique<TOpenQueryDlg>();
    if (dlgType == u"SourceSet" && itemType == u"TableSet")
        return std::make_unique<TSelectSourceDBSchemaDlg>();
    if (dlgType == u"Dest" && itemType == u"Table")
        return std::make_unique<TSetTableDlg>();
    if (dlgType == u"DestSet" && itemType == u"TableSet")
        return std::make_unique<TSelectDestDBSchemaDlg>();
    return TConvertSessionObjectFactory::NewWizardDlg(itemType, dlgType);
}
