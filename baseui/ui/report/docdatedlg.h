#pragma once

#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"

class QLineEdit;

namespace report {

// "Data i podpis": asks for the issue date that a report printed with a
// signature block must carry; proposed from the report's date.
class DocDateDlg : public BaseDlg {
  Q_OBJECT
 public:
  DocDateDlg(PackedDate proposed, QWidget* parent = nullptr);
  PackedDate GetDate() const { return date_; }
  QLineEdit* DateEdit() const { return edit_; }

 protected:
  void CreateControls() override;
  void OnOK() override;

 private:
  PackedDate date_;
  QLineEdit* edit_ = nullptr;
};

}  // namespace report
