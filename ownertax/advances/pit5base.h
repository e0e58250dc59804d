#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "ledger/recomputed.h"
#include "ownertax/advances/advancefile.h"
#include "ownertax/advances/pit5data.h"

class CIncomeSrcList0;
struct IncomeSrcItem;

// What the PIT-5 and PIT-5L advances share: the taxpayer, the computed values
// of one advance, the lines of the income sources, the year's table of
// advances, the default amount paid and the transfer.

// The taxpayer's texts as the hub copies them in.
struct AdvanceTaxpayer {
  std::string nip, pesel, surname, firstName;
  // The ten texts of positions 9 to 18: country, voivodeship, county,
  // commune, street, house number, flat number, town, postal code, post
  // office.
  std::array<std::string, 10> address;
  std::string taxOffice;
  CDate birthDate;
  std::string bankAccount;

  const std::string& Street() const { return address[4]; }
  const std::string& House() const { return address[5]; }
  const std::string& Flat() const { return address[6]; }
  const std::string& Town() const { return address[7]; }
  const std::string& PostalCode() const { return address[8]; }
};

// One income source of the advance: the owner's part of its revenue and costs
// from January to the advance's month, and the whole amounts of the months in
// which the owner had a share.
struct IncomeSourceLine {
  std::string nip, regon, name, place, sharePercent;
  CAmount revenue, costs, revenueWhole, costsWhole;

  CAmount Income() const { return costs < revenue ? revenue - costs : CAmount(); }
  CAmount Loss() const { return revenue < costs ? costs - revenue : CAmount(); }
  // The whole amounts differ from the owner's part.
  bool IsWeighted() const { return !(revenue == revenueWhole) || !(costs == costsWhole); }
};
using CIncomeSrcList = std::vector<IncomeSourceLine>;

// The owner's part of the sources' revenue and costs from January to a
// month: what an advance of the month counts of its sources.
struct SourceSums {
  CAmount businessRevenue, businessCosts, rentalRevenue, rentalCosts;
  bool operator==(const SourceSums&) const = default;
};

// The sums of one kind of sources from January to each month.
struct SumsToMonth {
  std::array<CAmount, 12> revenue{}, costs{};
};

// Builds the lines of the sources with a share from January to month: the
// revenue and costs of the year (LoadZrdStatRevenueCosts, with the December
// flag) summed with the owner's shares; withIds keeps NIP, REGON and the
// whole sums (business lines). toMonth, when given, gets the same sums to
// each month up to month (those of month are revenue and costs). False
// after a read that failed or a sum past the amount's range (told).
bool BuildSourceLines(const CIncomeSrcList0& sources, int year, int month, bool decemberFlag,
                      bool withIds, CIncomeSrcList& lines, CAmount& revenue, CAmount& costs,
                      SumsToMonth* toMonth = nullptr);

// What a stored month was computed from, as its record keeps it.
struct AdvanceBasis {
  SourceSums sums;
  CAmount previousDue;  // the earlier months' advances due it subtracted
  bool operator==(const AdvanceBasis&) const = default;
};

struct AdvanceRow {
  CAmount due, paid, interest;
};
using YearAdvanceTable = std::array<AdvanceRow, 12>;

// What the year's table and the carried underpayment take of a month's record.
struct AdvanceMonth {
  bool saved = false;
  CAmount advanceDue, limitationUsedNow, advancePaid, interest;
  std::uint8_t flags = 0;
};

// The underpayment (positive) or overpayment carried past an earlier month n.
CAmount CarryUnderpayment(CAmount carried, int year, int n, int advanceKind, const AdvanceMonth& r);

// The year's advances due and paid and the interest; with advances false
// only the interest (simplified advances).
void ComputeYearAdvances(int year, int advanceKind, const std::array<AdvanceMonth, 12>& months,
                         bool advances, YearAdvanceTable& out);

// The tax transfer of an advance, as the transfer dialog is prepared.
struct AdvanceTransfer {
  CAmount amount;
  PackedDate date = 0;
  std::string officeName;
  int accountIndex = 2;  // the office's PIT account
  std::string payerAccount, payerName, payerAddress, nip, pesel;
  std::string period, formSymbol, text;
};

