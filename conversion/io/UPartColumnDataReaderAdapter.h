#pragma once

#include "conversion/io/UPartColumnDataReader.h"

#include <memory>

// Makes and keeps the column wrapper of a source options object: each
// MakeReader replaces (and frees) the wrapper made before.
class TPartColumnDataReaderAdapter : public TObject {
    LVX_CLASS(TPartColumnDataReaderAdapter)
public:
    // The last wrapper made; owned.
    std::unique_ptr<TPartColumnDataReader> Current;

    // The new wrapper belongs to the adapter: the caller must not free it.
    TPartColumnDataReader* MakeReader(TDataReader& reader, const TStringList& columns);
};
