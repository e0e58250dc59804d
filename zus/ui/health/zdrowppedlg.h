#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "zus/ui/health/healthdlgkit.h"
#include "zus/health/zdrowppe.h"

class CheckBox;
class CIncomeSrcList0;
class CNumEdit;
class CNumStatic;
class QLabel;
class QRadioButton;

// "Składki zdrowotne od przychodów opodatkowanych ryczałtem": the lump-sum
// taxpayer's monthly health contributions by the year's revenue or by the
// previous year's, the year's settlement, the values that differ from the
// books marked and "Aktualizuj" taking the books' values over.
class ZdrowPPEDlg : public HealthModelDlg<ZdrowPpeModel> {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 220;
  static constexpr int kIncome = 1531, kPercent = 1546, kBasis = 1570, kContrib = 1596, kPercent0 = 1558,
                       kBasis0 = 1584, kContrib0 = 1610;
  static constexpr int kByYear = 1520, kByPrevious = 1521, kIncome0 = 1545, kNetLabel = 1120, kNetField = 1523,
                       kNetShown = 1525, kAnnualBasis = 1526, kAnnualContrib = 1527, kDue = 1609, kDiff = 1528,
                       kDiffLabel = 1530, kSwitched = 8435;

  ZdrowPPEDlg(std::int32_t ownerId, int year, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void Print() override;

 private:
  void ShowAll() override;
  void MarkDifferences();

  bool editing_ = true;
  // income, percent, basis, contrib, percent0, basis0, contrib0
  std::array<std::array<CNumStatic*, 7>, 12> cells_{};
  QRadioButton* byYear_ = nullptr;
  QRadioButton* byPrevious_ = nullptr;
  CNumEdit* income0_ = nullptr;
  CNumEdit* netField_ = nullptr;
  CNumStatic* netShown_ = nullptr;
  std::array<CNumStatic*, 4> annual_{};  // basis, contribution, due, difference
  QLabel* netLabel_ = nullptr;
  QLabel* diffLabel_ = nullptr;
  CheckBox* switched_ = nullptr;
};

// Loads the dialog (the wait cursor shown): the owner's sources not kept in
// the tax book, a source going on in January, the 2022 change of the whole
// year. The caller runs it when true.
bool ShowZdrowPPEDlg(ZdrowPPEDlg& dlg, const CIncomeSrcList0& sources, bool continues, bool sw2022);
