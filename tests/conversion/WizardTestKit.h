/*
 * Lets the session factory, the sets and the item map run on small test classes that either keep a
 * plain value or log their calls. During initialization the factory makes the classes known to the
 * type system and then enters their names by item type and role, from which the parts can be
 * created. TFactoryKit initializes a factory, publishes its address in a global pointer and
 * withdraws it at the end. The parts log to one shared list, so a test can check the order of
 * calls across several of them.
 */
#pragma once

// Wizard parts made by name for tests of the sets, the item map and the
// session object factory: a factory whose tables name test classes for the
// item types "Table" and "Txt", installed as the process's factory while
// the kit lives.
//
//     TWizardKit kit;                                   // SessionObjectFactory = &kit.Factory
//     auto set = kit.Factory.NewSourceSetOptions(*TConvertTypeOptions::CreateFromConvertType("TableSetToTable"));

#include "conversion/session/UDestSetContainOptions.h"
#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/session/USourceSetChoiceOptions.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "conversion/wizard/maps/UItemMapColumnView.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "conversion/wizard/sets/UDestController.h"
#include "conversion/wizard/sets/UDestSetContainController.h"
#include "conversion/wizard/sets/USourceController.h"
#include "conversion/wizard/sets/USourceUIPackage.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"

#include "ConvertTestKit.h"
#include "TestDialogs.h"

#include <QSet>

namespace wizard_test {

using namespace convert_test;

// Every call of a test part, in order ("TTestSourceController.SetSourceName ORDERS").
inline QStringList& Calls()
{
    // A static inside an inline function gives the whole program one list, created on first use.
    // It outlives a single test, so the kit's constructor empties it. Callers get a reference and
    // can both append and clear.
    static QStringList calls;
    return calls;
}

// The chosen tables of schema "SRC"; the session key SelectedItems.
class TTestChoiceOptions : public TSourceSetChoiceOptions {
    LVX_CLASS(TTestChoiceOptions)
public:
    // The position in this list is the index that ConfigItem takes, so changing the list shifts
    // what an index means.
    TStringList Chosen;

    void SaveToFile(const QString& fileName, const QString& section) override
    {
        // The whole selection goes into one key as comma text, for example ORDERS,ITEMS.
        TIniFile(fileName).WriteString(section, QStringLiteral("SelectedItems"), Chosen.CommaText());
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        // Replaces the earlier selection; a missing key is read as an empty text.
        Chosen.SetCommaText(TMyIniFile(fileName).ReadString(section, QStringLiteral("SelectedItems"), QString()));
    }
    bool IsSame(const TDataConvertModel& other) const override
    {
        // The other model has to be of this same class, because the cast is checked against it.
        return Chosen == TRttiUtil::CheckedCast<TTestChoiceOptions>(&other)->Chosen;
    }
    // With nothing chosen there is no element 0 to read, so an empty name is returned.
    QString GetFirstItem() override { return Chosen.IsEmpty() ? QString() : Chosen[0]; }
    int GetItemCount() override { return Chosen.Count(); }
    // The index is not checked here; it has to lie between 0 and GetItemCount() - 1.
    void ConfigItem(TSourceOptions& sourceOptions, int index) override { sourceOptions.SetItemName(Chosen[index]); }
    int IndexOfItem(const QString& name) override { return Chosen.IndexOf(name); }
    // Returns the member itself, so the reference follows later changes and is valid as long as
    // these options exist.
    const TStringList& GetItems() override { return Chosen; }
    QString GetSetName() override { return QStringLiteral("SRC"); }
    // The suffix makes a derived name easy to tell from its source: ORDERS becomes ORDERS_COPY.
    QString ToDestItemName(const QString& name) override { return name + QStringLiteral("_COPY"); }
};

// Target schema "DST"; configuring an item names the test destination's table.
class TTestContainOptions : public TDestSetContainOptions {
    LVX_CLASS(TTestContainOptions)
public:
    QString Schema = QStringLiteral("DST");

