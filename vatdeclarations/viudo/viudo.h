#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "base/text/outsidevalue.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "vatdeclarations/info/inforows.h"

// VIU-DO, the quarterly return of the EU one-stop shop (OSS): per member
// state of consumption the supplies from Poland and from other states, the
// corrections of earlier quarters and the balance due, all in euro: the
// register's amounts summed per state, kind, rate and currency and each sum
// converted once at the ECB's rate of the quarter's end (of the corrected
// quarter's for a correction). The figures are held twice: copy 0 computed
// from the register, copy 1 what a stored return says; a mask tells which
// parts differ.

struct Supply1Row {
  std::string country;  // 2 letters
  std::uint8_t goods = 0;
  std::uint8_t reduced = 0;
  CRatio rate;
  CAmount taxable;
  CAmount vat;

  auto Key() const { return std::make_tuple(std::cref(country), goods, reduced, rate.GetValue()); }
  void Merge(const Supply1Row& o) {
    taxable += o.taxable;
    vat += o.vat;
  }
  bool operator==(const Supply1Row&) const = default;
};

struct Supply2Row {
  std::string country;
  std::string fromCountry;
  std::uint8_t numberKind = 0;  // 0 VAT number, 1 tax reference number
  std::string number;           // at most 20 characters
  std::uint8_t goods = 0;
  std::uint8_t reduced = 0;
  CRatio rate;
  CAmount taxable;
  CAmount vat;

  auto Key() const {
    return std::make_tuple(std::cref(country), std::cref(fromCountry), numberKind, std::cref(number),
                           goods, reduced, rate.GetValue());
  }
  void Merge(const Supply2Row& o) {
    taxable += o.taxable;
    vat += o.vat;
  }
  bool operator==(const Supply2Row&) const = default;
};

struct CorrectionRow {
  std::string country;
  std::uint16_t quarter = 0;  // MonthIndex of the corrected quarter's last month
  CAmount vat;

  auto Key() const { return std::make_tuple(std::cref(country), quarter); }
  void Merge(const CorrectionRow& o) { vat += o.vat; }
  bool operator==(const CorrectionRow&) const = default;
};

struct BalanceRow {
  std::string country;
  CAmount balance;

  auto Key() const { return std::make_tuple(std::cref(country)); }
  void Merge(const BalanceRow& o) { balance += o.balance; }
  bool operator==(const BalanceRow&) const = default;
};

// A list kept sorted by its rows' keys, at most Capacity rows.
template <class Row, std::size_t Capacity>
class ViuList {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  // Adds to the row of the same key or inserts the row; ViuOverflow when a
  // new row does not fit.
  void Add(const Row& row) {
    auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                               [](const Row& a, const Row& b) { return a.Key() < b.Key(); });
    if (at != rows_.end() && at->Key() == row.Key()) {
      at->Merge(row);
      return;
    }
    if (rows_.size() >= Capacity) throw ViuOverflow();
    rows_.insert(at, row);
  }
  bool Differs(const ViuList& other) const { return rows_ != other.rows_; }
  void Clear() { rows_.clear(); }
  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  const Row& operator[](std::size_t i) const { return rows_[i]; }
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

using Supply1List = ViuList<Supply1Row, 256>;
using Supply2List = ViuList<Supply2Row, 1024>;
using CorrectionList = ViuList<CorrectionRow, 256>;
using BalanceList = ViuList<BalanceRow, 32>;

// Totals 13 to 18 by their place 0 to 5.
enum ViuTotal {
  kTotalIdServices = 0,  // 13
  kTotalIdGoods,         // 14
  kTotalEstServices,     // 15
  kTotalEstGoods,        // 16
  kGrandTotal,           // 17
  kTotalDue              // 18
};

struct ViuCopy {
  std::array<CAmount, 6> totals{};
  Supply1List supply1;
  Supply2List supply2;
  CorrectionList corrections;
  BalanceList balances;

  // Totals 13 to 18 and the balances from the rows.
  void ComputeTotals();
};

// A row of a copy the union scheme does not take (a state that is none, a
// supply outside the scheme, a correction out of its time) or a supply
// total below zero: the list's control, the row and the message naming it.
struct ViuRowFault {
  int focus = 0;  // 0: none
  std::size_t row = 0;
  std::string text;
};
// The first such row of the copy in the return of the quarter (the MonthIndex
// of its last month).
ViuRowFault FindViuRowFault(const ViuCopy& copy, std::uint16_t quarterEnd);

