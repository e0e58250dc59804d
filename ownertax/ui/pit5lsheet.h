#pragma once

#include <array>
#include <memory>

#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/ui/advancesheet.h"

class CheckBox;
class CNumEdit;
class CNumStatic;
class QPushButton;
class QTableWidget;

class CPit5LSheet;

// "Dochody" (969): the owner's business sources of the flat-rate advance.
class CPit5LPg1 : public CAdvancePage {
  Q_OBJECT
 public:
  explicit CPit5LPg1(CPit5LSheet* sheet);
  QTableWidget* Grid() const { return grid_; }

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  CPit5LSheet* pit5l_;
  QTableWidget* grid_ = nullptr;
};

// "PIT-5L" (967; 968 from June 2022 with the health contributions deducted
// from income).
class CPit5LPg2 : public CAdvanceTaxPage {
  Q_OBJECT
 public:
  CPit5LPg2(CPit5LSheet* sheet, unsigned templateId);
  CNumEdit* EntryOf(int e) const { return entries_[static_cast<std::size_t>(e)]; }
  CNumStatic* TaxOnBase() const { return taxOnBase_; }
  CNumStatic* HealthFromIncome() const { return values_[Pit5LComputation::kHealthFromIncome]; }
  CheckBox* ReliefBox(int i) const { return reliefs_.boxes[static_cast<std::size_t>(i)]; }
  bool OnKillActive() override;

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  CPit5LSheet* pit5l_;
  std::array<CNumEdit*, Pit5LComputation::kEntryCount> entries_{};
  std::array<CNumStatic*, Pit5LComputation::kEntryCount> cumulative_{}, values_{};
  Reliefs2022Boxes reliefs_;
  CNumStatic *afterDeductions_ = nullptr, *taxBase_ = nullptr, *taxOnBase_ = nullptr;
};

// The PIT-5L of a month: four pages over the flat-rate computation.
class CPit5LSheet : public AdvanceSheetOver<Pit5LComputation> {
  Q_OBJECT
 public:
  CPit5LSheet(std::int32_t ownerId, int year, int month, const std::string& name, QWidget* parent = nullptr);
  ~CPit5LSheet() override;

  bool Prepare(const CIncomeSrcList0& business, bool forYearExport) {
    return model_.Prepare(business, forYearExport);
  }
  void ShowHistory();

  CPit5LPg1* Page1() const { return pg1_.get(); }
  CPit5LPg2* Page2() const { return pg2_.get(); }

 private:
  std::unique_ptr<CPit5LPg1> pg1_;
  std::unique_ptr<CPit5LPg2> pg2_;
};