    void SaveToFile(const QString& fileName, const QString& section) override
    {
        TIniFile(fileName).WriteString(section, QStringLiteral("TargetSchema"), Schema);
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        // The default here is an empty text, not DST: loading a section without this key clears
        // the schema.
        Schema = TMyIniFile(fileName).ReadString(section, QStringLiteral("TargetSchema"), QString());
    }
    bool IsSame(const TDataConvertModel& other) const override
    {
        return Schema == TRttiUtil::CheckedCast<TTestContainOptions>(&other)->Schema;
    }
    void ConfigItem(TDestOptions& destOptions, const QString& itemName) override
    {
        // Works with TTestDestOptions alone, which is the class the factory below enters as
        // DestOptions for both item types.
        TRttiUtil::CheckedCast<TTestDestOptions>(&destOptions)->TableName = itemName;
    }
    QString GetSetName() override { return Schema; }
};

class TTestSourceController : public TSourceController {
    LVX_CLASS(TTestSourceController)
public:
    // Does not call the base method, so the log entry is the only effect.
    void SetSourceName(const QString& name) override
    {
        Calls() << ClassName() + QStringLiteral(".SetSourceName ") + name;
    }
};

class TTestDestController : public TDestController {
    LVX_CLASS(TTestDestController)
public:
    void SourceChanged() override { Calls() << ClassName() + QStringLiteral(".SourceChanged"); }
    void ShowDestData() override { Calls() << ClassName() + QStringLiteral(".ShowDestData"); }
};

// Adds nothing to its base; it exists so that the choice controller's entry in the factory has a
// class of its own to name.
class TTestChoiceController : public TDataConvertController {
    LVX_CLASS(TTestChoiceController)
};

class TTestContainController : public TDestSetContainController {
    LVX_CLASS(TTestContainController)
public:
    // A null source is accepted and logged as a dash, so a test can tell "no source" from a source
    // with a name.
    void SourceChanged(TSourceOptions* sourceOptions) override
    {
        Calls() << ClassName() + QStringLiteral(".SourceChanged ") +
                       (sourceOptions ? sourceOptions->GetItemName() : QStringLiteral("-"));
    }
};

class TTestSourceUIPackage : public TSourceUIPackage {
    LVX_CLASS(TTestSourceUIPackage)
};

// One class for three roles: the factory enters it as the package of the source set choice, of the
// destination and of the destination set.
class TTestPartUIPackage : public TPartUIPackage {
    LVX_CLASS(TTestPartUIPackage)
};

// Destinations are the entries' DestItem; names in Failing cannot be made.
class TTestItemMapDestColumnOptions : public TItemMapDestColumnOptions {
    LVX_CLASS(TTestItemMapDestColumnOptions)
public:
    // Empty at first, so preparing succeeds until a test adds names.
    QSet<QString> Failing;

