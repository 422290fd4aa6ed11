#pragma once

#include "conversion/batch/UBatchOptions.h"

class TLogonOption;

// Batch settings that also write both database logons into the session
// file, so the script's run logs on with them.
class TLogonBatchOptions : public TBatchOptions {
    LVX_CLASS(TLogonBatchOptions)
public:
    // Not owned; either may be absent.
    TLogonOption* SourceLogon = nullptr;
    TLogonOption* TargetLogon = nullptr;

    // The source logon's check, the target logon's, then the base's.
    bool Validate() override;
    // WriteLogons, then the script.
    void SaveBatchFile() override;
    // [SourceDB] and [TargetDB] of the session file (password scrambled),
    // each only when that logon is present; the session's own section
    // stays as it is.
    void WriteLogons();

    QString GetSourceKind() const;
    QString GetTargetKind() const;
    // The logon's command-line text with the password hidden.
    QString GetSourceLogonText() const;
    QString GetTargetLogonText() const;

    // The value after the first "password=\"" (any case) hidden as six
    // asterisks. The logon's own password is skipped whole, so a password
    // holding a double quote shows no part of itself; without it the value
    // ends at the next double quote. Other texts come back unchanged.
    static QString MaskPassword(const QString& text, const QString& password);

private:
    static QString LogonText(const TLogonOption* logon);
};
