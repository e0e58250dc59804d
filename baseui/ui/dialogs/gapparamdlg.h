#pragma once

#include <QString>

#include "baseui/ui/dialogs/daterangedlg.h"

class QLineEdit;

// "Zakres kontroli": the date range and the document-number pattern of the
// check of gaps in numbering. The pattern is remembered per user (even when
// the dates are refused).
class CGapParamDlg : public CDateRangeDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kGapTemplateId = 959;

  explicit CGapParamDlg(QWidget* parent = nullptr);

  QString pattern;
  QLineEdit* PatternEdit() const { return patternEdit_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* patternEdit_;
};
