#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>

// The first argument is the Brimwell.exe to test (a Linux path is taken as
// Wine's Z: drive sees it); the rest goes to GoogleTest.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s BRIMWELL_EXE [gtest options]\n", argv[0]);
        return 2;
    }
    harness::SetBrimwellExe(harness::WindowsPath(argv[1]));
    // Another program's windows measured in real pixels, not mapped to this one's resolution.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    return RUN_ALL_TESTS();
}
