#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

struct DocRecord;
class ReportCell;

// The selection of a firm's documents by criteria ("Wyciąg z rejestrów")
// from one of four sources, shown as a table report.

// The ten event classes, in the order of their check boxes.
namespace selclass {
enum : int {
  kSales,        // "Sprzedaż": every sale
  kGoodsSales,   // "Sprzedaż towarów i usług"
  kOtherIncome,  // "Pozostałe przychody"
  kGoods,        // "Zakup towarów handlowych"
  kIncidental,   // "Koszty uboczne zakupu"
  kExpense,      // "Wydatek": every expense
  kWages,        // "Wynagrodzenia"
  kOtherExpense, // "Pozostałe wydatki"
  kFixedAsset,   // "Zakup środka trwałego"
  kResearch,     // "Koszty badawczo-rozwojowe"
  kCount
};
}  // namespace selclass

// Sources: the entered documents, the book (or record), the sales VAT
// register, the purchase VAT registers.
enum class SelectionSource { Entered = 0, Book = 1, Sales = 2, Purchases = 3 };

struct SelectionCriteria {
  PackedDate start = 0;
  PackedDate end = 0;
  std::array<bool, selclass::kCount> classes{};
  std::string text;  // in capitals
  int field = 0;     // 0 any, 1 number, 2 NIP, 3 name, 4 address, 5 description, 6 remarks
  std::string account;
  bool subAccounts = true;
  bool unpaid = false;
  bool vehicle = false;
  bool split = false;
  bool margin = false;
  int source = 0;

  SelectionCriteria() { classes.fill(true); }

  // Whether a document meets every criterion.
  bool Matches(const DocRecord& doc) const;
  // "Wyciąg%s za %s" with the source, the period and the further criteria.
  std::string Title() const;

  // The remembered criteria (settings.ini [Criteria]); without dates they
  // are 1 January and 31 December of the year.
  void Load(int year, bool datesPreset);
  void Save() const;
  // The Class key: set bits are unchecked classes, 0x4 always set.
  int ClassMask() const;
  void SetClassMask(int mask);
};

// The cells of a selected document's row in the report of a source.
void FillSelectionRow(int source, const DocRecord& doc, ReportCell* cells, int count);

// At most this many rows are shown.
inline constexpr int kSelectionLimit = 2000;

// Reads the source and shows the selected documents; the booking parameters
// go to the report window. Failures and an empty result are told.
void SelectDocumentsByCriteria(std::int32_t firmId, const std::string& firmName, bool vatPayer,
                               bool taxBook, int bookingA, int bookingB,
                               const SelectionCriteria& criteria);
