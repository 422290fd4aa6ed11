#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form: created by name with a widget as its owner.
class TRttiLogonForm : public QWidget, public TObject {
    Q_OBJECT
    LVX_CLASS(TRttiLogonForm)
public:
    explicit TRttiLogonForm(QWidget* parent = nullptr) : QWidget(parent) {}
};

TEST(RttiUtilGuiTest, FormsAreComponentsOwnedByAWidget)
{
    TRttiUtil::GetType<TRttiLogonForm>();
    const QString name = QStringLiteral("URttiLogonForm.TRttiLogonForm");

    auto loose = TRttiUtil::CreateComponentAs<TRttiLogonForm>(name);
    EXPECT_EQ(loose->parentWidget(), nullptr);

    QWidget window;
    TRttiLogonForm* form = TRttiUtil::CreateComponentAs<TRttiLogonForm>(name, window);
    EXPECT_EQ(form->parentWidget(), &window);

    // A widget needs a widget as its owner.
    QObject notAWidget;
    EXPECT_THROW(TRttiUtil::CreateComponentAs<TRttiLogonForm>(name, notAWidget), Exception);
    EXPECT_TRUE(notAWidget.children().isEmpty());
}

} // namespace

#include "RttiUtilGuiTest.moc"
