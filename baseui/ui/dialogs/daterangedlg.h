#pragma once

#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"

class CDateCombo;
class QFormLayout;

// A range of two dates asked before a report or list runs. Both dates start
// as today; the caller may set them before the run and reads them after OK.
// The end date may equal the start date but not precede it.
class CDateRangeDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 751;

  explicit CDateRangeDlg(unsigned templateId = kTemplateId, unsigned barFlags = 3,
                         QWidget* parent = nullptr);
  ~CDateRangeDlg() override;

  PackedDate from;
  PackedDate to;

  CDateCombo* FromCombo() const { return fromCombo_; }
  CDateCombo* ToCombo() const { return toCombo_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  // The rows of the dialog (derived dialogs add their own).
  QFormLayout* Form() const { return form_; }

 private:
  QFormLayout* form_;
  CDateCombo* fromCombo_;
  CDateCombo* toCombo_;
};
