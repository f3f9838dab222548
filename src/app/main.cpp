#include <cstdio>

#include "app/Version.h"

int main() {
    std::printf("zorvik %s\n", zorvik::GameVersion());
    return 0;
}
