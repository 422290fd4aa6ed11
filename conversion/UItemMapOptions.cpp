/*
 * Answers the item count from the bound source set, keeping no count itself.
 */
#include "conversion/UItemMapOptions.h"

#include "conversion/USourceSetOptions.h"

int TItemMapOptions::GetItemCount()
{
    return SourceSet ? SourceSet->GetItemCount() : 0;
}
