#pragma once

#include "core/formats/UDateFormatParser.h"

// The DB2 form of the date formats: the format names of the detection table
// in the notation of DB2's TIMESTAMP_FORMAT ("YYYY-MM-DD HH24:MI:SS.FF3"),
// and values prepared for that call. Made by name for the kind "DB2"
// ("UDB2DateFormatParser.TDB2DateFormatParser").
class TDB2DateFormatParser : public TDateFormatParser {
    LVX_CLASS(TDB2DateFormatParser)
public:
    using TDateFormatParser::TDateFormatParser;

    // Runs of lower-case "f" become FF + their length (the longest run
    // first, so twelve become FF12), then the whole text is upper-cased.
    QString ToDBFormat(const QString& formatName) const override;
    // The second argument of TIMESTAMP_FORMAT: the DB2 form of the name,
    // the Excel names as plain ISO formats, without the time zone (TZR)
    // and the zone markers (a "Z" after the seconds, "GMT", "UTC"), the "T"
    // between the date and the time and every "_" as a blank, so only
    // separators DB2 takes remain. A "T" inside a word ("MONTH") stays.
    QString GetFunctionFormat(const QString& formatName) const override;

protected:
    // AM/PM and month names into English, ISODate(...) unwrapped, a
    // trailing time zone and zone marker removed with the blanks before
    // them, the date-time "T" and, where the format has them, every "_"
    // made a blank.
    void PrepareValue() override;

private:
    // What PrepareValue needs to know of the format, worked out once for
    // each format rather than for every value.
    struct TFormatTraits {
        QString Format; // EffectiveFormat they belong to
        bool Valid = false;
        bool InnerOffset = false; // an offset may stand inside the value
        bool ZoneMarker = false;  // a zone marker may end the value
        bool Underscore = false;
    };
    const TFormatTraits& Traits();
    TFormatTraits m_traits;
};
