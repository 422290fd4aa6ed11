#pragma once

#include "core/protocols/USampleRows.h"
#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

class TDateFormatDetector;
class TDateLocaleTranslator;

// Decides which date format a value or a column of sample values is written
// in, and turns a source value into the text bound to a date, time or
// time-stamp parameter, with the format name the database's conversion
// function takes. The base class works in the detection table's notation;
// a subclass per database kind translates the names (ToDBFormat,
// GetFunctionFormat) and rewrites values before they are bound
// (PrepareValue, built from the protected preparation steps).
//
// Construction has two phases, so that the subclass's overrides fill the
// format lists: the constructor sets up nothing that calls a virtual
// operation, and Initialize() then fills DBFormats through ToDBFormat, calls
// InitNativeFormats and fills FormatNames. Create parsers with New<T>(),
// which runs both. A parser made by class name through the class registry
// gets only the constructor; it runs the second phase on its first use, so
// its lists are never seen empty.
class TDateFormatParser : public TObject {
    LVX_CLASS(TDateFormatParser)
public:
    static const QString AutoDetect;        // "Auto Detect", first of FormatNames
    static const QString DetectPerRecord;   // "detect per record", any case
    static const QString ColumnNotDetected; // "CANNOT DETECT" of DetectColumnFormat

    explicit TDateFormatParser(const QLocale& locale = QLocale());
    ~TDateFormatParser() override;
    TDateFormatParser(const TDateFormatParser&) = delete;
    TDateFormatParser& operator=(const TDateFormatParser&) = delete;

    template <class T = TDateFormatParser, class... Args>
    static std::unique_ptr<T> New(Args&&... args)
    {
        auto parser = std::make_unique<T>(std::forward<Args>(args)...);
        parser->Initialize();
        return parser;
    }
    // The second phase; runs once, later calls do nothing.
    void Initialize();

    void ClearLocaleFormatCache();
    // A format name of the detection table, or "Cannot Detect".
    QString DetectFormat(const QString& value);
    // ToDBFormat("yyyy-mm-dd hh24:mi:ss").
    QString DefaultDBFormat();
    // The database-notation format of a column: that of its last value that
    // is neither empty nor "N/A"; DefaultDBFormat when there is none, it is
    // not recognised, or the column is not in the sample.
    QString DetectColumnDBFormat(const TSampleRows& rows, int column);
    // The table-notation format of the column's last non-empty value;
    // "CANNOT DETECT" when the sample has no such value or column, "Cannot
    // Detect" when the value is not recognised. Compare upper-cased.
    QString DetectColumnFormat(const TSampleRows& rows, int column);
    // An ISODate name (any case) becomes "yyyy-mm-ddThh24:mi:ss.fffTZR";
    // the result goes through ToDBFormat. Subclasses call it first in
    // GetFunctionFormat.
    QString NormalizeFormatName(const QString& formatName) const;
    // The text to bind for a value under a column's format: a name of
    // DBFormats (any case), a name in the table's notation, or "detect per
    // record". An empty value gives an empty text. A value that is not a
    // number under an Excel format raises.
    QString ParseDate(const QString& value, const QString& format);

    // "Auto Detect" and the 88 names of DBFormats, in table order.
    const QStringList& FormatNames();
    // name = ToDBFormat(table name), value = table name; names without
    // regard to case.
    const TStringList& DBFormats();
    bool IsNativeFormat(const QString& formatName);

    // The name in the database's notation; unchanged in the base.
    virtual QString ToDBFormat(const QString& formatName) const;
    // ToDBFormat(DetectFormat(value)), DefaultDBFormat when not recognised.
    virtual QString DetectDBFormat(const QString& value);
    // The format text of the database's conversion call; unchanged in the
    // base.
    virtual QString GetFunctionFormat(const QString& formatName) const;

    const TDateFormatDetector& Detector() const { return *m_detector; }
    const TDateLocaleTranslator& Translator() const { return *m_translator; }

protected:
    // Fills NativeFormats (formats the database takes as they are); empty
    // in the base.
    virtual void InitNativeFormats();
    // Prepares Value for a format of NativeFormats; nothing in the base.
    virtual void ParseNativeFormat();
    // Rewrites Value before it is bound; nothing in the base. Unless the
    // format is native, an Excel format or one with a time zone, a text of
    // digits and inner "-", ":", "." and blanks must stay as it is:
    // ParseDate binds such texts as they are once the first one stayed.
    virtual void PrepareValue();

    // The preparation steps; each works on Value and EffectiveFormat.
    bool IsIsoDate() const;   // EffectiveFormat contains "ISODate"
    bool HasTimeZone() const; // EffectiveFormat contains "TZR", or IsIsoDate
    // Removes a time zone that ends Value (a format with the zone last).
    void StripTimeZone();
    // ISODate("...") (the marker in any case) becomes the text inside.
    void UnwrapIsoDate();
    // The "T" between a date and a time (a digit on both sides) becomes a
    // blank; a "T" inside a word ("Tue", "OCT") stays.
    void ReplaceDateTimeSeparator();
    // Local AM/PM designators become "AM"/"PM" for formats that carry them.
    void TranslateAmPm();
    // Local short month names become English ones for formats with "mon".
    void TranslateMonthNames();

    TStringList& NativeFormats() { return m_nativeFormats; }

    // The value being prepared, and its format in the table's notation.
    QString Value;
    QString EffectiveFormat;

private:
    void EnsureInitialized()
    {
        if (!m_initialized)
            Initialize();
    }
    // EffectiveFormat for a fixed (not per-record) column format.
    QString FixedEffectiveFormat(const QString& format);
    void ConvertExcelSerial();

    std::unique_ptr<TDateFormatDetector> m_detector;
    std::unique_ptr<TDateLocaleTranslator> m_translator;
    TStringList m_dbFormats;
    QHash<QString, QString> m_dbFormatByFoldedName; // first entry of each name
    TStringList m_nativeFormats;
    TStringList m_monthFormatCache;
    TStringList m_amPmFormatCache;
    QStringList m_formatNames;
    bool m_initialized = false;

    // The last column format ParseDate was given and what it resolved to:
    // a run passes the same format for every value of a column.
    QString m_lastFormat;
    QString m_lastEffectiveFormat;
    bool m_lastPerRecord = false;
    bool m_hasLastFormat = false;
    // Whether the last format binds a text of digits and the separators
    // "-", ":", "." and blank (a database's dates and times) as it is:
    // unknown until the first such value has been prepared in full.
    enum class TPlainText { Unknown, Kept, Prepared };
    TPlainText m_lastPlainText = TPlainText::Prepared;
};
