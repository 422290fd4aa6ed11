/*
 * Scans the text once, rejecting it at the first character outside the set and remembering whether
 * a letter occurred.
 */
#include "core/UMathUtil.h"

bool IsHexNumberText(const QString& text)
{
    if (text.isEmpty())
        return false;
    bool letter = false;
    for (QChar c : text) {
        if (c >= u'A' && c <= u'F')
            letter = true;
        else if (!(c >= u'0' && c <= u'9'))
            return false;
    }
    return letter;
}
