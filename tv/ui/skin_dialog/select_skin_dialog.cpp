/*
 * Builds the Select Skin dialog over CSelectSkinModel. Open fills the list and its starting
 * selection. A list change calls Select and repaints the preview, OK calls Ok and closes with
 * accept, and Cancel only rejects. PaintSkinPreview draws the frame's top, bottom and two side
 * bars at half scale from the model's preview images.
 */
#include "tv/ui/skin_dialog/select_skin_dialog.h"

#include "common/skin/skin_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tv::ui {
namespace {

// The preview area: 264 x 211 pixels, the frame at half size.
class PreviewWidget : public QWidget {
public:
    PreviewWidget(const CSelectSkinModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
        // One pixel of margin on each side of the 264 x 211 picture, matching the (1, 1) paint
        // origin.
        setFixedSize(264 + 2, 211 + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintSkinPreview(p, m_model.Preview(), QPoint(1, 1));
    }

private:
    const CSelectSkinModel& m_model;
};

}  // namespace

void PaintSkinPreview(QPainter& p, const zem::skin::CSkinImages& preview, QPoint at) {
    using namespace zem::skin;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A missing image is skipped. The source is clipped to the image, so a smaller image draws
    // only what it has.
    const auto draw = [&](unsigned id, QRect source, QRect target) {
        const QImage& image = preview.Image(id);
        if (!image.isNull()) p.drawImage(target.translated(at), image, source.intersected(image.rect()));
    };
    // 528 x 30 halves to 264 x 15; the bottom bar starts at 211 - 15 = 196.
    draw(kFrameTop, QRect(0, 0, 528, 30), QRect(0, 0, 264, 15));
    draw(kFrameBottom, QRect(0, 0, 528, 30), QRect(0, 196, 264, 15));
    // The side image splits at x 22: the left 22 columns and the right 23 both shrink to 11. The
    // right side sits at 264 - 11 = 253, and 362 rows halve to the 181 between the bars.
    draw(kFrameSides, QRect(0, 0, 22, 362), QRect(0, 15, 11, 181));
    draw(kFrameSides, QRect(22, 0, 23, 362), QRect(253, 15, 11, 181));
}

CSelectSkinDialog::CSelectSkinDialog(CSelectSkinModel& model, ISkinChangeListener& listener, QWidget* parent)
    : QDialog(parent), m_model(model), m_list(new QComboBox(this)) {
    setWindowTitle("Select Skin");
    // Open must run before the list is filled. The index is set before the signal is connected, so
    // the starting selection does not call Select again.
    m_model.Open();
    for (const std::string& entry : m_model.Entries()) m_list->addItem(QString::fromStdString(entry));
    m_list->setCurrentIndex(m_model.Selected());

    auto* preview = new PreviewWidget(m_model, this);
    auto* group = new QGroupBox("Preview", this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(preview, 0, Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select Skin:", this));
    layout->addWidget(m_list);
    layout->addWidget(group);
    layout->addWidget(buttons);

    connect(m_list, &QComboBox::currentIndexChanged, this, [this, preview](int index) {
        m_model.Select(index);
        preview->update();
    });
    // listener is held by reference and must outlive the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, &listener] {
        m_model.Ok(listener);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace tv::ui
