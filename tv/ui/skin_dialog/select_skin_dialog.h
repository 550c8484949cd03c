// The Select Skin dialog: a drop-down list of the skins, a half-size preview of the
// TV window's frame, OK and Cancel. A thin widget over CSelectSkinModel.
#pragma once

#include "tv/ui/skin_dialog/select_skin_model.h"

#include <QDialog>

class QComboBox;

namespace tv::ui {

// Paints the half-size frame outline at the given top-left point; stretching drops
// rows and columns without blending.
void PaintSkinPreview(QPainter& p, const zem::skin::CSkinImages& preview, QPoint topLeft);

class CSelectSkinDialog : public QDialog {
public:
    CSelectSkinDialog(CSelectSkinModel& model, ISkinChangeListener& listener, QWidget* parent = nullptr);

    QComboBox* List() const { return m_list; }

private:
    CSelectSkinModel& m_model;
    QComboBox* m_list;
};

}  // namespace tv::ui
