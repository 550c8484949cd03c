// The main of every test program: points the tests at the build's programs and the
// source tree, and runs Qt without a display unless the caller chose otherwise.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("ZEM_BIN_DIR", ZEM_TEST_BIN_DIR, 0);
    setenv("ZEM_SOURCE_DIR", ZEM_TEST_SOURCE_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Programs a test starts stay off the machine's speakers unless the test asks.
    setenv("ZEMTUVO_AUDIO", "virtual", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
