#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "base/dates/monthnames.h"
#include "ownertax/advances/pit5base.h"

class CheckBox;
class CDateCombo;
class CNumEdit;
class CNumStatic;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the PIT-5 and PIT-5L sheets share as windows: the print drop-down with
// "wyliczenie zaliczki", printing through the declaration kit, the transfer,
// saving the month on OK and the question on Cancel. The computation is the
// sheet's core model; the pages show it again after every entry.
class CAdvanceSheet : public BaseSheet {
  Q_OBJECT
 public:
  static constexpr int kComputationCommand = 41989;

  // The model is only kept (a derived sheet's member, not built yet).
  CAdvanceSheet(PIT5Base& model, const std::string& caption, QWidget* parent);

  PIT5Base& Model() { return base_; }
  // Recomputes the chain and shows it on the pages.
  void Recalc();
  // The print commands 41985 to 41988 and 41989.
  void Print(int command);
  void MakeTransfer();
  void OnCommand(int id) override;

  // The model's own parts.
  virtual void RecalcModel() = 0;
  virtual bool SaveMonth(bool write) = 0;
  virtual bool IsChanged() const = 0;

 protected:
  bool OnInitDialog() override;
  // Each page shows the model again.
  void RefreshPages();

 private:
  PIT5Base& base_;
};

// A page of an advance sheet: it shows the sheet's values each time it
// becomes active and after every recomputation.
class CAdvancePage : public BasePage {
  Q_OBJECT
 public:
  CAdvancePage(unsigned templateId, const QString& title, CAdvanceSheet* sheet);
  // Shows the model's values without taking the controls back.
  void Refresh();

  CAdvanceSheet* Sheet() const { return sheet_; }
  // "Z zaliczek": the health contributions of the simplified advances into
  // the entry (the whole year's in December after Yes), then the next control.
  void TakeHealthFromAdvances(CNumEdit* entry);
  // Runs an entry's change (then the sheet's recomputation) unless the page
  // is showing the model.
  void OnEntry(const std::function<void()>& take, bool recalc = true);
  // An amount entry with its id; a read-only amount display of two decimals
  // (or whole złoty) with the form's position in its corner.
  CNumEdit* Entry(int id, CNumEdit* edit);
  CNumStatic* Value(int id, const QString& position = {}, int decimals = 2);
  // Adds a row: its label, then the widgets in the next columns.
  void AddRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets);

 protected:
  bool OnSetActive() override;
  virtual void Show() = 0;

  CAdvanceSheet* sheet_;
  bool showing_ = false;
};

// "Informacja o załącznikach" (814): the PIT-5/A pages the sheet needs, the
// PIT-5/X box and the number beside "&Remanent likwidacyjny".
class CPit5AttachPg : public CAdvancePage {
  Q_OBJECT
 public:
  explicit CPit5AttachPg(CAdvanceSheet* sheet);
  CheckBox* InventoryBox() const { return inventory_; }

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  QLineEdit* pages_ = nullptr;
  CheckBox* inventory_ = nullptr;
  CNumEdit* count_ = nullptr;
};

// "PIT-5/X" (815): the liquidation inventory, the share of income in revenue
// and the lump-sum tax on the income.
class CAdvanceXPg : public CAdvancePage {
  Q_OBJECT
 public:
  explicit CAdvanceXPg(CAdvanceSheet* sheet);
  CNumEdit* InventoryValue() const { return value_; }
  CNumEdit* Share() const { return share_; }

 protected:
  void CreateControls() override;
  void Show() override;

 private:
  CNumEdit* value_ = nullptr;
  CNumEdit* share_ = nullptr;
  CNumStatic* income_ = nullptr;
  CNumStatic* tax_ = nullptr;
};
using CPit5PgX = CAdvanceXPg;
using CPit5LPgX = CAdvanceXPg;

// The common part of the tax pages: the decision limiting the advances, the
// tax paid instead, the advance paid, the amount to pay, the interest and the
// transfer; the ids are the page's.
struct AdvanceTaxIds {
  const char* limitationNowLabel;  // "W tym m-cu" or "W tej deklaracji"
  const char* decisionLabel;       // the entry's position: "57." or "36."
  const char* interestLabel;       // "63." or "42."
  int decisionNumber, decisionDate, decisionAmount, limitationBefore, limitationEntry, limitationUsed,
      afterLimitation, paysInstead, underpayment, paidComputed, paidEntry, inventoryLumpSum, amountToPay,
      interest, transfer;
};
class AdvanceTaxBlock {
 public:
  void Build(CAdvancePage* page, QGridLayout* grid, int row, const AdvanceTaxIds& ids, bool wholeZloty);
  void Show(const PIT5Base& m);
  // The decision number, date and the tax paid instead into the model.
  void Take(PIT5Base& m) const;