// The 20th day of the month after the month (20 January of the next year
// after December).
PackedDate AdvanceDueDate(int year, int month);
// "%02dM%02d" of the year's last two digits and the month.
std::string MonthPeriodText(int year, int month);

// The middle-class relief of the year's business income I (2022).
CAmount ComputeAnnualMiddleClassRelief(CAmount income);

class PIT5Base {
 public:
  PIT5Base(std::int32_t ownerId, int year, int month, std::string name, bool isPit5);
  virtual ~PIT5Base() = default;

  // name + " - PIT-5 za " (or " - PIT-5L za ") + the month.
  std::string Caption() const;
  // The print command "wyliczenie zaliczki": not for a quarterly payer in a
  // month that does not end a quarter.
  bool HasComputationCommand() const;
  bool IsQuarterly() const { return advanceKind == 2; }
  bool IsQuarterEnd() const { return month % 3 == 0; }
  // The advance that counts as paid while it is taken as computed.
  CAmount DefaultAdvancePaid() const;
  // The transfer of the amount to pay.
  AdvanceTransfer MakeTransfer() const;
  bool AnyRelief2022() const { return returnRelief || familyRelief || workingPensionerRelief; }
  std::uint8_t Reliefs2022Byte() const;
  void SetReliefs2022(std::uint8_t bits);
  // Step L: the lump sum of the liquidation inventory (PIT-5/X).
  void RecalcInventoryLumpSum();
  // False (told, with the consequence) when a figure of the month is past
  // the amount's range: the month is then neither saved nor printed.
  bool FiguresWhole(const char* consequence) const;
  // The share of income in revenue, hundredths of a percent (empty counts as 0).
  CAmount InventoryIncome() const;

  virtual const CIncomeSrcList& GetBusinessSources() const = 0;
  virtual const CIncomeSrcList* GetRentalSources() const = 0;
  virtual void GetYearAdvances(YearAdvanceTable& table) const = 0;
  virtual CAmount GetAdvancePaid() const { return advancePaidEntry; }

  bool isPit5;
  std::int32_t ownerId;
  int year;
  int month;
  std::string name;
  AdvanceTaxpayer taxpayer;
  std::uint8_t advanceKind = 0;  // 0 monthly, 1 simplified, 2 quarterly
  bool businessAtFlatRate = false;

  CAmount middleClassRelief, exemptIncome, businessLossDeducted, rentalLossDeducted, socialContrib,
      healthContribFromIncome, art26Deductions;
  std::string housingDescription;
  CAmount housingExpenses;
  std::string otherDeductionsDescription;
  CAmount otherDeductions, additionalReduction, zoneExemptIncome, lossesTotal,
      incomeAfterDeductions, baseIncreases;
  bool returnRelief = false, familyRelief = false, workingPensionerRelief = false;
  CAmount reliefExemptIncome, taxBase, taxOnBase, healthContribFromTax, investmentRelief,
      trainingRelief;
  std::string otherTaxDeductionsDescription;
  CAmount otherTaxDeductions, taxAfterDeductions, previousAdvancesDue, advanceDue,
      advancesDueToDate;
  std::string decisionNumber;
  PackedDate decisionDate = 0;
  CAmount decisionAmount, limitationUsedBefore, limitationUsedNow, advanceAfterLimitation;
  bool paidEqualsComputed = true;
  CAmount underpaymentCarried;
  bool paysTaxInstead = false;
  CAmount inventoryLumpSum, amountToPay, interest;

  // Entries of the tax page and the attachment pages that both sheets keep.
  CAmount limitationEntry;   // the limitation to use this month
  CAmount advancePaidEntry;  // "Zaliczka wpłacona" when typed
  int inventoryAttachments = 0;
  CAmount inventoryValue;
  std::int16_t incomeShare = 0;  // -32768 for an empty entry
  bool pit5xChecked = false;

  // The last earlier month's decision, the default of a month without one.
  std::string lastDecisionNumber;
  PackedDate lastDecisionDate = 0;
  CAmount lastDecisionAmount;

