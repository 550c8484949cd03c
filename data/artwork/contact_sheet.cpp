/*
 * Renders every built-in bitmap with a palette and packs the results left to right into rows of a
 * 1340-pixel-wide sheet, each image under a label strip holding its id. Layout runs first, so the
 * sheet height is known before anything is painted.
 */
#include "data/artwork/contact_sheet.h"

#include "common/skin/skin_ids.h"
#include "data/artwork/surfaces.h"

#include <QPainter>

#include <algorithm>

namespace artwork {

QImage ContactSheet(const Palette& pal) {
    constexpr int kWidth = 1340, kGap = 14, kLabel = 14;
    // Lay out first to know the height.
    struct Placed {
        QImage image;
        unsigned id;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const zem::skin::BitmapInfo& bitmap : zem::skin::kTvBitmaps) {
        QImage image = RenderBitmap(bitmap.id, pal);
        // Wraps when the image plus its right gap would pass the sheet width; the next row starts
        // below this row's tallest image, its label strip and a gap.
        if (x + image.width() + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        placed.push_back({image, bitmap.id, QPoint(x, y + kLabel)});
        x += image.width() + kGap;
        rowHeight = std::max(rowHeight, image.height());
    }
    // Example: a single 100 by 50 image sits at (14, 28), giving a height of 14 + 50 + 14 + 14 =
    // 92.
    const int height = y + rowHeight + kLabel + kGap;
    QImage sheet(kWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x70, 0x74, 0x7a));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    for (const Placed& item : placed) {
        p.setPen(Qt::white);
        // The label baseline sits 3 pixels above the image, inside its 14-pixel strip.
        p.drawText(QPoint(item.at.x(), item.at.y() - 3), QString::number(item.id));
        p.drawImage(item.at, item.image);
    }
    return sheet;
}

}  // namespace artwork
