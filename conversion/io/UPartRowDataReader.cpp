#include "conversion/io/UPartRowDataReader.h"

#include <algorithm>

int TPartRowDataReader::GetRowCount()
{
    if (RowLimit <= 0)
        return 0;
    const int innerCount = Inner->GetRowCount();
    // A count the inner reader cannot tell stays unknown: reporting 0 would
    // make the engine copy nothing and call the item a success.
    if (innerCount < 0)
        return -1;
    const qint64 left = qint64(innerCount) - StartRow + 1;
    return int(std::clamp<qint64>(left, 0, RowLimit));
}

void TPartRowDataReader::GotoIndex(int rowIndex)
{
    Inner->GotoIndex(rowIndex + StartRow - 1);
}

int TPartRowDataReader::GetRowIndex()
{
    return Inner->GetRowIndex() - StartRow + 1;
}

bool TPartRowDataReader::HasNext()
{
    return Inner->HasNext() && GetRowIndex() <= RowLimit;
}
