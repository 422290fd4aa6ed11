#include "app/product/ULantrovex.h"

int main(int argc, char** argv)
{
    return LantrovexMain(argc, argv);
}
