/*
 * Checks the creation of objects from registered class names and the checked casts applied to
 * them. Classes are registered once before the tests run, under a name built from the class or one
 * given explicitly, and the tests then create by that name. Failures are compared by their exact
 * exception text, and a shared count of live objects shows that a failed call frees what it had
 * made.
 */
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Raised and lowered by TRttiPart, its subclasses and TRttiProvider. Tests compare it with a value
// taken beforehand and not with zero.
int g_liveObjects = 0;

class TRttiPart : public TObject {
    LVX_CLASS(TRttiPart)
public:
    TRttiPart() { ++g_liveObjects; }
    ~TRttiPart() override { --g_liveObjects; }
};

class TRttiFieldPart : public TRttiPart {
    LVX_CLASS(TRttiFieldPart)
};

// A sibling of TRttiFieldPart: both are a TRttiPart, but a cast from one to the other must fail.
class TRttiSourcePart : public TRttiPart {
    LVX_CLASS(TRttiSourcePart)
};

class TRttiProvider : public QObject, public TObject {
    Q_OBJECT
    LVX_CLASS(TRttiProvider)
public:
    // The default argument lets the class be made both without arguments and with an owner.
    explicit TRttiProvider(QObject* owner = nullptr) : QObject(owner) { ++g_liveObjects; }
    ~TRttiProvider() override { --g_liveObjects; }
};

// A component that can only be made with an owner argument.
class TRttiOwnedOnly : public QObject, public TObject {
    Q_OBJECT
    LVX_CLASS(TRttiOwnedOnly)
public:
    explicit TRttiOwnedOnly(QObject* owner) : QObject(owner) {}
};

class RttiUtilTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without a given name the T of the class becomes a U for the first half: TRttiFieldPart
        // is registered as URttiFieldPart.TRttiFieldPart. An explicit name replaces that form, so
        // URttiSourcePart.TRttiSourcePart stays unknown.
        TRttiUtil::GetType<TRttiFieldPart>();
        TRttiUtil::GetType<TRttiSourcePart>("URttiSource.TRttiSourcePart");
        TRttiUtil::GetType<TRttiProvider>("RttiUniProvider.TRttiProvider");
        TRttiUtil::GetType<TRttiOwnedOnly>();
    }

    // Turns an expected exception into its text so that it can be compared in one line. The fixed
    // text at the end makes a call that raises nothing fail the comparison; exceptions of other
    // types pass through.
    static QString Raised(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("<nothing raised>");
    }
};

TEST_F(RttiUtilTest, UnregisteredNameIsLoggedAndRaised)
{
    TMemoryLogAppender log;
    // The logger is given the address of a local object, so the appender has to be removed before
    // the test ends. Raised catches the exception, which is why the removal is reached.
    TLog::GetGlobalLogger()->AddAppender(&log);
    const QString message = Raised([] { CreateObjectByClassName(QStringLiteral("UDB2DBHelper.TDB2DBHelper")); });
    TLog::GetGlobalLogger()->RemoveAppender(&log);

    EXPECT_EQ(message, QStringLiteral("Can not find class type: UDB2DBHelper.TDB2DBHelper"));
    // The error must be logged once, besides being raised.
    ASSERT_EQ(log.Lines.size(), 1);
    EXPECT_TRUE(log.Lines[0].endsWith(QStringLiteral("[error]\tCan not find class type: UDB2DBHelper.TDB2DBHelper")))
        << log.Lines[0].toStdString();
    EXPECT_EQ(Raised([] { TRttiUtil::CreateComponentAs<TRttiProvider>(QStringLiteral("UNone.TNone")); }),
              QStringLiteral("Can not find class type: UNone.TNone"));
}

