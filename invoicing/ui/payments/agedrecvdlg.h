#pragma once

#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "platform/dao/dao.h"

class CDateCombo;
class CheckBox;
class QLineEdit;
class RadioBtn;

// "Raport należności" (dialog 749): the summary of all contractors or the
// statement of one, on a date, over the age brackets typed.
class CAgedRecvDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 749;

  CAgedRecvDlg(platform::dao::CdbDatabase& db, std::int32_t firmId, QWidget* parent = nullptr);
  ~CAgedRecvDlg() override;

  CDateCombo* DateCombo() const { return date_; }
  QLineEdit* BracketsEdit() const { return brackets_; }
  RadioBtn* DetailedButton() const { return detailed_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  platform::dao::CdbDatabase& db_;
  std::int32_t firmId_;
  RadioBtn* summary_;
  RadioBtn* detailed_;
  CDateCombo* date_;
  CheckBox* later_;
  QLineEdit* brackets_;
};
