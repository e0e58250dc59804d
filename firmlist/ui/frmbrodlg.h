#pragma once

#include "baseui/ui/dialogs/base0dlg.h"
#include "firms/firmrow.h"

class CFirmaBro;
class QPushButton;

// "Wybierz firmę": every firm of the database folder in a firm grid; Enter,
// a double click or "Wybierz" ends it with OK. GetSelectedFirm copies the
// chosen row afterwards (the rows live as long as the dialog object).
class CFrmBroDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 122;
  static constexpr int IDC_PLACEHOLDER = 4761;
  static constexpr int IDC_FIND = 4762;
  static constexpr int IDC_FIND_NEXT = 4763;
  static constexpr int IDC_BROWSER = 1500;

  explicit CFrmBroDlg(QWidget* parent = nullptr);
  ~CFrmBroDlg() override;

  // The chosen firm; call after DoModal answered OK.
  FirmRow& GetSelectedFirm(FirmRow& out) const;

  CFirmaBro* Browser() const { return browser_; }
  QPushButton* Button(int id) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  CFirmaBro* browser_ = nullptr;
};

// Runs the chooser; true with the chosen firm in out.
bool ChooseFirmFromAll(QWidget* parent, FirmRow& out);