  // The sources' sums to each month up to the advance's, as read: what an
  // earlier month counts today.
  std::array<SourceSums, 12> sumsToMonth{};
  // Computed again in the background: tells nothing.
  bool quiet = false;

 protected:
  // What the year's table and the carried underpayment take of a record.
  template <std::size_t N>
  static AdvanceMonth MonthOf(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at);
  // An earlier month saved: its underpayment carried, its advance and
  // limitation summed, its decision and reliefs the defaults.
  template <std::size_t N>
  void TakeEarlierMonth(int n, const AdvanceRecord<N>& r, const AdvanceRecordLayout& at);
  // The values of the month's own record both advances keep, and back.
  template <std::size_t N>
  void RestoreShared(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at);
  // The shared values and the basis of the month: the sums it counted and
  // the earlier advances it subtracted.
  template <std::size_t N>
  void StoreShared(AdvanceRecord<N>& r, const AdvanceRecordLayout& at, const SourceSums& counted) const;
  // The basis a record keeps; none for a record stored without one.
  template <std::size_t N>
  static std::optional<AdvanceBasis> BasisOf(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at);
  // After the month's record is restored (monthSaved) or not: a month never
  // saved offers what is left of the last decision; a month without a
  // decision takes the last one.
  void DefaultFromEarlierMonths(bool monthSaved);

  // The chain's shared steps: the tax base from incomeAfterDeductions and
  // the cumulative amounts increasing it, the advance due, the limitation,
  // the advance after it and the amount to pay.
  void RecalcTaxBase(CAmount businessIncome, CAmount businessLoss);
  void RecalcAdvanceDue();
  void RecalcLimitation();
  void RecalcAdvanceAfterLimitation();
  // The advance due rounded as the year's rules say.
  CAmount RoundAdvance(CAmount amount) const;

  // The question 65274 about the earlier months never saved (the form's
  // letter, "" or "L"): true when the owner goes on.
  static bool GoOnWithoutMonths(const char* letter, const std::string& missing);
};

// A computation over its year's file of month records (Pit5Data, Pit5LData):
// the records as read, the month's opening state, the earlier months taken
// and the month saved. The form (Form, deriving from this) gives what only it
// keeps: FillRecord, Restore, TakeOwnEarlier for an earlier month saved,
// AfterRecordsTaken, and Counted and SetCounted, the sources' sums it counts.
//
// A stored month keeps what it was computed from (AdvanceBasis). Opening a
// month computes every earlier stored month again, in order, from today's
// figures and the months before it as they come out; those whose advance or
// basis is not what is stored are named, each with its own shortfall, and
// stored again only when the owner says so: nothing stored is changed
// unasked, and no later month takes over an earlier month's shortfall
// unseen.
template <class Form, class Record>
class AdvanceComputation : public PIT5Base {
 public:
  using Year = std::array<Record, 12>;
  // How the form names its file's operations and its missing months.
  struct File {
    bool (*read)(std::int32_t ownerId, int year, Year& records);
    std::string (*path)(std::int32_t ownerId, int year);
    const char* form;    // "PIT-5", "PIT-5L"
    const char* letter;  // in the question about missing months
    std::string (*monthName)(int month);
  };

  // Fills the month's record and, with write, stores it in the year's file.
  // The month counted the earlier months as read: when the file holds
  // others now (stored since on another workstation), the month is
  // computed again over them and stored only when its advance stays as
  // shown, else refused (told). False after a file error, a figure past the
  // amount's range or that refusal.
  bool SaveMonth(bool write) {
    if (write && !FiguresWhole("Zaliczka nie została zapisana.")) return false;
    Record record = Self().FillRecord();
    const std::size_t own = static_cast<std::size_t>(month - 1);
    if (!write) {
      records_[own] = record;
      return true;
    }
    const auto store = [&](Year now, std::string& content) {
      if (!SameEarlier(now, records_)) {
        now[own] = record;
        const Form again = MonthAgain(month, now, Self().Counted());
        if (again.advanceDue != advanceDue || again.limitationUsedNow != limitationUsedNow) return false;
        record = again.FillRecord();
      }
      Put(content, own, record);
      return true;
    };
    if (!UpdateYear(store, "od otwarcia miesiąca zapisano zaliczki wcześniejszych miesięcy i zaliczka tego "
                           "miesiąca jest teraz inna.\nZaliczka nie została zapisana - otwórz miesiąc ponownie."))
      return false;
    records_[own] = record;
    lastSaved_ = record;
    return true;
  }
  // The entries differ from what was last saved (or from the opening state of
  // a month never saved).
  bool IsChanged() const { return Self().FillRecord() != lastSaved_; }
  const Year& Records() const { return records_; }
  // The earlier months found computed from other figures at the opening,
  // as named in the question (whether stored again or not).
  const std::vector<RecomputedPeriod>& Recomputed() const { return recomputed_; }

