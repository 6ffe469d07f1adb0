// Inputs the fuzzer once broke the reader or writer with: each must now be refused cleanly or
// round-trip (the same check the fuzzer runs).
#include "model/modelfilecheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(ModelFileRegressions, EveryStoredInputRoundTripsOrIsRefused) {
    const char* source = std::getenv("KELVRA_SOURCE_DIR");
    // Without the variable: the source tree this test file was compiled from.
    const fs::path root =
        source ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    const fs::path dir = root / "fuzz" / "regressions";
    ASSERT_TRUE(fs::is_directory(dir)) << dir << " is missing";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(CheckModelFileRoundTrip(text.str()), "") << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
