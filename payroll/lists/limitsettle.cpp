/*
 * Brings a person's stored rows and bills back into line after a write that changed what earlier
 * items leave to later ones: the room under the yearly base limit, and the month's single tax
 * reduction. The caller names the years and tax months first, calls Begin before its write and
 * Finish after it, and shows the report once the write is committed. Finish compares what stood
 * before each item then and now, walking a person's items in order with a running sum. A
 * recomputed item is stored at once, because the next one reads its sums from the file. The yearly
 * limit is settled before the reductions, since a new pension base also changes the tax.
 */
#include "payroll/lists/limitsettle.h"

#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/lists/entryedit.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true) + " zł"; }

// The result points into the given vector, so it holds only while that vector is unchanged. Null
// means the item was not stored when Begin read, and so has no earlier state to compare with.
const CAmount* BeforeOf(const std::vector<std::pair<LimitItem, CAmount>>& old,
                        const LimitItem& item) {
  for (const auto& [o, before] : old)
    if (o.SameItem(item)) return &before;
  return nullptr;
}

}  // namespace

// Both halves are built alike: an explanation, then the recomputed items, then those left because
// their month is closed. A half without lines is left out entirely, so an empty report gives an
// empty text.
std::string LimitSettleReport::Message() const {
  std::string text;
  if (!recomputed.empty() || !closed.empty()) {
    text =
        "Zapisana zmiana zmieniła to, co z rocznego ograniczenia podstawy wymiaru składek "
        "emerytalnej i rentowych "
        "(art. 19 ust. 1 ustawy o systemie ubezpieczeń społecznych) zostaje późniejszym wypłatom "
        "tych osób w roku.";
    if (!recomputed.empty()) {
      text += "\nPrzeliczono podstawę emerytalną i rentową oraz to, co od niej zależy:";
      for (const std::string& line : recomputed) text += "\n- " + line;
    }
    if (!closed.empty()) {
      text +=
          "\nNie przeliczono, bo miesiąc jest zamknięty (rozliczenie ZUS tych miesięcy nie "
          "powstanie, dopóki się "
          "ich nie przeliczy):";
      for (const std::string& line : closed) text += "\n- " + line;
    }
  }
  if (!reductionRecomputed.empty() || !reductionClosed.empty()) {
    if (!text.empty()) text += "\n\n";
    text +=
        "Zapisana zmiana zmieniła to, co z miesięcznego pomniejszenia zaliczki o kwotę "
        "zmniejszającą podatek "
        "(art. 31b ustawy o podatku dochodowym od osób fizycznych: jedno w miesiącu u płatnika) "
        "zostaje "
        "późniejszym wypłatom tych osób w miesiącu.";
    if (!reductionRecomputed.empty()) {
      text += "\nPrzeliczono pomniejszenie i zaliczkę:";
      for (const std::string& line : reductionRecomputed) text += "\n- " + line;
    }
    if (!reductionClosed.empty()) {
      text += "\nNie przeliczono, bo miesiąc jest zamknięty:";
      for (const std::string& line : reductionClosed) text += "\n- " + line;
    }
  }
  return text;
}

void LimitSettleReport::Tell() const {
  if (!Empty()) MsgBox(Message(), MB_OK | MB_ICONINFORMATION);
}

// Calls for the same year add up. Once one of them asks for everyone, the collected employee
// numbers no longer matter, because the loaders then pass null instead of the set.
void LimitSettlement::Watch(int year, const std::set<std::int32_t>* employees) {
  Scope& s = years_[year];
  if (employees == nullptr)
    s.everyone = true;
  else
    s.employees.insert(employees->begin(), employees->end());
}

void LimitSettlement::WatchTaxMonth(int month, const std::set<std::int32_t>* employees) {
  // A month in which the reduction is not shared gets no scope, so neither Begin nor Finish reads
  // it.
  if (!MonthSharesReduction(month)) return;
  Scope& s = taxMonths_[month];
  if (employees == nullptr)
    s.everyone = true;
  else
    s.employees.insert(employees->begin(), employees->end());
}

