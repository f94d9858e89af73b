// Prints the argument count it was started with, so that tests know what
// this kernel makes of an empty argument vector.
#include <cstdio>

int main(int argc, char**)
{
    std::printf("%d\n", argc);
    return 0;
}
