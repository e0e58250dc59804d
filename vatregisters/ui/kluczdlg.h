#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "vatregisters/split/salessplit.h"

class CNumEdit;
class CPie;
class QCheckBox;
class QLabel;
class QRadioButton;

// "Podział dostaw firmy %s za %s": the month's purchase key, the amount to
// divide, its net and VAT per rate, which data the VAT-7 takes (stored on
// OK), the printout and the storno of the split's VAT.
class CKluczDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 300;
  enum : int {
    kTakingsId = 105,
    kAllSalesId = 106,
    kOtherAmountId = 107,
    kAmountId = 1067,
    kPv1Id = 1068,
    kFromRegisterId = 1069,
    kBySplitId = 1070,
    kPv34Id = 1072,
    kPvAllId = 1073,
    kPieId = 1087,
    kStornoId = 1105,
    kFirstColorId = 3651,
  };
  // The static of a row (0 names, 1 rates, 2 purchases, 3 shares, 4 nets,
  // 5 VATs) and column (1 to 7, 9 "Razem").
  static int CellId(int row, int column) { return 3661 + 10 * row + column - 1; }

  // bookKind: the firm keeps the tax book (the storno's kind); lumpSumRate:
  // the firm's rate code the storno document takes.
  CKluczDlg(std::int32_t firmId, const std::string& firmName, bool bookKind, bool flagBit,
            std::uint8_t lumpSumRate, int year, int month, QWidget* parent = nullptr);
  ~CKluczDlg() override;

  // False when the month's sums could not be computed (told); the dialog is
  // then not run.
  bool IsReady() const { return ready_; }
  void OnCommand(int id) override;

  QLabel* Cell(int row, int column) const;
  CNumEdit* AmountEdit() const { return amount_; }
  QCheckBox* FromRegister() const { return fromRegister_; }
  QCheckBox* BySplit() const { return bySplit_; }
  QRadioButton* Choice(int index) const { return choices_[static_cast<std::size_t>(index)]; }
  const salessplit::Split& CurrentSplit() const { return split_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  int ChoiceIndex() const;
  void ApplyChoice();
  void Recompute();
  void Print();
  void Storno();

  std::int32_t firmId_;
  std::string firmName_;
  bool bookKind_;
  std::uint8_t lumpSumRate_;
  int year_, month_;
  bool ready_ = false;
  salessplit::MonthData data_;
  salessplit::Split split_;
  std::array<QRadioButton*, 3> choices_{};
  CNumEdit* amount_;
  QCheckBox* fromRegister_;
  QCheckBox* bySplit_;
  QLabel* pv1_;
  QLabel* pv34_;
  QLabel* pvAll_;
  CPie* pie_;
  std::array<std::array<QLabel*, 8>, 6> cells_{};
};

// The firm list's and the documents window's entry: refuses years before
// 2005, then runs the dialog for the month.
void RunSalesSplit(std::int32_t firmId, const std::string& firmName, bool bookKind, bool flagBit,
                   std::uint8_t lumpSumRate, int year, int month);
