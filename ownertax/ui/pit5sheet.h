#pragma once

#include <array>
#include <memory>

#include "ownertax/advances/pit5calc.h"
#include "ownertax/ui/advancesheet.h"

class CheckBox;
class QTableWidget;
class CNumEdit;
class CNumStatic;
class QLineEdit;
class QPushButton;

class CPit5Sheet;

// "Dochód" (811): the owner's business and rental sources of the advance.
class CPit5Pg1 : public CAdvancePage {
  Q_OBJECT
 public:
  explicit CPit5Pg1(CPit5Sheet* sheet);
  QTableWidget* Grid() const { return grid_; }
  CheckBox* BusinessBox() const { return business_; }
  CheckBox* RentalBox() const { return rental_; }

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  void ShowRows();
  CPit5Sheet* pit5_;
  QTableWidget* grid_ = nullptr;
  CheckBox* business_ = nullptr;
  CheckBox* rental_ = nullptr;
};

// "Odliczenia od dochodu" (812).
class CPit5Pg2 : public CAdvancePage {
  Q_OBJECT
 public:
  explicit CPit5Pg2(CPit5Sheet* sheet);
  CNumEdit* IncomeEntry(int d) const { return entries_[static_cast<std::size_t>(d)]; }
  CNumStatic* Deducted(int d) const { return deducted_[static_cast<std::size_t>(d)]; }
  CheckBox* MiddleClassBox() const { return middleClass_; }
  CheckBox* ReliefBox(int i) const { return reliefs_.boxes[static_cast<std::size_t>(i)]; }
  QLineEdit* HousingText() const { return housingText_; }
  CNumStatic* TaxBase() const { return taxBase_; }
  bool OnKillActive() override;

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  CPit5Sheet* pit5_;
  std::array<CNumEdit*, Pit5Computation::kIncomeDeductionCount> entries_{};
  std::array<CNumStatic*, Pit5Computation::kIncomeDeductionCount> cumulative_{}, deducted_{};
  QLineEdit* housingText_ = nullptr;
  QLineEdit* otherText_ = nullptr;
  CheckBox* middleClass_ = nullptr;
  CNumStatic* middleClassRelief_ = nullptr;
  CNumStatic *lossesTotal_ = nullptr, *afterDeductions_ = nullptr, *increasesCumulative_ = nullptr,
             *taxBase_ = nullptr;
  CNumEdit* increases_ = nullptr;
  Reliefs2022Boxes reliefs_;
};

// "Podatek" (813).
class CPit5Pg3 : public CAdvanceTaxPage {
  Q_OBJECT
 public:
  explicit CPit5Pg3(CPit5Sheet* sheet);
  CNumEdit* TaxEntry(int d) const { return entries_[static_cast<std::size_t>(d)]; }
  CheckBox* NoTaxFreeBox() const { return noTaxFree_; }
  CNumStatic* TaxOnBase() const { return taxOnBase_; }
  bool OnKillActive() override;

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  CPit5Sheet* pit5_;
  CheckBox* noTaxFree_ = nullptr;
  std::array<CNumEdit*, Pit5Computation::kTaxDeductionCount> entries_{};
  std::array<CNumStatic*, Pit5Computation::kTaxDeductionCount> cumulative_{}, deducted_{};
  QLineEdit* otherText_ = nullptr;
  CNumStatic* taxOnBase_ = nullptr;
};

// The PIT-5 of a month: five pages over the PIT-5 computation; OK stores the
// month, printing fills PIT-5, PIT-5/A and PIT-5/X.
class CPit5Sheet : public AdvanceSheetOver<Pit5Computation> {
  Q_OBJECT
 public:
  CPit5Sheet(int year, int month, const std::string& name, std::int32_t ownerId, QWidget* parent = nullptr);
  ~CPit5Sheet() override;

  bool Prepare(const CIncomeSrcList0& business, const CIncomeSrcList0& rental, bool wholeYear);
  void ShowHistory(bool taxPage);

  CPit5Pg1* Page1() const { return pg1_.get(); }
  CPit5Pg2* Page2() const { return pg2_.get(); }
  CPit5Pg3* Page3() const { return pg3_.get(); }

 private:
  std::unique_ptr<CPit5Pg1> pg1_;
  std::unique_ptr<CPit5Pg2> pg2_;
  std::unique_ptr<CPit5Pg3> pg3_;
};
