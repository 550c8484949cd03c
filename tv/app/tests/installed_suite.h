// For tests that start the real TV program: the installer's keys in the private
// settings folder (the built suite's application folder with FREQ.tbl), and the
// first-run scan already done, so no modal dialog waits for a user.
#pragma once

#include <cstdlib>
#include <string>

#include "common/settings/settings.h"

namespace zem::tv::testing {

inline bool InstallSuite(const std::string& country = "West Europe(PALBG)") {
    const char* bin = std::getenv("ZEM_BIN_DIR");
    const std::string command =
        std::string(bin ? bin : ".") + "/zemtuvo-setup --country '" + country + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return false;
    return WriteString("TVInfo", "IsAutoScan", "0");
}

}  // namespace zem::tv::testing