TEST_F(RttiUtilTest, CreatesByQualifiedNameAndChecksTheClass)
{
    auto part = TRttiUtil::CreateObjectAs<TRttiPart>(QStringLiteral("URttiFieldPart.TRttiFieldPart"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ClassName(), QStringLiteral("TRttiFieldPart"));
    // Names are found without regard to case; the explicit name is the one registered.
    EXPECT_NE(TRttiUtil::CreateObjectAs<TRttiPart>(QStringLiteral("urttisource.trttisourcepart")), nullptr);
    EXPECT_EQ(Raised([] { CreateObjectByClassName(QStringLiteral("URttiSourcePart.TRttiSourcePart")); }),
              QStringLiteral("Can not find class type: URttiSourcePart.TRttiSourcePart"));
}

TEST_F(RttiUtilTest, RegisteringTwiceKeepsTheFirstClass)
{
    // The second registration under a taken name raises nothing and changes nothing.
    TRttiUtil::GetType<TRttiSourcePart>(QStringLiteral("URttiFieldPart.TRttiFieldPart"));
    EXPECT_EQ(CreateObjectByClassName(QStringLiteral("URttiFieldPart.TRttiFieldPart"))->ClassName(),
              QStringLiteral("TRttiFieldPart"));
}

TEST_F(RttiUtilTest, FailedCheckedCreationFreesTheObject)
{
    // The object is created before its class is checked, so the failing cast has to delete it. The
    // count returns to this value only if it does.
    const int before = g_liveObjects;
    EXPECT_EQ(
        Raised([] { TRttiUtil::CreateObjectAs<TRttiSourcePart>(QStringLiteral("URttiFieldPart.TRttiFieldPart")); }),
        QStringLiteral("Cast Error: TObject to TRttiSourcePart, Real type: TRttiFieldPart"));
    EXPECT_EQ(g_liveObjects, before);

    QObject owner;
    // Here the new object is already meant for an owner; after the failure it must be neither
    // alive nor among the owner's children.
    EXPECT_EQ(Raised([&] {
                  TRttiUtil::CreateComponentAs<TRttiOwnedOnly>(QStringLiteral("RttiUniProvider.TRttiProvider"), owner);
              }),
              QStringLiteral("Cast Error: TComponent to TRttiOwnedOnly, Real type: TRttiProvider"));
    EXPECT_EQ(g_liveObjects, before);
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST_F(RttiUtilTest, CheckedCastNamesDeclaredRequestedAndRealClass)
{
    TRttiFieldPart field;
    // The pointer's declared type is the first name in the message, and the object's own class is
    // the last.
    TRttiPart* slot = &field;
    EXPECT_EQ(Raised([&] { TRttiUtil::CheckedCast<TRttiSourcePart>(slot); }),
              QStringLiteral("Cast Error: TRttiPart to TRttiSourcePart, Real type: TRttiFieldPart"));
    // Same class, subclass, absent object and constness.
    EXPECT_EQ(TRttiUtil::CheckedCast<TRttiPart>(slot), slot);
    EXPECT_EQ(TRttiUtil::CheckedCast<TRttiFieldPart>(slot), &field);
    // A null pointer passes through the cast as null and raises nothing.
    EXPECT_EQ(TRttiUtil::CheckedCast<TRttiSourcePart>(static_cast<TRttiPart*>(nullptr)), nullptr);
    const TRttiPart* constSlot = slot;
    const TRttiFieldPart* constField = TRttiUtil::CheckedCast<TRttiFieldPart>(constSlot);
    EXPECT_EQ(constField, &field);
}

TEST_F(RttiUtilTest, OwnedCheckedCastFreesOnFailure)
{
    // Taken before the part is made, so equality afterwards means that the failed cast destroyed
    // the object, although the variable is still in scope.
    const int before = g_liveObjects;
    std::unique_ptr<TRttiPart> part = std::make_unique<TRttiFieldPart>();
    EXPECT_EQ(Raised([&] { TRttiUtil::CheckedCast<TRttiSourcePart>(std::move(part)); }),
              QStringLiteral("Cast Error: TRttiPart to TRttiSourcePart, Real type: TRttiFieldPart"));
    EXPECT_EQ(g_liveObjects, before);

    std::unique_ptr<TObject> object = std::make_unique<TRttiFieldPart>();
    // On success the ownership moves to the returned pointer.
    std::unique_ptr<TRttiPart> cast = TRttiUtil::CheckedCast<TRttiPart>(std::move(object));
    EXPECT_EQ(cast->ClassName(), QStringLiteral("TRttiFieldPart"));
}

TEST_F(RttiUtilTest, ComponentsAreMadeWithOrWithoutOwner)
{
    auto loose = TRttiUtil::CreateComponentAs<TRttiProvider>(QStringLiteral("RttiUniProvider.TRttiProvider"));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parent(), nullptr);

    // Taken after the first provider is made, so that one is already in the count.
    const int before = g_liveObjects;
    {
        QObject owner;
        // The result is a plain pointer because the owner keeps the object and deletes it at the
        // end of the block; the caller must not.
        TRttiProvider* owned =
            TRttiUtil::CreateComponentAs<TRttiProvider>(QStringLiteral("RttiUniProvider.TRttiProvider"), owner);
        EXPECT_EQ(owned->parent(), &owner);
        EXPECT_EQ(g_liveObjects, before + 1);
    }
    EXPECT_EQ(g_liveObjects, before);

    // A component class that has no constructor without arguments is made
    // only as a component; a plain class never is.
    EXPECT_EQ(Raised([] { CreateObjectByClassName(QStringLiteral("URttiOwnedOnly.TRttiOwnedOnly")); }),
              QStringLiteral("Invalid class typecast"));
    // This name is registered, so the lookup succeeds and the error is the typecast, not the
    // missing class type.
    EXPECT_EQ(Raised([] { CreateComponentByClassName(QStringLiteral("URttiFieldPart.TRttiFieldPart")); }),
              QStringLiteral("Invalid class typecast"));
}

} // namespace

#include "RttiUtilTest.moc"