    // Items has to be set and the index has to be valid, as neither is checked here.
    QString GetDestItemName(int listIndex) override { return Items->at(listIndex).DestItem; }
    // Logs before it can throw, so a failed attempt is on record too. With B in Failing, the log
    // gets "PrepareDestItem B" and the caller gets the error "Can not create table B"; any other
    // name comes back unchanged.
    QString PrepareDestItem(const QString& name) override
    {
        Calls() << QStringLiteral("PrepareDestItem ") + name;
        if (Failing.contains(name))
            throw Exception(QStringLiteral("Can not create table ") + name);
        return name;
    }
    void ConfigFields(const QString& sourceItemName) override
    {
        Calls() << QStringLiteral("ConfigFields ") + sourceItemName;
    }
};

class TTestSourceColumnView : public TItemMapSourceColumnView {
    LVX_CLASS(TTestSourceColumnView)
public:
    using TItemMapSourceColumnView::TItemMapSourceColumnView;
    void SetUpColumns() override { Calls() << ClassName() + QStringLiteral(".SetUpColumns"); }
};

class TTestDestColumnView : public TItemMapDestColumnView {
    LVX_CLASS(TTestDestColumnView)
public:
    using TItemMapDestColumnView::TItemMapDestColumnView;
    // Sets up no columns and, unlike the source view, leaves no log entry.
    void SetUpColumns() override {}
};

class TTestSourceColumnController : public TItemMapSourceColumnController {
    LVX_CLASS(TTestSourceColumnController)
public:
    // The package must be a TItemMapUIPackage. The base InitUI is not called here, in contrast to
    // the destination controller below.
    void InitUI(TPartUIPackage* package) override
    {
        View = NewItemMapColumnView<TTestSourceColumnView>(*TRttiUtil::CheckedCast<TItemMapUIPackage>(package));
    }
};

class TTestDestColumnController : public TItemMapDestColumnController {
    LVX_CLASS(TTestDestColumnController)
public:
    void InitUI(TPartUIPackage* package) override
    {
        // The view is set before the base InitUI runs, so that the base step works with the test
        // view.
        View = NewItemMapColumnView<TTestDestColumnView>(*TRttiUtil::CheckedCast<TItemMapUIPackage>(package));
        TItemMapDestColumnController::InitUI(package);
    }
    // Every row's destination: "To Be Created".
    void DoSaveSessionOptions() override
    {
        // The reference matters: with a copy the rows would stay as they were. Earlier
        // destinations are overwritten, and GetDestItemName then returns this marker, since it
        // reads the same field.
        for (TItemMapItem& item : NToNItemMapOptions->Items)
            item.DestItem = TNToNItemMapOptions::ToBeCreated;
    }
    // The entries of this class carry a fixed prefix instead of the class name. The object passed
    // to the other two methods is not recorded.
    void SourceSetChanged() override { Calls() << QStringLiteral("dest column SourceSetChanged"); }
    void DestSetChanged(QObject*) override { Calls() << QStringLiteral("dest column DestSetChanged"); }
    void AfterConvert(QObject*) override { Calls() << QStringLiteral("dest column AfterConvert"); }
};

class TTestFieldsColumnController : public TItemMapFiledsConfigColumnController {
    LVX_CLASS(TTestFieldsColumnController)
public:
    // Its prefix differs from that of the destination column, so the log shows which column was
    // told first.
    void SourceSetChanged() override { Calls() << QStringLiteral("fields column SourceSetChanged"); }
};

// The product's part of the factory, for tests.
class TTestWizardFactory : public TConvertSessionObjectFactory {
    LVX_CLASS(TTestWizardFactory)
public:
    // The argument is ignored here and in the four methods below, so the same class comes back for
    // any value. This one returns the ordinary options class, as no test behaviour is needed.
    std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString&) override
    {
        return std::make_unique<TItemMapSourceColumnOptions>();
    }
    // A test that wants to fill Failing has to cast the result to TTestItemMapDestColumnOptions.
    std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString&) override
    {
        return std::make_unique<TTestItemMapDestColumnOptions>();
    }
    std::unique_ptr<TItemMapSourceColumnController> NewItemMapSourceColumnController(const QString&) override
    {
        return std::make_unique<TTestSourceColumnController>();
    }
    std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString&) override
    {
        return std::make_unique<TTestDestColumnController>();
    }
    std::unique_ptr<TItemMapFiledsConfigColumnController>
    NewItemMapFiledsConfigColumnController(const QString&) override
    {
        return std::make_unique<TTestFieldsColumnController>();
    }