 protected:
  AdvanceComputation(std::int32_t ownerId, int year, int month, std::string name, bool isPit5, File file)
      : PIT5Base(ownerId, year, month, std::move(name), isPit5), file_(file) {}

  // Reads the year's file; going on without earlier months never saved is
  // asked (they count as zero and give no values); the earlier months stored
  // are reviewed (above); then each is taken (with the form's own part of
  // it), the month's own record restored when saved and the defaults taken.
  // Needs sumsToMonth. False after a file error (told), a No or a Cancel.
  bool ReadYear() {
    records_ = Year{};
    recomputed_.clear();
    if (!file_.read(ownerId, year, records_)) return false;
    std::string missing;
    for (int n = 1; n < month; ++n)
      if (!records_[static_cast<std::size_t>(n - 1)].IsSaved())
        missing += (missing.empty() ? "" : ", ") + file_.monthName(n);
    if (!missing.empty() && !GoOnWithoutMonths(file_.letter, missing)) return false;
    if (!ReviewEarlierMonths()) return false;
    TakeRecords();
    return true;
  }
  // Once the month is computed: the state Cancel compares with.
  void KeepOpeningState() { lastSaved_ = Current().IsSaved() ? Current() : Self().FillRecord(); }
  // The year's months as the year's table takes them.
  std::array<AdvanceMonth, 12> YearMonths() const {
    std::array<AdvanceMonth, 12> months;
    for (std::size_t i = 0; i < 12; ++i) months[i] = MonthOf(records_[i], Record::kLayout);
    return months;
  }
  const Record& Current() const { return records_[static_cast<std::size_t>(month - 1)]; }

  Year records_{};

 private:
  const Form& Self() const { return static_cast<const Form&>(*this); }
  Form& Self() { return static_cast<Form&>(*this); }

  // The earlier months saved taken, the month's own record restored, the
  // defaults.
  void TakeRecords() {
    for (int n = 1; n < month; ++n) {
      const Record& r = records_[static_cast<std::size_t>(n - 1)];
      if (!r.IsSaved()) continue;
      TakeEarlierMonth(n, r, Record::kLayout);
      Self().TakeOwnEarlier(r);
    }
    const Record& current = Current();
    if (current.IsSaved()) Self().Restore(current);
    DefaultFromEarlierMonths(current.IsSaved());
    Self().AfterRecordsTaken();
  }

  // Month n as the sheet of that month would compute it over these records
  // and the sums it counts, its entries those of its record.
  Form MonthAgain(int n, const Year& records, const SourceSums& counted) const {
    Form again(ownerId, year, n, name);
    again.taxpayer = taxpayer;
    again.advanceKind = advanceKind;
    again.businessAtFlatRate = businessAtFlatRate;
    again.quiet = true;
    again.sumsToMonth = sumsToMonth;
    again.SetCounted(counted);
    again.records_ = records;
    again.TakeRecords();
    again.Recalc();
    return again;
  }

