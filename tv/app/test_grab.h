// For end-to-end tests and start-up measurements only: when ZEMTUVO_TEST_GRAB names a
// file, the first picture the preview shows is grabbed and written there as a PPM
// image (by temp file and rename, so a reader never sees half a file). Without the
// variable nothing happens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zem::tv {

class CTvApp;

void StartTestGrab(CTvApp& app);

// 24-bit bottom-up BGR rows (4-byte aligned) as a binary PPM; false when the
// buffer is too small or the file cannot be written.
bool WritePpm(const std::string& path, const std::vector<uint8_t>& bottomUpBgr, int width, int height);

}  // namespace zem::tv
