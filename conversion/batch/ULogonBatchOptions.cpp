/*
 * Adds two optional logons to the batch settings: they are checked before the paths and saved
 * before the script. An absent logon is skipped and shows as empty text.
 */
#include "conversion/batch/ULogonBatchOptions.h"

#include "database/logon/ULogonOption.h"

bool TLogonBatchOptions::Validate()
{
    for (TLogonOption* logon : {SourceLogon, TargetLogon}) {
        if (logon && !logon->Validate())
            return Fail(logon->ErrorText);
    }
    return TBatchOptions::Validate();
}

void TLogonBatchOptions::SaveBatchFile()
{
    // Logons go first: if writing them raises, the script is not written.
    WriteLogons();
    TBatchOptions::SaveBatchFile();
}

void TLogonBatchOptions::WriteLogons()
{
    if (SourceLogon)
        SourceLogon->SaveToIni(AbsolutePath(SessionFile), QStringLiteral("SourceDB"));
    if (TargetLogon)
        TargetLogon->SaveToIni(AbsolutePath(SessionFile), QStringLiteral("TargetDB"));
}

QString TLogonBatchOptions::GetSourceKind() const
{
    return SourceLogon ? SourceLogon->GetKindName() : QString();
}

QString TLogonBatchOptions::GetTargetKind() const
{
    return TargetLogon ? TargetLogon->GetKindName() : QString();
}

QString TLogonBatchOptions::GetSourceLogonText() const
{
    return LogonText(SourceLogon);
}

QString TLogonBatchOptions::GetTargetLogonText() const
{
    return LogonText(TargetLogon);
}

QString TLogonBatchOptions::LogonText(const TLogonOption* logon)
{
    return logon ? MaskPassword(logon->GetCmdLineText(), logon->Password) : QString();
}

// With the password a"b, the text password="a"b" x has its value at 10 and end = 10 + 3 + 1 = 14,
// giving password="******" x.
QString TLogonBatchOptions::MaskPassword(const QString& text, const QString& password)
{
    static const QString key = QStringLiteral("password=\"");
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    const qsizetype start = at + key.size();
    qsizetype end = 0;
    // The closing quote is part of the match, so a password ab does not match the value abc and
    // cut it short.
    if (QStringView(text).mid(start).startsWith(password + u'"')) {
        end = start + password.size() + 1;
    } else {
        const qsizetype quote = text.indexOf(u'"', start);
        // Without a closing quote, everything to the end of the text is hidden.
        end = quote < 0 ? text.size() : quote + 1;
    }
    return text.left(start) + QStringLiteral("******\"") + text.mid(end);
}