  // Computes the earlier stored months again in order (each over the months
  // before it as they come out) and names those whose advance or basis is
  // not what is stored: Yes stores them (under the file's lock, only when no
  // earlier month changed since reading), No goes on with them as stored,
  // Cancel stops.
  bool ReviewEarlierMonths() {
    Year work = records_;
    for (int n = 1; n < month; ++n) {
      const std::size_t i = static_cast<std::size_t>(n - 1);
      const Record& stored = records_[i];
      if (!stored.IsSaved()) continue;
      const Form again = MonthAgain(n, work, sumsToMonth[i]);
      // A sum past the amount's range is told, and nothing is computed of it.
      if (!again.FiguresWhole("Zaliczka nie została obliczona.")) return false;
      const Record fresh = again.FillRecord();
      const std::optional<AdvanceBasis> basis = BasisOf(stored, Record::kLayout);
      RecomputedPeriod m;
      m.lastMonth = n;
      m.name = FormatMonthYear(year, n);
      m.storedDue = stored.GetAmount(Record::kLayout.advanceDue);
      m.due = again.advanceDue;
      m.sumsChanged = basis && !(basis->sums == again.Counted());
      m.earlierChanged = basis && !(basis->previousDue == again.previousAdvancesDue);
      const bool resultChanged =
          m.due != m.storedDue ||
          again.limitationUsedNow != stored.GetAmount(Record::kLayout.limitationUsedNow);
      if (!resultChanged && !m.sumsChanged && !m.earlierChanged) continue;
      work[i] = fresh;
      recomputed_.push_back(m);
    }
    if (recomputed_.empty()) return true;
    const int answer =
        MsgBox(RecomputePeriodsQuestion(std::string(file_.form) + " za " + FormatMonthYear(year, month),
                                        "zaliczka należna zapisana",
                                        FormatMonthYear(year, month), recomputed_),
               MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer != IDYES) return true;
    const auto store = [&](const Year& now, std::string& content) {
      if (!SameEarlier(now, records_)) return false;
      for (const RecomputedPeriod& m : recomputed_)
        Put(content, static_cast<std::size_t>(m.lastMonth - 1), work[static_cast<std::size_t>(m.lastMonth - 1)]);
      return true;
    };
    if (!UpdateYear(store, "zaliczki wcześniejszych miesięcy zapisano w tym czasie na innym stanowisku.\n"
                           "Nic nie zostało przeliczone - otwórz miesiąc ponownie."))
      return false;
    records_ = work;
    return true;
  }

  // Changes the year's file under its lock: store gets the records as the
  // file holds them now and puts what it stores into the file's content;
  // false from it (what the month counted changed meanwhile) writes nothing
  // and tells the refusal. False then or after a file error (shown).
  bool UpdateYear(const std::function<bool(const Year& now, std::string& content)>& store,
                  const char* refusal) const {
    bool refused = false;
    const bool written = UpdateAdvanceFile(file_.path(ownerId, year), 12 * Record::kSize, [&](std::string& content) {
      refused = !store(YearOf(content), content);
      return !refused;
    });
    if (refused)
      MsgBox(std::string(file_.form) + " za " + FormatMonthYear(year, month) + ": " + refusal,
             MB_OK | MB_ICONEXCLAMATION);
    return written;
  }
  static void Put(std::string& content, std::size_t i, const Record& r) {
    content.replace(i * Record::kSize, Record::kSize, r.Bytes());
  }

