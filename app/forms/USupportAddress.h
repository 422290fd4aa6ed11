#pragma once

#include <QString>

// The setting under the product's key that holds the support mail address.
inline constexpr char16_t SupportEmailValueName[] = u"SupportEmail";
inline constexpr char16_t DefaultSupportEmail[] = u"support@quillmar.example";

// The address users are asked to write to: the setting, else the default.
QString SupportMailAddress();
