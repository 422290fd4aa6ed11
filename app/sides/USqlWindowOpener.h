#pragma once

#include "core/log/ULog.h"

#include <QString>
#include <utility>

// The one installed opener of an SQL window kind, held per opener type: the
// source and target windows each keep theirs here, so installing, swapping
// and the logged fallback are written once.
template <class TOpener>
class TSqlWindowOpenerHook {
public:
    // Installs the opener (none removes it) and returns the one it replaces.
    static TOpener Set(TOpener opener)
    {
        std::swap(Installed(), opener);
        return opener;
    }

    // Hands the text (and what else the kind takes) to the installed opener;
    // without one the request is only logged.
    template <class... TArgs>
    static void Open(const QString& kind, const QString& sql, TArgs&&... args)
    {
        if (const TOpener& opener = Installed())
            opener(sql, std::forward<TArgs>(args)...);
        else
            LogDebug(QStringLiteral("No %1 SQL window for: ").arg(kind) + sql);
    }

private:
    static TOpener& Installed()
    {
        static TOpener opener;
        return opener;
    }
};
