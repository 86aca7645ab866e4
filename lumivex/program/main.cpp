// The program: its exit code is that of the run (see ProgramEntry.h).
#include "korvo/StaticSetUp.h"
#include "lumivex/program/ProgramEntry.h"
#include "lumivex/shell/NarrowCommandLine.h"

int main(int argc, char** argv)
{
    korvo::setUpStatics();
    return lvx::runProgram(lvx::narrowCommandLine(argc, argv));
}
