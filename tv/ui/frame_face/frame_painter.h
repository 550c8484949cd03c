// Drawing of the TV window's face with QPainter: the skinned frame stretched to the
// client size, the buttons' lit, hover and pressed looks, a frozen picture and the
// notice shown when the card could not be opened.
#pragma once

#include "common/skin/skin_images.h"
#include "tv/ui/frame_face/frame_face.h"

#include <QImage>
#include <QPainter>

namespace tv::ui {

struct FramePaintState {
    const QImage* frozen = nullptr;  // drawn stretched over the video area when not null
    bool cardPresent = true;         // false: blue video area with the re-install notice
};

// The string ids of the notice's five lines.
inline constexpr unsigned kNoCardFirstString = 62033;
inline constexpr int kNoCardLines = 5;

void PaintFrame(QPainter& p, const CFrameFace& face, const zem::skin::CSkinImages& images,
                const FramePaintState& state);

}  // namespace tv::ui
