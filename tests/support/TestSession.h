#pragma once

#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UTaskSession.h"
#include "platform/Exception.h"

// A session whose one model is its convert type, saved and opened as the
// conversion session does: the base step first, then the models.
// FailWrite makes writing the models fail as a full disk would.
class TTestSession : public TTaskSession {
    LVX_CLASS(TTestSession)
public:
    TConvertTypeOptions Model;
    bool FailWrite = false;

    void SaveAs(const QString& fileName) override
    {
        TTaskSession::SaveAs(fileName);
        SaveModels(fileName);
    }
    void Open(const QString& fileName) override
    {
        TTaskSession::Open(fileName);
        Model.LoadFromFile(fileName, Section);
    }
    bool IsSame(const TTaskSession& other) const override
    {
        return Model.IsSame(static_cast<const TTestSession&>(other).Model);
    }
    void SaveModels(const QString& fileName) override
    {
        if (FailWrite)
            throw Exception(QStringLiteral("Cannot write file \"%1\". No space left on device").arg(fileName));
        Model.SaveToFile(fileName, Section);
    }
    bool IsEmpty() const override { return Model.ConvertType.isEmpty(); }
    std::unique_ptr<TTaskSession> NewEmptySession() const override
    {
        auto session = std::make_unique<TTestSession>();
        session->Section = Section;
        return session;
    }
    QString GetDescription() const override { return QStringLiteral("Test session\r\n") + Model.ConvertType; }
};
