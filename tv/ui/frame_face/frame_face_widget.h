// The TV window's face as a QWidget: paints the skinned frame (or, frameless,
// nothing but the frozen picture), the lit, hover and pressed looks of the frame
// buttons and the no-card notice, forwards the pointer to CFrameFace and shows the
// buttons' tool tips. The frame window makes it its client area and places the
// video widget over VideoRect().
#pragma once

#include "common/skin/skin_images.h"
#include "tv/ui/frame_face/frame_face.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace tv::ui {

class CFrameFaceWidget : public QWidget, private IFrameFaceListener {
public:
    // Loads the frame images from the skin named by shellFile (built-in when it is
    // "Default" or cannot be loaded). Commands and drags go to listener.
    CFrameFaceWidget(IFrameFaceListener& listener, platform::IClock& clock, const std::string& shellFile,
                     QWidget* parent = nullptr);

    CFrameFace& Face() { return m_face; }
    const CFrameFace& Face() const { return m_face; }

    // Lays the buttons out for the widget's size (the aligned client size the owner
    // resized it to) and the mode, and repaints.
    void SetMode(const FaceMode& mode);
    // After a change of skin: false (and the current images stay) when it cannot be loaded.
    bool ReloadSkin(const std::string& shellFile);

    // A frozen picture drawn stretched over the video area; a null image removes it.
    void SetFrozenPicture(const QImage& picture);
    // Without a capture object the video area is blue with the re-install notice.
    void SetCardPresent(bool present);
    bool CardPresent() const { return m_cardPresent; }

    // The frame images' ids, in load order.
    static const std::array<unsigned, 5>& ImageIds();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnFaceCommand(FaceCommand command) override;
    void OnFaceDrag(Point topLeft) override;
    void OnFaceInvalidate(const Rect& rect) override;

    IFrameFaceListener& m_listener;
    zem::skin::CSkinImages m_images;
    CFrameFace m_face;
    QImage m_frozen;
    bool m_cardPresent = true;
};

}  // namespace tv::ui
