/*
 * Calls CatchFileSizeSignal before LantrovexMain, whose return value becomes the exit code.
 */
#include "app/product/ULantrovex.h"
#include "platform/process/FileSizeSignal.h"

int main(int argc, char** argv)
{
    CatchFileSizeSignal();
    return LantrovexMain(argc, argv);
}
