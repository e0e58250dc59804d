#pragma once

#include <array>

#include "baseui/ui/dialogs/basedlg.h"
#include "vatregisters/print/columnchoice.h"

class QCheckBox;

// "Rejestr dostaw - wybór kolumn": the column groups of the sales register.
// Groups with amounts come checked and locked; the choice of the others and
// the star option is remembered per user.
class CRejSprzLayoutDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 952;
  static constexpr int kFirstBoxId = 4000;
  static constexpr int kAllId = 4015;
  static constexpr int kNecessaryId = 4016;

  explicit CRejSprzLayoutDlg(QWidget* parent = nullptr);
  // In: 1 for the groups with amounts; out after OK: the choice.
  salescols::Values values{};

  QCheckBox* Box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  salescols::BoxState State() const;
  void Show(const salescols::BoxState& state);

  std::array<QCheckBox*, salescols::kValueCount> boxes_{};
};

// Makes the dialog the sales register's choice of columns.
void InstallSalesColumnChooser();
