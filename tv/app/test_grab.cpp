/*
 * Polls every 20 ms for the frame's capture device and grabs one picture into a buffer sized for
 * 4-byte aligned 24-bit rows. The first grab that succeeds stops and deletes the timer and writes
 * the picture once. WritePpm turns the bottom-up BGR rows into the top-down RGB rows of a binary
 * PPM.
 */
#include "tv/app/test_grab.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tv/app/tv_app.h"

namespace zem::tv {
namespace {

constexpr int kPollMs = 20;
// Grab timeout for each attempt; a failed grab leaves the timer running for the next tick.
constexpr int kGrabWaitMs = 40;

size_t Stride24(int width) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16, while
    // width 4 gives 12, unchanged.
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

}  // namespace

bool WritePpm(const std::string& path, const std::vector<uint8_t>& bgr, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t stride = Stride24(width);
    // A buffer shorter than height padded rows is refused before any file is touched.
    if (bgr.size() < stride * static_cast<size_t>(height)) return false;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        std::vector<char> row(static_cast<size_t>(width) * 3);
        // Rows are stored bottom-up, so the last stored row becomes the first PPM row, and each
        // pixel swaps B and R.
        for (int y = height - 1; y >= 0; --y) {
            const uint8_t* src = bgr.data() + stride * static_cast<size_t>(y);
            for (int x = 0; x < width; ++x) {
                row[x * 3] = static_cast<char>(src[x * 3 + 2]);
                row[x * 3 + 1] = static_cast<char>(src[x * 3 + 1]);
                row[x * 3 + 2] = static_cast<char>(src[x * 3]);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        // One check after all writes covers a failed open and any failed write, since a failed
        // stream ignores further output.
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

void StartTestGrab(CTvApp& app) {
    const char* target = std::getenv("ZEMTUVO_TEST_GRAB");
    if (target == nullptr || *target == '\0') return;
    // Parented to the application object, so it is deleted with that object if no grab ever
    // succeeds.
    auto* timer = new QTimer(QCoreApplication::instance());
    // app is captured by reference, so it must outlive every tick of the timer; in main it lives
    // until the event loop has returned.
    QObject::connect(timer, &QTimer::timeout, timer, [&app, timer, path = std::string(target)] {
        CTVFrame* frame = app.Frame();
        CDSC* dsc = frame ? frame->Capture() : nullptr;
        // No frame or no capture device yet: the next tick tries again.
        if (dsc == nullptr) return;
        const Size size = frame->Buffer();
        std::vector<uint8_t> picture(Stride24(size.width) * static_cast<size_t>(size.height));
        dsc->SetGrabTimeoutMs(kGrabWaitMs);
        if (!dsc->GrabFrame(picture.data(), picture.size(), size.width, size.height)) return;
        // Stopped and deleted only after a successful grab, so the file is written at most once.
        timer->stop();
        timer->deleteLater();
        if (!WritePpm(path, picture, size.width, size.height))
            std::fprintf(stderr, "Zemtuvo: the test picture cannot be written to %s\n", path.c_str());
    });
    timer->start(kPollMs);
}

}  // namespace zem::tv
