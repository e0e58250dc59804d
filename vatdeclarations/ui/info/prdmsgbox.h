#pragma once

#include <QString>

#include "baseui/ui/dialogs/base0dlg.h"

// "Wybór okresu VAT-UE": the reason text and the question "Za jaki okres
// sporządzić VAT-UE?" with "&Miesięczny" (6), "&Kwartalny" (7) and "Anuluj"
// (IDCANCEL); the default answer has the focus.
class PrdMsgBox : public Base0Dlg {
  Q_OBJECT
 public:
  PrdMsgBox(const QString& text, bool monthlyDefault, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  QString text_;
  bool monthlyDefault_;
};
