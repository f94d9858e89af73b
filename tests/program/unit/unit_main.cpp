// The unit tests' own entry point. The program's library also holds a
// main; defining this one here keeps the linker from taking that one.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