// The bill query covers the first to the last day of the month: index 24266 is 24266 / 12 = 2022
// and 24266 % 12 + 1 = 3, so March 2022. With bills false the query itself is saved too.
bool LimitSettlement::LoadMonth(int month, const Scope& scope, ReductionMonth& out, bool bills) {
  DbRef db;
  OpenFirmDatabase(db, c_.firmId);
  // A month without bills prepares none of the bills' statements.
  const bool any =
      bills && AnyBillDated(*db.GetDatabase(), MakePackedDate(month / 12, month % 12 + 1, 1),
                            LastDayOfMonthIndex(month));
  return LoadReductionMonth(*db.GetDatabase(), refs_, month,
                            scope.everyone ? nullptr : &scope.employees, out, any);
}

bool LimitSettlement::Load(int year, const Scope& scope, LimitYear& out) {
  DbRef db;
  OpenFirmDatabase(db, c_.firmId);
  return LoadLimitYear(*db.GetDatabase(), refs_, year, scope.everyone ? nullptr : &scope.employees,
                       out);
}

// Has to run before the write, as it records the state that Finish compares with. The tax months
// are read ahead of the yearly shortcut, because that shortcut says nothing about the reductions.
bool LimitSettlement::Begin() {
  // One look for bills over all the years watched: a firm without any in
  // them asks no more.
  int first = 0, last = 0;
  // 0 stands for no year found yet. Watching the year 2023 and the tax month December 2022 (index
  // 24275, and 24275 / 12 = 2022) gives the range 2022 to 2023.
  for (const auto& [year, scope] : years_) {
    first = first == 0 ? year : std::min(first, year);
    last = std::max(last, year);
  }
  for (const auto& [month, scope] : taxMonths_) {
    first = first == 0 ? month / 12 : std::min(first, month / 12);
    last = std::max(last, month / 12);
  }
  // With nothing watched, bills_ keeps its initial true and BilllessDays promises nothing.
  if (last != 0) {
    billYears_.emplace(MakePackedDate(first, 1, 1), MakePackedDate(last, 12, 31));
    DbRef db;
    OpenFirmDatabase(db, c_.firmId);
    bills_ = AnyBillDated(*db.GetDatabase(), billYears_->first, billYears_->second);
  }
  for (const auto& [month, scope] : taxMonths_)
    if (!LoadMonth(month, scope, monthsBefore_[month], bills_)) return false;
  // The shortcut needs exactly one watched year, as the place in after_ is looked up in that year
  // alone.
  if (after_ && years_.size() == 1) {
    DbRef db;
    OpenFirmDatabase(db, c_.firmId);
    bool any = false;
    if (!LimitItemsAfter(*db.GetDatabase(), refs_, years_.begin()->first, *after_, any, bills_))
      return false;
    // With no later item, before_ stays empty and Finish skips the yearly limit, but still settles
    // the reductions.
    nothing_ = !any;
    if (nothing_) return true;
  }
  for (const auto& [year, scope] : years_)
    if (!Load(year, scope, before_[year])) return false;
  return true;
}

// Sets limit only when it returns 1. The answer is kept per month, including the answer that a
// month has no parameters, while a database failure is not kept. After storing the answer the
// method calls itself once and ends in the lookup below.
int LimitSettlement::LimitOf(int month, CAmount& limit) {
  const auto known = limits_.find(month);
  if (known == limits_.end()) {
    MonthIndex m;
    m.value = static_cast<std::uint16_t>(month);
    ParmsRec parms;
    std::vector<ParmsLack> lacks;
    const int found = ParmsHistory::Find(parms, &m, &m, &lacks);
    if (found < 0) return -1;
    limits_[month] = found > 0 ? std::optional(parms.max_podst_emeryt) : std::nullopt;
    return LimitOf(month, limit);
  }
  if (!known->second) return 0;
  limit = *known->second;
  return 1;
}

bool LimitSettlement::Closed(const LimitItem& item) {
  // A bill is judged by the month of its date, a row by the month of its list and not of its
  // payout: a December list paid in January asks whether December is closed.
  const int month = item.bill ? MonthOfPacked(item.billDate) : item.listMonth;
  const auto known = closed_.find(month);
  if (known != closed_.end()) return known->second;
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  // A state that cannot be read counts as closed: nothing is changed there.
  return closed_[month] = FirstClosedPayrollMonth(c_.firmId, first, first) != 0;
}

