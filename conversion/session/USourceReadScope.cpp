/*
 * Gives each scope a new serial and puts the previous one back at its end, so nested scopes must
 * end in reverse order.
 */
#include "conversion/session/USourceReadScope.h"

namespace {

quint64 g_current = 0;
quint64 g_lastSerial = 0;

} // namespace

TSourceReadScope::TSourceReadScope() : m_previous(g_current)
{
    g_current = ++g_lastSerial;
}

TSourceReadScope::~TSourceReadScope()
{
    g_current = m_previous;
}

quint64 TSourceReadScope::Current()
{
    return g_current;
}