  // The months before this one alike in both years.
  bool SameEarlier(const Year& a, const Year& b) const {
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(month); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static Year YearOf(const std::string& content) {
    Year records{};
    for (std::size_t m = 0; m < records.size(); ++m)
      records[m].FromBytes(std::string_view(content).substr(m * Record::kSize, Record::kSize));
    return records;
  }

  File file_;
  Record lastSaved_{};
  std::vector<RecomputedPeriod> recomputed_;
};

template <std::size_t N>
AdvanceMonth PIT5Base::MonthOf(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at) {
  AdvanceMonth m;
  m.saved = r.GetByte(at.saved) == 1;
  m.advanceDue = r.GetAmount(at.advanceDue);
  m.limitationUsedNow = r.GetAmount(at.limitationUsedNow);
  m.advancePaid = r.GetAmount(at.advancePaid);
  m.interest = r.GetAmount(at.interest);
  m.flags = r.GetByte(at.flags);
  return m;
}

template <std::size_t N>
void PIT5Base::TakeEarlierMonth(int n, const AdvanceRecord<N>& r, const AdvanceRecordLayout& at) {
  underpaymentCarried = CarryUnderpayment(underpaymentCarried, year, n, advanceKind, MonthOf(r, at));
  previousAdvancesDue += r.GetAmount(at.advanceDue);
  limitationUsedBefore += r.GetAmount(at.limitationUsedNow);
  lastDecisionNumber = r.GetText(at.decisionNumber, at.decisionNumberSize);
  lastDecisionDate = r.GetU32(at.decisionDate);
  lastDecisionAmount = r.GetAmount(at.decisionAmount);
  SetReliefs2022(r.GetByte(at.reliefs2022));
}

template <std::size_t N>
void PIT5Base::RestoreShared(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at) {
  decisionNumber = r.GetText(at.decisionNumber, at.decisionNumberSize);
  decisionDate = r.GetU32(at.decisionDate);
  decisionAmount = r.GetAmount(at.decisionAmount);
  limitationEntry = r.GetAmount(at.limitationUsedNow);
  interest = r.GetAmount(at.interest);
  inventoryAttachments = r.GetByte(at.inventoryAttachments);
  inventoryValue = r.GetAmount(at.inventoryValue);
  incomeShare = static_cast<std::int16_t>(r.GetU16(at.incomeShare));
  const std::uint8_t flags = r.GetByte(at.flags);
  paysTaxInstead = flags & advanceflag::kPaysTaxInstead;
  paidEqualsComputed = !(flags & advanceflag::kPaidEntered);
  advancePaidEntry = paidEqualsComputed ? CAmount() : r.GetAmount(at.advancePaid);
  SetReliefs2022(r.GetByte(at.reliefs2022));
}

template <std::size_t N>
std::optional<AdvanceBasis> PIT5Base::BasisOf(const AdvanceRecord<N>& r, const AdvanceRecordLayout& at) {
  if (r.GetByte(at.basisMark) != 1) return std::nullopt;
  AdvanceBasis b;
  b.sums.businessRevenue = r.GetAmount(at.basisRevenue);
  b.sums.businessCosts = r.GetAmount(at.basisCosts);
  if (at.basisRentalRevenue) b.sums.rentalRevenue = r.GetAmount(at.basisRentalRevenue);
  if (at.basisRentalCosts) b.sums.rentalCosts = r.GetAmount(at.basisRentalCosts);
  b.previousDue = r.GetAmount(at.basisPreviousDue);
  return b;
}

template <std::size_t N>
void PIT5Base::StoreShared(AdvanceRecord<N>& r, const AdvanceRecordLayout& at, const SourceSums& counted) const {
  r.SetByte(at.saved, 1);
  r.SetByte(at.basisMark, 1);
  r.SetAmount(at.basisRevenue, counted.businessRevenue);
  r.SetAmount(at.basisCosts, counted.businessCosts);
  if (at.basisRentalRevenue) r.SetAmount(at.basisRentalRevenue, counted.rentalRevenue);
  if (at.basisRentalCosts) r.SetAmount(at.basisRentalCosts, counted.rentalCosts);
  r.SetAmount(at.basisPreviousDue, previousAdvancesDue);
  r.SetAmount(at.advanceDue, advanceDue);
  r.SetText(at.decisionNumber, at.decisionNumberSize, decisionNumber);
  r.SetU32(at.decisionDate, decisionDate);
  r.SetAmount(at.decisionAmount, decisionAmount);
  r.SetAmount(at.limitationUsedNow, limitationUsedNow);
  r.SetAmount(at.interest, interest);
  r.SetByte(at.inventoryAttachments, static_cast<std::uint8_t>(inventoryAttachments));
  r.SetAmount(at.inventoryValue, inventoryValue);
  r.SetU16(at.incomeShare, static_cast<std::uint16_t>(incomeShare));
  r.SetByte(at.flags, static_cast<std::uint8_t>((paysTaxInstead ? advanceflag::kPaysTaxInstead : 0) |
                                                (paidEqualsComputed ? 0 : advanceflag::kPaidEntered)));
  r.SetAmount(at.advancePaid, paidEqualsComputed ? CAmount() : advancePaidEntry);
  r.SetByte(at.reliefs2022, Reliefs2022Byte());
}
