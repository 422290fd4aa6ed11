/*
 * Builds the column wrapper and keeps it, freeing the previous one first.
 */
#include "conversion/io/UPartColumnDataReaderAdapter.h"

TPartColumnDataReader* TPartColumnDataReaderAdapter::MakeReader(TDataReader& reader, const TStringList& columns)
{
    Current.reset();
    Current = std::make_unique<TPartColumnDataReader>(reader, columns);
    return Current.get();
}
