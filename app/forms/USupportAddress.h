#pragma once

#include <QString>

// The setting under the product's key that holds the support mail address.
inline constexpr char16_t SupportEmailValueName[] = u"SupportEmail";

// The address users are asked to write to, trimmed; empty until an
// administrator fills it in (reading a missing value creates it empty, as
// for the maker's web services).
QString SupportMailAddress();
