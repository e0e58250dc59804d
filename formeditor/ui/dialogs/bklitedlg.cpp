/*
 * Lets the user pick the stored backlight setting on a vertical slider. The setting is read when
 * the dialog opens and written only on OK, and both ways it passes through the conversion between
 * setting and slider position.
 */
#include "formeditor/ui/dialogs/bklitedlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "baseui/ui/dialogs/ctrlid.h"
#include "formeditor/app/backlite.h"

namespace dravel {

BkLiteDlg::BkLiteDlg(QWidget* parent) : EditorDlg(147, QStringLiteral("Kolor tła wydruków"), parent) {
  auto* box = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  slider_ = new QSlider(Qt::Vertical, Body());
  SetCtrlId(slider_, 1011);
  // Position 0 stands at the top, as the designed track bar had it.
  slider_->setInvertedAppearance(true);
  // Keys and wheel must be turned round together with the picture, or the Up key would move the
  // handle down.
  slider_->setInvertedControls(true);
  slider_->setTickPosition(QSlider::TicksRight);
  slider_->setTickInterval(1);
  slider_->setPageStep(1);
  slider_->setMinimumHeight(160);
  grid->addWidget(slider_, 0, 0, 4, 1);
  const char* labels[] = {"biały", "bardzo rozjaśniony", "lekko rozjaśniony", "oryginalny"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromUtf8(labels[i]), Body());
    // The outer labels sit at the very ends of the slider, which spans all four rows.
    label->setAlignment(Qt::AlignLeft | (i == 0 ? Qt::AlignTop : i == 3 ? Qt::AlignBottom : Qt::AlignVCenter));
    grid->addWidget(label, i, 1);
  }
  box->addLayout(grid);
  AddOkCancel(box);
}

bool BkLiteDlg::OnInitDialog() {
  EditorDlg::OnInitDialog();
  // Twelve positions share four labels, so the labels mark regions and not single steps.
  slider_->setRange(0, 11);
  slider_->setValue(BackliteSliderPosition(ReadBacklite()));
  return true;
}

void BkLiteDlg::OnOK() {
  // A failed write is not reported, as designed: the setting only lightens.
  WriteBacklite(BackliteOfSliderPosition(slider_->value()));
  EditorDlg::OnOK();
}

}  // namespace dravel
