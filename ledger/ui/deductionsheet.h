#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "ledger/datafile/pit28file.h"
#include "ledger/lumpsum/deductionkinds.h"

class BoldListBox;
class CNumStatic;
class QLabel;
class QLineEdit;

// A page of the yearly deductions: the kinds of the page, the chosen kind's
// amounts month by month, the month totals of all kinds and the text of the
// other reliefs.
class OdliczPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 997;

  OdliczPg(int page, Pit28Data* data, int year);

  int GetKindCount() const { return static_cast<int>(kinds_.size()); }
  std::string GetKindName(int kind) const;
  // The amount of a kind in a month (0 to 11); null for an unknown kind.
  Pit28MonthData* MonthOf(int month) const;
  int AmountOffset(int kind) const;
  // The text field of the other reliefs, or -1.
  int OtherReliefsTextOffset(int kind) const;

  BoldListBox* Kinds() const { return list_; }
  ULongNumEdit* MonthEdit(int month) const { return edits_[static_cast<std::size_t>(month)]; }
  CNumStatic* KindTotal() const { return kindTotal_; }
  CNumStatic* MonthTotal(int month) const { return monthTotals_[static_cast<std::size_t>(month)]; }
  CNumStatic* YearTotal() const { return yearTotal_; }
  QLineEdit* ReliefText() const { return text_; }
  void ChooseKind(int kind);

  bool OnKillActive() override;

 protected:
  bool OnInitDialog() override;

 private:
  void StorePendingText();
  void ShowKind();
  void Totals();

  int page_;
  Pit28Data* data_;
  std::span<const DeductionKind> kinds_;
  int kind_ = 0;
  bool writing_ = false;
  bool textChanged_ = false;
  BoldListBox* list_;
  std::array<ULongNumEdit*, 12> edits_{};
  std::array<CNumStatic*, 12> monthTotals_{};
  CNumStatic* kindTotal_;
  CNumStatic* yearTotal_;
  QLabel* textLabel_;
  QLineEdit* text_;
};

// The two pages in a sheet over the owner's data file of the year; OK
// writes the entries back and closes only when the write succeeded.
class LumpSumDeductionsSheet : public BaseSheet {
  Q_OBJECT
 public:
  LumpSumDeductionsSheet(std::int32_t ownerId, int year, const std::string& ownerName,
                         QWidget* parent = nullptr);
  // Reads the file; false (told) when it cannot be read.
  bool Load() { return ReadPit28DataFile(ownerId_, year_, data_); }
  Pit28Data& Data() { return data_; }
  OdliczPg* Page(int i) const { return i == 1 ? page1_ : page2_; }
  void OnCommand(int id) override;

 private:
  std::int32_t ownerId_;
  int year_;
  Pit28Data data_;
  OdliczPg* page1_;
  OdliczPg* page2_;
};

// The owner's tax hub's "Odliczenia..." of the year.
void EditLumpSumDeductions(std::int32_t ownerId, int year, const std::string& ownerName);
