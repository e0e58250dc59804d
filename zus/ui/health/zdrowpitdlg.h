#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "zus/ui/health/healthdlgkit.h"
#include "zus/health/zdrowpit.h"

class CIncomeSrcList0;
class CNumEdit;
class CNumStatic;
class QLabel;

// "Składki zdrowotne - zasady ogólne": the owner's monthly health
// contributions of a contribution year under the scale or the linear tax,
// with the user's corrections of the income, the year's settlement, the
// values that differ from the books marked and "Aktualizuj" taking the
// books' values over.
class ZdrowPITDlg : public HealthModelDlg<ZdrowPitModel> {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 241;
  static constexpr int kIncome = 1532, kAdj = 1666, kSoc = 1611, kNet = 1625, kBasis = 1571, kContrib = 1597,
                       kCumul = 1679;
  static constexpr int kAnnualIncome = 1522, kAnnualAdj = 1523, kAnnualSoc = 1524, kAnnualNet = 1525,
                       kAnnualBasis = 1526, kAnnualContrib = 1527, kDiff = 1528, kDiffLabel = 1530,
                       kFormLabel = 1691, kAnnualForm = 8435, kTitle = 1529;

  ZdrowPITDlg(std::int32_t ownerId, int year, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void Print() override;

 private:
  void ShowAll() override;
  void ShowAnnual();
  void MarkDifferences();

  bool editing_ = true;
  std::array<std::array<CNumStatic*, 7>, 12> cells_{};  // income, soc, net, basis, contrib, cumul
  std::array<CNumEdit*, 12> adj_{};
  std::array<CNumStatic*, 6> annual_{};
  CNumEdit* annualAdj_ = nullptr;
  QLabel* formLabel_ = nullptr;
  QLabel* annualForm_ = nullptr;
  QLabel* diffLabel_ = nullptr;
  QLabel* title_ = nullptr;
};

// Loads the dialog (the wait cursor shown): the owner's business sources
// kept in the books, the linear tax, a source going on in January, the 2022
// change. The caller runs it when true.
bool ShowZdrowPITDlg(ZdrowPITDlg& dlg, const CIncomeSrcList0& sources, bool linear, bool continues, bool sw2022);
