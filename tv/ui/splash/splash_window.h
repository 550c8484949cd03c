// The splash window shown while the TV program brings up the hardware: borderless,
// 500 x 280, centred on the screen, titled "Veltronix TV Tuner", showing the eight
// splash frames (bitmaps 600 to 607) in turn. Destroying it stops the animation.
#pragma once

#include "tv/ui/splash/splash_animation.h"

#include <QImage>
#include <QWidget>

#include <array>

namespace tv::ui {

class CSplashWindow : public QWidget {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 280;

    explicit CSplashWindow(platform::IClock& clock, QWidget* parent = nullptr);

    int Frame() const { return m_animation.Frame(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QImage, CSplashAnimation::kFrameCount> m_frames;
    CSplashAnimation m_animation;  // last: its ticks use m_frames
};

}  // namespace tv::ui
