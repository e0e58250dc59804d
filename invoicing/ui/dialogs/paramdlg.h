#pragma once

#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"

class CDateCombo;
class CNumEdit;
class RadioBtn;

// "Jak drukować faktury" (dialog 903): how copies are labelled, how many are
// printed and the top margin.
class CParamDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 903;

  explicit CParamDlg(QWidget* parent = nullptr);
  ~CParamDlg() override;

  int mode = 0;
  int copies = 2;
  int topMargin = 0;

  CNumEdit* CopiesEdit() const { return copies_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  RadioBtn* modes_[3];
  CNumEdit* copies_;
  CNumEdit* margin_;
};

// "Data duplikatu" (dialog 931): the date a duplicate states.
class DupDateDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 931;
  explicit DupDateDlg(QWidget* parent = nullptr);
  ~DupDateDlg() override;
  PackedDate date = 0;
  CDateCombo* DateCombo() const { return combo_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CDateCombo* combo_;
};

// Command 32785: the user's print settings edited and stored on OK.
void EditInvoicePrintSettings(QWidget* parent);
// The duplicate's date; 0 when cancelled.
PackedDate RunDuplicateDateDialog(QWidget* parent);