  QLineEdit* decisionNumber = nullptr;
  CDateCombo* decisionDate = nullptr;
  CNumEdit* decisionAmount = nullptr;
  CNumEdit* limitationEntry = nullptr;
  CheckBox* paysInstead = nullptr;
  CheckBox* paidComputed = nullptr;
  CNumEdit* paidEntry = nullptr;
  CNumEdit* interest = nullptr;
  QPushButton* transfer = nullptr;
  CNumStatic *limitationBefore = nullptr, *limitationUsed = nullptr, *afterLimitation = nullptr,
             *underpayment = nullptr, *inventoryLumpSum = nullptr, *amountToPay = nullptr;
};

// The reliefs of 2022 (2904 to 2906), a row each from row on, and the
// income they exempt (2908) beside the last; offered from 2022.
struct Reliefs2022Boxes {
  void Build(CAdvancePage* page, QGridLayout* grid, int& row);
  void Show(const PIT5Base& m, bool offered);

  std::array<CheckBox*, 3> boxes{};
  CNumStatic* exempt = nullptr;
};

// The rows under the tax deductions: "Z zaliczek" (into the health entry)
// and "Historia...", then the tax after deductions, the earlier months'
// advances, the month's advance and their sum with the form's positions;
// the page connects the history.
struct AdvanceDueIds {
  int fromAdvances, history, afterTax, previous, due, dueToDate;
  const char* positions[4];  // of afterTax, previous, due, dueToDate
};
struct AdvanceDueRows {
  void Build(CAdvancePage* page, QGridLayout* grid, int& row, const AdvanceDueIds& ids, int decimals,
             CNumEdit* health);
  // "Z zaliczek" shows for the simplified advances while the health
  // contribution is deducted from tax.
  void Show(const PIT5Base& m, bool healthFromTax);

  QPushButton *fromAdvances = nullptr, *history = nullptr;
  CNumStatic *afterTax = nullptr, *previous = nullptr, *due = nullptr, *dueToDate = nullptr;
};

// "zestawienie roczne": the amounts of the month records at the offsets, a
// column each under its title.
template <class Year>
std::vector<CAmount> YearColumns(const Year& records, const std::vector<std::size_t>& offsets) {
  std::vector<CAmount> amounts;
  for (std::size_t offset : offsets)
    for (const auto& record : records) amounts.push_back(record.GetAmount(offset));
  return amounts;
}
void ShowYearReview(QWidget* parent, const std::vector<CAmount>& columns, const std::vector<std::string>& titles,
                    const QString& caption);

// A page that ends with the month's advance: the rows under the tax and the
// decision block below them.
class CAdvanceTaxPage : public CAdvancePage {
 public:
  using CAdvancePage::CAdvancePage;
  QPushButton* FromAdvancesButton() const { return due_.fromAdvances; }
  CNumStatic* AdvanceDue() const { return due_.due; }
  AdvanceTaxBlock& Block() { return block_; }

 protected:
  AdvanceDueRows due_;
  AdvanceTaxBlock block_;
};

// Shows the amount in an entry unless it holds it already, so an entry being
// typed keeps its text and caret when the pages are shown again.
void SetEntryAmount(CNumEdit* entry, CAmount amount);

// The year's export for the outside forms program of a sheet prepared for
// December: the target asked in the program's folder ("KALDER"); false when
// nothing was written.
bool ExportAdvancesToZql(const PIT5Base& sheet, QWidget* parent);

// A sheet over its computation (Pit5Computation or Pit5LComputation): the
// model it owns, its recomputation, the month saved with the active page's
// entries taken first, the year's export, and the two last pages both
// sheets have (the attachments, PIT-5/X).
template <class Computed>
class AdvanceSheetOver : public CAdvanceSheet {
 public:
  Computed& Computation() { return model_; }
  bool ExportToZql() { return ExportAdvancesToZql(model_, this); }
  CPit5AttachPg* AttachPage() const { return attach_.get(); }
  CAdvanceXPg* PageX() const { return pgX_.get(); }

  void RecalcModel() override { model_.Recalc(); }
  bool SaveMonth(bool write) override {
    if (BasePage* page = GetActivePage()) page->OnKillActive();
    return model_.SaveMonth(write);
  }
  bool IsChanged() const override { return model_.IsChanged(); }

 protected:
  // Captioned "<name> - <form> za <month year>".
  AdvanceSheetOver(std::int32_t ownerId, int year, int month, const std::string& name, const char* form,
                   QWidget* parent)
      : CAdvanceSheet(model_, name + " - " + form + " za " + FormatMonthYear(year, month), parent),
        model_(ownerId, year, month, name) {}
  // The sheet's own pages (made before), then the attachments and PIT-5/X.
  void AddPages(std::initializer_list<BasePage*> own) {
    attach_ = std::make_unique<CPit5AttachPg>(this);
    pgX_ = std::make_unique<CAdvanceXPg>(this);
    for (BasePage* page : own) AddPage(page);
    AddPage(attach_.get());
    AddPage(pgX_.get());
  }

  Computed model_;

 private:
  std::unique_ptr<CPit5AttachPg> attach_;
  std::unique_ptr<CAdvanceXPg> pgX_;
};
