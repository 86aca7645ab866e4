// The main of the framework's test programs: the process-wide state is set up
// first, as the program's own main does.
#include "korvo/StaticSetUp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
