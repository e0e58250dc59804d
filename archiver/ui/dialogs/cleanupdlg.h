#pragma once

#include <QCheckBox>
#include <QComboBox>

#include "archiver/run/cleanup.h"
#include "baseui/ui/dialogs/basedlg.h"

class CDateCombo;

namespace backup {

// "Czyszczenie katalogu archiwum": the four rules; the date rule starts off
// with today less 100 days.
class CleanupDlg : public BaseDlg {
  Q_OBJECT
 public:
  explicit CleanupDlg(const CleanupOptions& options, QWidget* parent = nullptr);
  const CleanupOptions& Options() const { return options_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CleanupOptions options_;
  QCheckBox* nonBackups_;
  QCheckBox* oldDbVer_;
  QCheckBox* group_;
  QComboBox* groupBy_;
  QComboBox* preserve_;
  QCheckBox* beforeDate_;
  CDateCombo* date_;
};

}  // namespace backup