// Bits of the difference mask.
namespace viumask {
inline constexpr std::uint16_t kSupply1 = 1;
inline constexpr std::uint16_t kSupply2 = 2;
inline constexpr std::uint16_t kCorrections = 4;
inline constexpr std::uint16_t kBalances = 8;
// Total t (0 to 5) is bit 4 + t.
inline constexpr std::uint16_t Total(int t) { return static_cast<std::uint16_t>(1u << (4 + t)); }
}  // namespace viumask

// Controls a failed check moves the focus to.
namespace viuctl {
inline constexpr int kPurpose = 1800;
inline constexpr int kFillDate = 4907;
inline constexpr int kPeriodStart = 4059;
inline constexpr int kPeriodEnd = 4060;
inline constexpr int kSupply1List = 1801;
inline constexpr int kSupply2List = 1802;
inline constexpr int kCorrectionList = 1803;
inline constexpr int kBalanceList = 1804;
inline constexpr int kFirstTotal = 1850;
}  // namespace viuctl

// The date boxes as the form holds them: a box's text may be no date.
struct ViuDoDateBoxes {
  bool fillValid = true;
  bool startValid = true;  // an empty box is valid
  bool endValid = true;
};

inline constexpr int kViuDoVersions = 2;
struct ViuDoEdition {
  const char* name;
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;
  const char* nsPath;
  const char* instruction2;
};
const ViuDoEdition& ViuDoEditionOf(int version);
extern const char* const kViuDoInstruction1;

struct ViuDoForm {
  std::int32_t firmId = 0;
  int version = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
  bool isNew = false;
  bool modified = false;
  std::string nip;
  bool natural = false;
  std::string fullName;
  std::string firstName;
  std::string surname;
  PackedDate birth = 0;
  int purpose = 0;  // 0 "złożenie deklaracji", 1 "wersja robocza deklaracji"
  PackedDate fillDate = 0;
  PackedDate periodStart = 0;
  PackedDate periodEnd = 0;
  PackedDate earliest = 0;  // of the register rows read
  PackedDate latest = 0;
  std::array<ViuCopy, 2> copies;
  int view = 0;
  std::uint16_t mask = 0;

  const ViuCopy& InView() const { return copies[static_cast<std::size_t>(view)]; }
  int Quarter() const { return lastMonth / 3; }
  std::uint16_t QuarterEnd() const { return static_cast<std::uint16_t>(year * 12 + lastMonth - 1); }
  PackedDate FirstDay() const { return MakePackedDate(year, firstMonth, 1); }
  PackedDate LastDay() const { return PackedLastDayOfMonth(year, lastMonth); }
  std::string DisplayName() const;

  int FormVersionForPeriod() const;
  // Copy 0 from the OSS register of the quarter; false after a told failure
  // (a row the return cannot take named, a rate not at hand and not
  // downloaded).
  bool ComputeFromRegister();
  // A new return of the quarter in year/firstMonth/lastMonth.
  bool InitNew();
  // The mask of what copy 1 has different from copy 0; copy 1 in view.
  void MarkDifferences();
  // The checks before writing or printing; 0 when fit, else the control to
  // focus (the message was shown); badRow the row of the list focused.
  int Validate(const ViuDoDateBoxes& boxes, std::size_t* badRow = nullptr) const;
  // The document of the quarter's edition (asked when it differs from the
  // form's); validate runs the form's checks (true to go on). Null when
  // declined or refused (told).
  XmlElemRef BuildXml(bool sending, const std::function<bool()>& validate);
  // A stored return into copy 1, copy 0 computed, differences marked; false
  // after a told refusal.
  [[nodiscard]] bool LoadStored(const XmlElemRef& root);
  // Aktualizuj: copy 0 in view (the mask is kept); the form is modified.
  void ShowComputed();

  EdekEdition Edek() const;
  EdekTarget Target() const;
  std::string Caption() const;
};

// A rate as the document writes it: percent with two decimals ("23.00").
std::string ViuRateText(CRatio rate);
// The rate of such a text: the value times 100, cut toward zero; a text
// that is no rate is not read (out untouched).
ReadAnswer ReadViuRate(std::string_view text, CRatio& out);
// The same, null for a text that is no rate.
CRatio ViuRateOf(std::string_view text);
