#pragma once

#include "formeditor/ui/dialogs/editordlg.h"

class QSlider;

namespace dravel {

// "Kolor tła wydruków" (dialog 147): how much the background of filled PDF
// forms is lightened, from "biały" at the top to "oryginalny" at the bottom.
class BkLiteDlg : public EditorDlg {
  Q_OBJECT
 public:
  explicit BkLiteDlg(QWidget* parent = nullptr);

  QSlider* Slider() const { return slider_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QSlider* slider_;
};

}  // namespace dravel
