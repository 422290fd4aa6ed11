/*
 * Both lookups read one fixed table but treat an unknown name differently: the extension falls
 * back to the name itself, the filter to an empty text.
 */
#include "conversion/io/UFileFormatUtil.h"

namespace {

struct TFileFormat {
    const char16_t* Name;
    const char16_t* Ext;
    const char16_t* Filter;
};

constexpr TFileFormat FileFormats[] = {
    {u"txt", u"txt", u"Text file (*.txt)|*.txt"},
    {u"csv", u"csv", u"CSV file (*.csv)|*.csv"},
    {u"tsv", u"tsv", u"TSV file (*.tsv)|*.tsv"},
    {u"sql", u"sql", u"Sql file (*.sql)|*.sql"},
    {u"xls (excel)", u"xls", u"Excel file (*.xls)|*.xls"},
    {u"html", u"html", u"Html file (*.html)|*.html"},
    {u"xml", u"xml", u"Xml file (*.xml)|*.xml"},
    {u"sql loader file", u"ctl", u"Control file (*.ctl)|*.ctl"},
    {u"xlsx (excel 2007)", u"xlsx", u"Excel 2007 file (*.xlsx)|*.xlsx"},
};

// The whole name must match, whatever its case. "xls" is no row's name: FormatToExt still gives
// "xls" through its fallback, while FormatToFilter gives nothing. The pointer returned stays
// valid, as the table is static.
const TFileFormat* FindFormat(const QString& formatName)
{
    for (const TFileFormat& format : FileFormats) {
        if (formatName.compare(QString::fromUtf16(format.Name), Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

} // namespace

QString FormatToExt(const QString& formatName)
{
    const TFileFormat* format = FindFormat(formatName);
    return format ? QString::fromUtf16(format->Ext) : formatName.toLower();
}

QString FormatToFilter(const QString& formatName)
{
    const TFileFormat* format = FindFormat(formatName);
    return format ? QString::fromUtf16(format->Filter) : QString();
}