protected:
    void InitSessionTypes() override
    {
        // An entry ties a file extension, with its dot, to a convert type.
        SessionTypes.Add(QStringLiteral(".uld=TableToTable"));
        SessionTypes.Add(QStringLiteral(".ula=TableSetToTableSet"));
    }
    void InitSessionFileSettings() override
    {
        // Settings are entered for the single-table type alone. The extension is written without a
        // dot here, unlike in the session types above.
        SessionFileSettings.insert(QStringLiteral("TableToTable"), {QStringLiteral("TableSessions"), QString(),
                                                                    QStringLiteral("uld"), QStringLiteral("Load")});
    }
    void InitPartClasses() override
    {
        // The results are dropped: the calls are made so that the types are known before the
        // tables below refer to them by name. A new test class needs a line here as well as its
        // table entries.
        TRttiUtil::GetType<TTestSourceOptions>();
        TRttiUtil::GetType<TTestDestOptions>();
        TRttiUtil::GetType<TTestChoiceOptions>();
        TRttiUtil::GetType<TTestContainOptions>();
        TRttiUtil::GetType<TTestSourceController>();
        TRttiUtil::GetType<TTestDestController>();
        TRttiUtil::GetType<TTestChoiceController>();
        TRttiUtil::GetType<TTestContainController>();
        TRttiUtil::GetType<TTestSourceUIPackage>();
        TRttiUtil::GetType<TTestPartUIPackage>();
        // Both item types get the same classes, so a type made of two different items, such as
        // TableToTxt, finds its parts too.
        for (const char* type : {"Table", "Txt"}) {
            const QString item = QString::fromLatin1(type);
            // An entry names the item type, the role and the class without its leading T:
            // TestSourceOptions stands for TTestSourceOptions. These are plain strings, so the
            // compiler does not notice a misspelt one.
            AddSourceTypeClass(item, QStringLiteral("SourceOptions"), QStringLiteral("TestSourceOptions"));
            AddSourceTypeClass(item, QStringLiteral("SourceController"), QStringLiteral("TestSourceController"));
            AddSourceTypeClass(item, QStringLiteral("SourceUIPackage"), QStringLiteral("TestSourceUIPackage"));
            AddSourceTypeClass(item, QStringLiteral("SourceSetChoiceOptions"), QStringLiteral("TestChoiceOptions"));
            AddSourceTypeClass(item, QStringLiteral("SourceSetChoiceController"),
                               QStringLiteral("TestChoiceController"));
            AddSourceTypeClass(item, QStringLiteral("SourceSetChoiceUIPackage"), QStringLiteral("TestPartUIPackage"));
            AddDestTypeClass(item, QStringLiteral("DestOptions"), QStringLiteral("TestDestOptions"));
            AddDestTypeClass(item, QStringLiteral("DestController"), QStringLiteral("TestDestController"));
            AddDestTypeClass(item, QStringLiteral("DestUIPackage"), QStringLiteral("TestPartUIPackage"));
            AddDestTypeClass(item, QStringLiteral("DestSetContainOptions"), QStringLiteral("TestContainOptions"));
            AddDestTypeClass(item, QStringLiteral("DestSetContainController"), QStringLiteral("TestContainController"));
            AddDestTypeClass(item, QStringLiteral("DestSetContainUIPackage"), QStringLiteral("TestPartUIPackage"));
        }
    }
};

// A test factory as the process's factory while the kit lives.
template <class TFactory>
class TFactoryKit {
public:
    TFactoryKit()
    {
        // The factory is filled before its address is published, so nobody sees it half ready. The
        // log is emptied last, which also drops anything logged during initialization.
        Factory.Initialize();
        SessionObjectFactory = &Factory;
        Calls().clear();
    }
    // Runs before the Factory member is destroyed, so the global pointer does not outlive its
    // target. It is set to null rather than to an earlier value, so kits must not overlap: the end
    // of one would leave the other without a factory.
    ~TFactoryKit() { SessionObjectFactory = nullptr; }
    // The global pointer refers to this object's own Factory, and the destructor of a copy would
    // clear it while the first kit is still in use.
    TFactoryKit(const TFactoryKit&) = delete;
    TFactoryKit& operator=(const TFactoryKit&) = delete;

    TFactory Factory;
};

class TWizardKit : public TFactoryKit<TTestWizardFactory> {
public:
    // Gives the caller a new options object to own on each call, so a test can change it freely.
    std::unique_ptr<TConvertTypeOptions> Type(const char* convertType) const
    {
        return TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(convertType));
    }
};

} // namespace wizard_test