// A failure can come after some items were already stored again, so undoing them is up to the
// transaction around the write. When the yearly part fails, the reductions are not started.
bool LimitSettlement::Finish(const std::function<bool(const LimitItem&)>& fresh,
                             LimitSettleReport& report) {
  return (nothing_ || SettleLimit(fresh, report)) && SettleReductions(fresh, report);
}

bool LimitSettlement::SettleLimit(const std::function<bool(const LimitItem&)>& fresh,
                                  LimitSettleReport& report) {
  // Each stored item's room before the write, in the year it stood in then
  // (a list whose payout moved may have changed its ZUS year).
  std::map<std::string, std::vector<std::pair<LimitItem, CAmount>>> old;
  for (const auto& [year, persons] : before_)
    for (const auto& [person, items] : persons) {
      CAmount was;
      for (const LimitItem& o : items) {
        // The sum is noted before the item's own claim is added. Claims of 3 000, 3 000 and 4 000
        // give 0, 3 000 and 6 000. It starts again from zero for each person and year.
        old[person].emplace_back(o, was);
        was += o.Claim();
      }
    }
  for (const auto& [year, scope] : years_) {
    LimitYear now;
    if (!Load(year, scope, now)) return false;
    for (auto& [person, items] : now) {
      CAmount before;
      for (LimitItem& item : items) {
        CAmount limit;
        const int known = LimitOf(item.month, limit);
        if (known < 0) return false;
        // A month without its parameters has nothing to compute the item
        // with (its list, bill and settlement stop on it themselves).
        if (known == 0) {
          // The item is left alone, but its claim still uses up room for the items after it.
          before += item.Claim();
          continue;
        }
        // An item the write computed itself, or one not stored before, has no earlier sum here. It
        // then gets nothing but the cap in the target below.
        const CAmount* wasBefore = fresh(item) ? nullptr : BeforeOf(old[person], item);
        bool follows = false;
        // By default the stored base is kept and lowered just where the room no longer holds it.
        // This line never raises a base.
        CAmount target = std::min(item.pensionBase, item.Allowed(limit, before));
        if (wasBefore != nullptr && *wasBefore != before) {
          // Its room changed: a base the limit gave it follows the new room,
          // one typed below stays where the room still holds it.
          const CAmount other = item.bill ? CAmount() : item.otherPayers;
          // Tells a base the limit gave from a typed one. Take a limit of 100 000, a full base of
          // 6 000, no other payers, and a sum before the item that falls from 97 000 to 95 000. A
          // stored 3 000 equals the old room, so it follows and becomes 5 000. A stored 2 500
          // matches neither the full base nor the old room, so it counts as typed and stays.
          follows = item.pensionBase == item.base ||
                    item.pensionBase == PensionBaseWithinLimit(limit, *wasBefore, item.base, other);
          if (follows) target = PensionBaseWithinLimit(limit, before, item.base, other);
        }
        if (target != item.pensionBase) {
          // An item of a closed month is just reported. Its pensionBase keeps the stored figure,
          // so the later items are measured against what the file really holds.
          if (Closed(item)) {
            report.closed.push_back(item.Name() + ": podstawa " + Money(item.pensionBase) +
                                    ", powinna być " + Money(target));
          } else {
            CAmount got;
            if (item.bill) {
              ContractRec bill;
              if (!RecomputeBill(item, target, follows, bill)) return false;
              got = bill.podst_emeryt;
            } else {
              PayrollEntry row;
              // A base that follows the limit is passed as none, and the chain works it out from
              // the sums in the file. One that was typed is passed as a fixed value.
              if (!RecomputeRow(item, follows ? std::nullopt : std::optional(target), row))
                return false;
              got = row.podst_emeryt;
            }
            report.recomputed.push_back(item.Name() + ": " + Money(item.pensionBase) + " → " +
                                        Money(got));
            report.taxMonths.push_back(TaxMonthOf(item));
            // The claim added below must rest on the base now stored, which is taken from the
            // recomputed record and not from the target.
            item.pensionBase = got;
          }
        }
        before += item.Claim();
      }
    }
  }
  return true;
}

