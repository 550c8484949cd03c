/*
 * Draws short captions with a built-in 5 x 7 dot font straight into a video frame. DrawPictureText
 * checks the type and buffer, then builds a Plotter that knows the frame's layout. It clears a
 * black box and sets white dots one pixel at a time through Plotter::Put, which clips to the
 * picture. FindGlyph maps a character to its rows of dots, and GlyphDot exposes the same bit test
 * so callers can check where dots should land.
 */
#include "vcard/capture/picture_text.h"

#include <algorithm>
#include <array>

namespace zem::vcard {
namespace {

using namespace platform;
using namespace platform::media;

// One character of the font, with seven rows of five dots and the top row first.
struct Glyph {
    char c;
    std::array<uint8_t, 7> rows;  // bit 4 is the leftmost column
};

// Searched linearly by FindGlyph; a character missing here leaves a blank cell inside the black
// box.
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

const Glyph* FindGlyph(char c) {
    // Lower case is folded to upper case, so 'a' and 'A' share a glyph.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == c) return &glyph;
    }
    return nullptr;
}

// Writes one pixel of white (235) or black (16) luminance in the picture's format.
struct Plotter {
    const GUID& subtype;
    int width;
    int height;
    bool bottomUp;
    size_t stride;
    uint8_t* out;

    // Every pixel write goes through here, so coordinates outside the picture are dropped instead
    // of written past the buffer.
    void Put(int x, int y, bool white) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const uint8_t luma = white ? 235 : 16;
        const size_t ux = static_cast<size_t>(x);
        const size_t uy = static_cast<size_t>(y);
        if (subtype == MEDIASUBTYPE_YUY2) {
            // YUY2 packs two pixels into four bytes (Y0 U Y1 V). For x = 5 the pair starts at byte
            // 8 and this pixel's Y is byte 10.
            uint8_t* pair = out + uy * stride + (ux & ~size_t{1}) * 2;
            pair[(ux & 1) * 2] = luma;
            // Both chroma bytes of the pair are set to neutral, so the dot is grey and takes no
            // colour from the picture beneath.
            pair[1] = 128;
            pair[3] = 128;
        } else if (subtype == MEDIASUBTYPE_YV12) {
            const size_t w = static_cast<size_t>(width);
            const size_t luma_bytes = w * static_cast<size_t>(height);
            out[uy * w + ux] = luma;
            const size_t at = (uy / 2) * (w / 2) + ux / 2;
            // With an odd width, the last column has no chroma sample of its own. For w = 5 and x
            // = 4, 2 < 2 fails and the chroma planes are left alone.
            if (ux / 2 < w / 2) {
                // The chroma planes are a quarter of the luma size each, with V first and then U,
                // as this code lays them out.
                out[luma_bytes + at] = 128;                   // V plane
                out[luma_bytes + luma_bytes / 4 + at] = 128;  // U plane
            }
        } else {
            // Bottom-up RGB stores picture row y at row height - 1 - y.
            uint8_t* row = out + (bottomUp ? static_cast<size_t>(height - 1 - y) : uy) * stride;
            const uint8_t level = white ? 255 : 0;
            if (subtype == MEDIASUBTYPE_RGB24) {
                std::fill_n(row + ux * 3, 3, level);
            } else {
                // In RGB555, white sets all three 5-bit fields (0x7FFF); it is stored
                // little-endian, low byte first.
                const uint16_t p = white ? 0x7FFF : 0;
                row[ux * 2] = static_cast<uint8_t>(p & 0xFF);
                row[ux * 2 + 1] = static_cast<uint8_t>(p >> 8);
            }
        }
    }
};

}  // namespace

bool GlyphDot(char c, int column, int row) {
    const Glyph* glyph = FindGlyph(c);
    // Unknown characters and positions outside the 5 x 7 grid read as no dot, using the same bit
    // order as the drawing loop.
    if (glyph == nullptr || column < 0 || column > 4 || row < 0 || row > 6) return false;
    return (glyph->rows[static_cast<size_t>(row)] >> (4 - column) & 1) != 0;
}

bool DrawPictureText(const MediaType& type, std::string_view text, int x, int y, int scale, uint8_t* out,
                     size_t size) {
    const GUID& s = type.subtype;
    // Only these four layouts are handled by Plotter; any other subtype is refused before anything
    // is written.
    if (!(s == MEDIASUBTYPE_RGB555 || s == MEDIASUBTYPE_RGB24 || s == MEDIASUBTYPE_YUY2 ||
          s == MEDIASUBTYPE_YV12)) {
        return false;
    }
    const int width = type.video.bmiHeader.width;
    const int rawHeight = type.video.bmiHeader.height;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const uint32_t bytes = VideoFrameBytes(s, width, rawHeight);
    // Rejects a null buffer, a type with no frame size, a buffer smaller than one frame, or a
    // scale below 1.
    if (out == nullptr || bytes == 0 || size < bytes || scale < 1) return false;
    const bool planar = s == MEDIASUBTYPE_YV12;
    const Plotter plot{s,
                       width,
                       height,
                       rawHeight > 0 && !(s == MEDIASUBTYPE_YUY2) && !planar,
                       planar ? static_cast<size_t>(width) : bytes / static_cast<uint32_t>(height),
                       out};
    // A black box with a one-dot margin, then the dots; each character is 6 dots wide.
    const int boxWidth = (static_cast<int>(text.size()) * 6 + 1) * scale;
    // Nine dot rows: a one-dot margin, seven glyph rows and a one-dot margin. For "T1" at scale 2
    // the box is 26 by 18 pixels. Empty text still gets a box one dot wide.
    const int boxHeight = 9 * scale;
    for (int py = 0; py < boxHeight; ++py) {
        for (int px = 0; px < boxWidth; ++px) plot.Put(x + px, y + py, false);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = FindGlyph(text[i]);
        // The black box already covers this cell, so an unknown character shows as a blank.
        if (glyph == nullptr) continue;
        // Character i starts after a one-dot margin and six dots per earlier character. For i = 1
        // at scale 2, left is x + 14.
        const int left = x + (static_cast<int>(i) * 6 + 1) * scale;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if ((glyph->rows[static_cast<size_t>(row)] >> (4 - column) & 1) == 0) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        // Glyph row 0 lands one dot below the box top, inside the margin.
                        plot.Put(left + column * scale + dx, y + (row + 1) * scale + dy, true);
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace zem::vcard
