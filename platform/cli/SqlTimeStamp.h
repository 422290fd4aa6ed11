#pragma once

#include <cstdint>

// The time-stamp records of the database-access layer. Fractions are
// milliseconds.
struct TSQLTimeStamp {
    std::int16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint32_t Fractions = 0;
};

struct TSQLTimeStampOffset : TSQLTimeStamp {
    std::int16_t TimeZoneHour = 0;
    std::int16_t TimeZoneMinute = 0;
};