// Works like SettleLimit, with the reduction taken as the running sum. Here an item is recomputed
// just because the sum before it changed, and items the write computed itself are passed over.
bool LimitSettlement::SettleReductions(const std::function<bool(const LimitItem&)>& fresh,
                                       LimitSettleReport& report) {
  // What each stored item had before it ahead of the write, in the month it
  // stood in then (a list whose payout moved has changed its month).
  std::map<std::string, std::vector<std::pair<LimitItem, CAmount>>> old;
  for (const auto& [month, persons] : monthsBefore_)
    for (const auto& [person, items] : persons) {
      CAmount taken;
      for (const ReductionItem& o : items) {
        old[person].emplace_back(o.item, taken);
        taken += o.taken;
      }
    }
  for (const auto& [month, scope] : taxMonths_) {
    // Only an item stored before the command and not of its own can find
    // its share changed: without one the month is not read again (of any
    // month watched when there are more: an item may have moved between
    // them).
    const auto anyOlderIn = [&](const ReductionMonth& was) {
      return std::any_of(was.begin(), was.end(), [&](const auto& person) {
        return std::any_of(person.second.begin(), person.second.end(),
                           [&](const ReductionItem& o) { return !fresh(o.item); });
      });
    };
    const bool anyOlder =
        taxMonths_.size() > 1 ? std::any_of(monthsBefore_.begin(), monthsBefore_.end(),
                                            [&](const auto& m) { return anyOlderIn(m.second); })
                              : anyOlderIn(monthsBefore_[month]);
    if (!anyOlder) continue;
    ReductionMonth now;
    // After the write: a bill it stored counts.
    if (!LoadMonth(month, scope, now, true)) return false;
    for (auto& [person, items] : now) {
      CAmount before;
      for (ReductionItem& i : items) {
        const CAmount* wasBefore = fresh(i.item) ? nullptr : BeforeOf(old[person], i.item);
        if (wasBefore != nullptr && *wasBefore != before) {
          {
            // Names are looked up here, for an item about to be reported, and not for the whole
            // month. This has to come before the calls of Name() below.
            DbRef db;
            OpenFirmDatabase(db, c_.firmId);
            NameReductionItem(*db.GetDatabase(), i.item);
          }
          if (Closed(i.item)) {
            report.reductionClosed.push_back(i.item.Name() + ": pomniejszenie " + Money(i.taken));
          } else {
            CAmount got, advance;
            if (i.item.bill) {
              ContractRec bill;
              // Without a base the bill keeps its pension base and has only its tax computed
              // again.
              if (!RecomputeBill(i.item, std::nullopt, false, bill)) return false;
              got = bill.pomn_zal;
              ContractCalc c;
              c.Compute(bill);
              advance = c.advance;
            } else {
              PayrollEntry row;
              if (!RecomputeRow(i.item, std::nullopt, row)) return false;
              got = row.pomn_zal;
              advance = row.zal;
            }
            // Noted even when the reduction comes out the same and no line is reported, since the
            // item was stored again. A month can appear more than once in taxMonths.
            report.taxMonths.push_back(TaxMonthOf(i.item));
            if (got != i.taken)
              report.reductionRecomputed.push_back(i.item.Name() + ": pomniejszenie " +
                                                   Money(i.taken) + " → " + Money(got) +
                                                   ", zaliczka " + Money(advance));
            i.taken = got;
          }
        }
        // Counts what the item takes now: the new figure if it was recomputed, the stored one if
        // its month is closed or nothing changed.
        before += i.taken;
      }
    }
  }
  return true;
}

