#pragma once

#include <string>

#include "classbrowse/ui/base0dlg.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace classbrowse {

// "Szukaj": a fragment of a description (at least 3 characters, at most 30)
// or a symbol (2 to 10), typed in capitals. The kind and the text of each
// kind are remembered while the library is loaded.
class FindDlg : public Base0Dlg {
  Q_OBJECT
 public:
  enum SearchKind { kDescription = 0, kSymbol = 1 };

  explicit FindDlg(QWidget* parent);

  SearchKind Kind() const;
  std::string Text() const;

 protected:
  void OnInitDialog() override;

 private:
  void KindChanged(int kind);
  void Edited(const QString& text);

  QComboBox* kind_;
  QLineEdit* edit_;
  QPushButton* ok_;
};

// Forgets the remembered kind and texts (tests).
void ResetFindDlgState();

}  // namespace classbrowse
