// The images inside a skin, past its index: bytes of any content stored as a face
// image decode to the wanted size or to nothing, never to a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/skin/skin_ids.h"
#include "common/skin/skin_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zem::skin;
    if (size == 0) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildSkinContainer({{kFrameTop, std::vector<uint8_t>(data, data + size)}}, bytes, error)) return 0;
    CSkinContainer container;
    if (!container.Parse(std::move(bytes), error)) std::abort();
    static const QSize wanted = BuiltinImage(kFrameTop).size();
    const QImage sized = DecodeImage(container, kFrameTop, wanted);
    if (!sized.isNull() && sized.size() != wanted) std::abort();
    const QImage any = DecodeImage(container, kFrameTop, QSize());
    if (!any.isNull()) (void)any.pixel(any.width() - 1, any.height() - 1);
    return 0;
}