// For a row this is the month of its list's payout: a December 2022 list paid in January 2023
// gives 24276, not 24275. When the payout date cannot be read, the list's own month is used.
int LimitSettlement::TaxMonthOf(const LimitItem& item) {
  if (item.bill) return MonthOfPacked(item.billDate);
  // On a copy: the references' current list stays as the walk left it.
  PayRefTable refs = refs_;
  bool found = false;
  if (!refs.PayoutDateOf(item.listMonth / 12, item.listMonth % 12 + 1, &found)) return item.listMonth;
  return MonthOfPacked(refs.payoutDate);
}

// Runs the stored row through the same editor as the dialog and writes it back. got is set only
// after the update. False stops the whole settlement, also when the row is no longer found.
bool LimitSettlement::RecomputeRow(const LimitItem& item, const std::optional<CAmount>& base,
                                   PayrollEntry& got) {
  PayRefTable refs(c_.firmId);
  bool found = false;
  if (!refs.PayoutDateOf(item.listMonth / 12, item.listMonth % 12 + 1, &found)) return false;
  // The row's own list: its months, and its sums read from the file as it
  // stands now (the items before it already settled).
  PriorListSums marker(c_.firmId, item.listMonth);
  PayrollListSetup setup;
  setup.firmId = c_.firmId;
  setup.months = {item.listMonth, refs.zusMonth, refs.ppkMonth, refs.payoutDate};
  setup.deferralAfter10January = c_.deferralAfter10January;
  setup.prior = &marker;
  DbRef db;
  dao::CdbRecordset rs = OpenFirmTable(db, c_.firmId, "payroll", "main", 0);
  // The last part of the key is true for a main row, hence the negated additional.
  rs.Seek("=", {dao::Variant(static_cast<std::int16_t>(item.listMonth)), dao::Variant(item.key),
                dao::Variant(!item.additional)});
  if (rs.GetNoMatch()) return false;
  PayrollEntry row;
  row.Read(rs);
  PayrollInputs in;
  if (!LoadPayrollRowInputs(setup, row, in)) return false;
  // The two false arguments affect just what a dialog would let the user edit, not the figures.
  PayrollEntryEdit edit(row, in, false, false);
  // in already holds these sums. The call is made for its run of the chain from the contributions
  // on.
  edit.PriorSumsChanged(in.prior);
  // Must follow PriorSumsChanged, whose run passes the pension base step and would replace a base
  // set earlier.
  if (base) {
    edit.Row().podst_emeryt = *base;
    edit.PensionBaseChanged();
  }
  // Checked before Edit, so a row that fails is not opened for writing.
  if (!PayrollRowWhole(edit.Row(), item.listMonth)) return false;
  rs.Edit();
  edit.Row().WriteFigures(rs);
  rs.Update();
  got = edit.Row();
  return true;
}

// Rebuilds the bill's model from the person, the employments and the stored record, then writes
// the whole record back. As with a row, got is filled only on success.
bool LimitSettlement::RecomputeBill(const LimitItem& item, const std::optional<CAmount>& base,
                                    bool follows, ContractRec& got) {
  BillPerson person;
  EeRec ee;
  if (!ee.Load(c_.firmId, item.employeeId)) return false;
  person.birthDate = ee.data_urodz;
  person.male = ee.male != 0;
  person.deferralAfter10January = c_.deferralAfter10January;
  if (!EmploymentRec::LoadAll(c_.firmId, item.employeeId, person.employments)) return false;
  const std::vector<std::uint8_t> bookmark = dao::CdbRecordset::TableRowidBookmark(item.rowid);
  DbRef db;
  dao::CdbRecordset rs = OpenFirmTable(db, c_.firmId, "contract", "", 0);
  rs.SetBookmark(bookmark);
  ContractRec stored;
  stored.Read(rs);
  FirmBillParameters source(c_.firmId, item.employeeId, bookmark);
  BillModel model(person, source);
  model.StartExisting(stored);
  if (!model.HasParameters()) return false;
  // The base within the room the bill has now, from its own year's sums.
  if (base)
    model.SetPensionBase(follows ? model.LimitedPensionBase() : *base);
  else
    model.RecomputeTax();
  if (!BillWhole(model.Rec(), item.surname + " " + item.firstName)) return false;
  rs.Edit();
  model.Rec().Write(rs);
  rs.Update();
  got = model.Rec();
  return true;
}
