/*
 * Gathers the payroll rows and bills that use up each person's yearly limit of the pension base,
 * puts them in order of time and finds the items that took more than was left. LoadLimitYear reads
 * a whole year; LoadLimitMonth reads one month and folds what came earlier into sums. Both fill a
 * map keyed by LimitPersonOf and sort it, which LimitFaultsOfMonth relies on when it walks a
 * person's items with a running total. Its faults can then pass through NameLimitItems to
 * LimitFaultMessage. LimitCandidates and LimitItemsAfter answer narrower questions by grouping or
 * counting statements, without building items.
 */
#include "payroll/records/limityear.h"

#include <algorithm>

#include "database/fields/fieldhelpers.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

// Compares the place alone; items at equal places are kept in reading order by the stable sort in
// ItemReader::Sort.
bool Earlier(const LimitItem& a, const LimitItem& b) { return a.place < b.place; }

}  // namespace

// The larger of the two bases is passed as what the item asks for, so a stored pension base above
// the item's base is still measured in full. For a bill the base from other payers counts as zero:
// its table is read without such a column.
CAmount LimitItem::Allowed(CAmount limit, CAmount before) const {
  return PensionBaseWithinLimit(limit, before, std::max(base, pensionBase),
                                bill ? CAmount() : otherPayers);
}

std::string LimitItem::Name() const {
  std::string name = surname + " " + firstName + ", ";
  // A row is named by the month of its list, which can differ from the ZUS month kept in month.
  if (!bill)
    return name + (additional ? "dodatkowa lista płac za " : "lista płac za ") +
           MonthIndexText(listMonth);
  return name + "rachunek z " + FormatPackedDate(billDate, true) + " (umowa nr " +
         FormatContractNumber(number, contractDate) + ")";
}

// The prefixes keep an employee number and a PESEL from ever meeting as one key: employee 17 is
// "#17", a row without an employee goes by "P" and its PESEL. ItemReader::Names and NameLimitItems
// build the "#" form themselves, so a change here must be made there too.
std::string LimitPersonOf(const LimitItem& item) {
  return item.employeeId != 0 ? "#" + std::to_string(item.employeeId) : "P" + item.key;
}

// Needs a statement that selects rowid under the name rid. Employee, month, amounts and place stay
// for the caller to set.
void ReadLimitBill(dao::CdbRecordset& rs, LimitItem& bill) {
  bill.rowid = LongFromVariant(rs.FieldValue("rid"));
  bill.surname = ReadFieldText(rs, "nazwisko", 30);
  bill.firstName = ReadFieldText(rs, "imie", 15);
  bill.billDate = ReadPackedDate(rs, "bill_date");
  std::int16_t docMonth = 0;
  std::uint8_t docDay = 0;
  ReadFieldAsShort(rs, "doc_mth", &docMonth);
  ReadFieldByte(rs, "doc_day", &docDay);
  // The contract's month is one number, year * 12 + month - 1: 24290 gives 24290 / 12 = 2024 and
  // 24290 % 12 + 1 = 3, March 2024. The unsigned cast keeps a number above 32767 from turning
  // negative.
  const int m = static_cast<std::uint16_t>(docMonth);
  bill.contractDate = MakePackedDate(m / 12, m % 12 + 1, docDay);
  ReadFieldAsLong(rs, "number", &bill.number);
}

namespace {

// The lists of a ZUS year with their ZUS month and the moment their rows
// stand at.
struct YearList {
  int zusMonth;
  PackedDate moment;
};
// Keyed by list month, so the months come out ascending and without repeats. A key can lie outside
// the year: list month 24287 (December 2023) belongs to 2024 when its ZUS month is 24288.
std::map<int, YearList> ListsOfYear(PayRefTable& refs, int year) {
  std::map<int, YearList> lists;
  for (bool more = refs.Begin(year * 12, year * 12 + 11, PayRefTable::kByZus, 0); more;
       more = refs.Next())
    if (refs.zusMonth / 12 == year)
      lists[refs.listMonth] = {refs.zusMonth, PayrollMoment(refs.payoutDate, refs.zusMonth)};
  return lists;
}

// The condition of the list months, their values appended: a run of
// months one after another as a range, which the statement seeks cheaper
// than a list of them.
std::string MonthsIn(const std::vector<int>& months, std::vector<dao::Variant>& values) {
  // Finds the first neighbours that are not consecutive; none found means the months form one run.
  // 24288, 24289, 24290 become BETWEEN 24288 AND 24290, and a single month is a range of itself;
  // 24287, 24289 have a gap and become IN (?, ?). An empty list would give IN (), so callers test
  // for it first.
  const auto gap = std::adjacent_find(months.begin(), months.end(),
                                      [](int a, int b) { return b != a + 1; });
  if (!months.empty() && gap == months.end()) {
    // The values go in at the end, so this function must be called when the placeholders before it
    // are already bound and those after it are not.
    values.emplace_back(static_cast<std::int16_t>(months.front()));
    values.emplace_back(static_cast<std::int16_t>(months.back()));
    return " BETWEEN ? AND ?";
  }
  std::string in = " IN (";
  for (std::size_t i = 0; i < months.size(); ++i) {
    in += i == 0 ? "?" : ", ?";
    values.emplace_back(static_cast<std::int16_t>(months[i]));
  }
  return in + ")";
}

// Must hold no placeholder of its own: the statements it joins bind nothing for it.
const std::string kBearsPension = std::string(" AND ") + kBillBearsPensionSql;

// Reads the rows of the lists given and the bills bearing pension insurance
// dated from..to, of everyone or of the employees.
class ItemReader {
 public:
  // Keeps only references and the pointer, so the set and the map must outlive the reader. A null
  // set means everyone; an empty one lets nobody through.
  ItemReader(dao::CdbDatabase& db, const std::set<std::int32_t>* employees, LimitYear& out)
      : db_(db), employees_(employees), out_(out) {}

  // Each of the months must be a key of lists, or the at() below throws.
  void Rows(const std::map<int, YearList>& lists, const std::vector<int>& months) {
    if (months.empty()) return;
    std::vector<dao::Variant> values;
    const std::string in = MonthsIn(months, values);
    dao::CdbRecordset rs = db_.OpenRecordset(
        "SELECT mth, PESEL, basic, ee_id, nazwisko, imie, podst_zus, podst_zus_inna, podst_emeryt "
        "FROM payroll "
        "WHERE mth" +
            in + Person(values),
        dao::dbOpenSnapshot, dao::dbForwardOnly, values);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      LimitItem r;
      ReadFieldAsLong(rs, "ee_id", &r.employeeId);
      // The statement narrows to a person only when the set holds exactly one; with several, the
      // rows of others are dropped here.
      if (!Wanted(r.employeeId)) continue;
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      r.listMonth = static_cast<std::uint16_t>(mth);
      const YearList& list = lists.at(r.listMonth);
      std::uint8_t basic = 0;
      ReadFieldBool(rs, "basic", &basic);
      r.additional = basic == 0;
      r.key = ReadFieldText(rs, "PESEL", 11);
      r.surname = ReadFieldText(rs, "nazwisko", 30);
      r.firstName = ReadFieldText(rs, "imie", 15);
      // The ZUS month, not the list's: LimitFaultsOfMonth picks the items to test by it.
      r.month = list.zusMonth;
      GetAmountField(rs, "podst_zus", r.base);
      GetAmountField(rs, "podst_zus_inna", r.otherPayers);
      GetAmountField(rs, "podst_emeryt", r.pensionBase);
      // Built from the key and the additional flag, so it comes after both are read.
      r.place = RowPlace(list.moment, r.listMonth, r.additional, r.key);
      // The move is only a cast here; the item is emptied inside push_back, after LimitPersonOf
      // has made the key from it.
      out_[LimitPersonOf(r)].push_back(std::move(r));
    }
  }

  // Both days count. A bill belongs to the month of its date, whatever the month of its contract.
  void Bills(PackedDate from, PackedDate to) {
    std::vector<dao::Variant> values = {DateKey(from), DateKey(to)};
    dao::CdbRecordset rs = db_.OpenRecordset(
        "SELECT rowid AS rid, ee_id, nazwisko, imie, bill_date, doc_mth, doc_day, number, "
        "bill_amt, podst_emeryt "
        "FROM contract WHERE bill_date >= ? AND bill_date <= ?" +
            kBearsPension + Person(values),
        dao::dbOpenSnapshot, dao::dbForwardOnly, values);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      LimitItem b;
      b.bill = true;
      ReadFieldAsLong(rs, "ee_id", &b.employeeId);
      if (!Wanted(b.employeeId)) continue;
      ReadLimitBill(rs, b);
      b.month = MonthOfPacked(b.billDate);
      GetAmountField(rs, "bill_amt", b.base);
      GetAmountField(rs, "podst_emeryt", b.pensionBase);
      // Needs the date and rowid that ReadLimitBill has just filled.
      b.place = BillPlace(b.billDate, b.rowid);
      out_[LimitPersonOf(b)].push_back(std::move(b));
    }
  }

  // What the rows of the lists given and the bills dated before `before`
  // took of the limit, a sum per person, as an item before all others.
  void Sums(const std::vector<int>& months, PackedDate yearStart, PackedDate before) {
    // Grouped by PESEL as well, since it alone tells apart people without an employee number. An
    // employee whose rows carry two PESELs gets two sums under the same "#" key, and the running
    // total adds them both.
    if (!months.empty()) {
      std::vector<dao::Variant> values;
      const std::string in = MonthsIn(months, values);
      dao::CdbRecordset rs = db_.OpenRecordset(
          "SELECT ee_id, PESEL, SUM(podst_zus) AS zus, SUM(podst_zus_inna) AS inna FROM payroll "
          "WHERE mth" +
              in + Person(values) + " GROUP BY ee_id, PESEL",
          dao::dbOpenSnapshot, dao::dbForwardOnly, values);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        LimitItem r;
        r.employeeId = LongFromVariant(rs.FieldValue("ee_id"));
        if (!Wanted(r.employeeId)) continue;
        TextFromVariant(rs.FieldValue("PESEL"), r.key);
        // No real month is -1, so LimitFaultsOfMonth adds the sum to what was taken before but
        // never tests it as an item.
        r.month = -1;
        r.base = AmountFromVariant(rs.FieldValue("zus"));
        r.otherPayers = AmountFromVariant(rs.FieldValue("inna"));
        out_[LimitPersonOf(r)].push_back(std::move(r));
      }
    }
    // Nothing of the year precedes its first day, as when January is loaded or the bound falls in
    // the year before.
    if (!(yearStart < before)) return;
    // The end is left out: LoadLimitMonth reads the bills from that same day on as items, so none
    // is counted twice or lost between the two.
    std::vector<dao::Variant> values = {DateKey(yearStart), DateKey(before)};
    dao::CdbRecordset rs = db_.OpenRecordset(
        "SELECT ee_id, SUM(podst_emeryt) AS base FROM contract WHERE bill_date >= ? AND bill_date "
        "< ?" +
            kBearsPension + Person(values) + " GROUP BY ee_id",
        dao::dbOpenSnapshot, dao::dbForwardOnly, values);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      LimitItem b;
      b.bill = true;
      b.employeeId = LongFromVariant(rs.FieldValue("ee_id"));
      if (!Wanted(b.employeeId)) continue;
      b.month = -1;
      // Bills are summed by the pension base they took, while the rows above are summed by their
      // base and that of other payers; LimitCandidates measures the two sources the same way.
      b.pensionBase = AmountFromVariant(rs.FieldValue("base"));
      out_[LimitPersonOf(b)].push_back(std::move(b));
    }
  }

  // The names as the employee record has them now (a bill stores the ones it
  // was saved with, if any).
  void Names() {
    if (out_.empty()) return;
    // One employee is sought by id; otherwise the whole table is walked once and people without
    // items are passed over.
    const bool one = employees_ != nullptr && employees_->size() == 1;
    std::vector<dao::Variant> values;
    if (one) values.emplace_back(*employees_->begin());
    dao::CdbRecordset ee = db_.OpenRecordset(one ? "SELECT id, nazwisko, imie1 FROM ee WHERE id = ?"
                                                 : "SELECT id, nazwisko, imie1 FROM ee",
                                             dao::dbOpenSnapshot, dao::dbForwardOnly, values);
    for (; !ee.GetEOF(); ee.MoveNext()) {
      // Items under a "P" key match no employee and keep the names they were read with.
      const auto items = out_.find("#" + std::to_string(LongFromVariant(ee.FieldValue("id"))));
      if (items == out_.end()) continue;
      const std::string surname = ReadFieldText(ee, "nazwisko", 30),
                        firstName = ReadFieldText(ee, "imie1", 15);
      for (LimitItem& item : items->second) {
        item.surname = surname;
        item.firstName = firstName;
      }
    }
  }

  void Sort() {
    // Stable, so items at the same place stay as they were read: sums first, then rows, then
    // bills.
    for (auto& [person, items] : out_) std::stable_sort(items.begin(), items.end(), Earlier);
  }

 private:
  bool Wanted(std::int32_t id) const { return employees_ == nullptr || employees_->count(id) != 0; }
  // One person's items are sought by the statement itself.
  std::string Person(std::vector<dao::Variant>& values) const {
    // Adds its value at the end, so its placeholder must be the last of the statement.
    if (employees_ == nullptr || employees_->size() != 1) return {};
    values.emplace_back(*employees_->begin());
    return " AND ee_id = ?";
  }

  dao::CdbDatabase& db_;
  const std::set<std::int32_t>* employees_;
  LimitYear& out_;
};

}  // namespace

// False only when the list table cannot be loaded, and out is then empty. Lists belong to the year
// by their ZUS month, bills by their date.
bool LoadLimitYear(dao::CdbDatabase& db, PayRefTable& refs, int year,
                   const std::set<std::int32_t>* employees, LimitYear& out) {
  out.clear();
  if (!refs.IsLoaded() && !refs.Load()) return false;
  const std::map<int, YearList> lists = ListsOfYear(refs, year);
  std::vector<int> months;
  for (const auto& [m, l] : lists) months.push_back(m);
  ItemReader read(db, employees, out);
  read.Rows(lists, months);
  read.Bills(MakePackedDate(year, 1, 1), MakePackedDate(year, 12, 31));
  // Only fills in items already read, so it must follow Rows and Bills.
  read.Names();
  read.Sort();
  return true;
}

// Finds the employees whose claims from 1 January to the end of the month exceed the limit. With a
// limit of 1000, rows of 700 and bills of 400 make 1100 and the employee is in; exactly 1000 is
// not enough.
bool LimitCandidates(dao::CdbDatabase& db, PayRefTable& refs, int month, CAmount limit,
                     std::set<std::int32_t>& out, bool* anyBill) {
  out.clear();
  if (!refs.IsLoaded() && !refs.Load()) return false;
  const int year = month / 12;
  const PackedDate first = MakePackedDate(year, 1, 1), last = LastDayOfMonthIndex(month);
  std::vector<int> months;
  for (const auto& [m, l] : ListsOfYear(refs, year))
    if (!(last < l.moment)) months.push_back(m);
  // A source without items is left out of the statement: the union of both
  // costs several times the preparing of a plain grouping of one table.
  const bool bills = AnyBillDated(db, first, last);
  if (anyBill) *anyBill = bills;
  // With neither lists nor bills there is no claim, so nobody can be over the limit.
  if (months.empty() && !bills) return true;
  std::vector<dao::Variant> values;
  const std::string in = months.empty() ? std::string() : MonthsIn(months, values);
  constexpr const char* kRowClaim = "podst_zus + podst_zus_inna";
  if (bills) {
    values.push_back(DateKey(first));
    values.push_back(DateKey(last));
  }
  // Bound last because every form of the statement below ends with the limit; the months come
  // first and the two bill dates between them.
  values.push_back(dao::Variant::Currency(limit.GetRaw()));
  const std::string billsWhere =
      "FROM contract WHERE bill_date >= ? AND bill_date <= ?" + kBearsPension;
  // The union must keep duplicates (UNION ALL): two equal claims of one employee both count
  // towards the sum.
  std::string sql;
  if (!bills)
    sql = "SELECT ee_id FROM payroll WHERE mth" + in + " GROUP BY ee_id HAVING SUM(" + kRowClaim +
          ") > ?";
  else if (months.empty())
    sql = "SELECT ee_id " + billsWhere + " GROUP BY ee_id HAVING SUM(podst_emeryt) > ?";
  else
    sql = "SELECT ee_id FROM (SELECT ee_id, " + std::string(kRowClaim) +
          " AS claim FROM payroll WHERE mth" + in +
          " UNION ALL SELECT ee_id, podst_emeryt AS claim " + billsWhere +
          ") GROUP BY ee_id HAVING SUM(claim) > ?";
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly, values);
  for (; !rs.GetEOF(); rs.MoveNext()) out.insert(LongAt(rs, 0));
  return true;
}

// Gives the month's items ready for LimitFaultsOfMonth, with earlier ones as sums. Names are those
// stored in the rows and bills; NameLimitItems brings them up to date for the faults alone.
bool LoadLimitMonth(dao::CdbDatabase& db, PayRefTable& refs, int month,
                    const std::set<std::int32_t>* employees, LimitYear& out) {
  out.clear();
  if (!refs.IsLoaded() && !refs.Load()) return false;
  const int year = month / 12;
  const std::map<int, YearList> lists = ListsOfYear(refs, year);
  // The month's first item: its bills from its first day, the rows of its
  // lists at their moment.
  const PackedDate first = MakePackedDate(year, month % 12 + 1, 1),
                   last = LastDayOfMonthIndex(month);
  // The horizon splits sums from items. It starts at the month's first day and moves back to the
  // earliest list of that ZUS month: if one stands at 28 February and the month is March,
  // everything from 28 February on is read item by item, because its order against that list
  // matters.
  LimitPlace horizon = BillPlace(first, 0);
  for (const auto& [m, l] : lists)
    if (l.zusMonth == month) horizon = std::min(horizon, ListPlace(l.moment, m));
  std::vector<int> before, within;
  for (const auto& [m, l] : lists) {
    // Lists before the horizon go into the sums, later ones up to the month's last day are read as
    // rows, and those after it are left out, as they cannot affect this month. The rows read may
    // include other ZUS months; these count towards the total without being tested.
    if (ListPlace(l.moment, m) < horizon)
      before.push_back(m);
    else if (!(last < l.moment))
      within.push_back(m);
  }
  ItemReader read(db, employees, out);
  read.Sums(before, MakePackedDate(year, 1, 1), horizon.day);
  read.Rows(lists, within);
  // The horizon can fall in the year before, whose bills belong to another limit, hence the bound
  // at 1 January.
  read.Bills(std::max(horizon.day, MakePackedDate(year, 1, 1)), last);
  read.Sort();
  return true;
}

void NameLimitItems(dao::CdbDatabase& db, std::vector<LimitFault>& faults) {
  // Works on copies, so that Names, which fills a LimitYear, can serve a list of faults.
  LimitYear named;
  std::set<std::int32_t> ids;
  for (const LimitFault& f : faults) {
    if (f.item.employeeId == 0) continue;
    ids.insert(f.item.employeeId);
    named["#" + std::to_string(f.item.employeeId)].push_back(f.item);
  }
  if (ids.empty()) return;
  // With several employees no set is passed; the copies already hold just the people wanted, and
  // Names skips everyone else.
  ItemReader read(db, ids.size() == 1 ? &ids : nullptr, named);
  read.Names();
  for (LimitFault& f : faults) {
    const auto items = named.find("#" + std::to_string(f.item.employeeId));
    if (items == named.end() || items->second.empty()) continue;
    // All faults of a person take the name of the first copy. If the employee record is not found,
    // that is the name stored in the person's first fault.
    f.item.surname = items->second.front().surname;
    f.item.firstName = items->second.front().firstName;
  }
}

// The answer is in any; the return value tells only whether the list table could be loaded. With
// bills false, only payroll rows are looked for.
bool LimitItemsAfter(dao::CdbDatabase& db, PayRefTable& refs, int year, const LimitPlace& place,
                     bool& any, bool bills) {
  any = false;
  if (!refs.IsLoaded() && !refs.Load()) return false;
  std::vector<int> months;
  for (bool more = refs.Begin(year * 12, year * 12 + 11, PayRefTable::kByZus, 0); more;
       more = refs.Next())
    if (refs.zusMonth / 12 == year &&
        place < ListPlace(PayrollMoment(refs.payoutDate, refs.zusMonth), refs.listMonth))
      months.push_back(refs.listMonth);
  // The rows of all those lists by one statement.
  if (!months.empty()) {
    std::vector<dao::Variant> values;
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT COUNT(*) AS n FROM payroll WHERE mth" + MonthsIn(months, values),
                         dao::dbOpenSnapshot, 0, values);
    // A count without grouping gives exactly one row, so there is no test for the end of the
    // recordset.
    any = LongFromVariant(rs.FieldValue("n")) != 0;
  }
  if (any) return true;
  // A bill of the day stands after the rows of the day.
  const PackedDate from = std::max(place.day, MakePackedDate(year, 1, 1));
  const PackedDate to = MakePackedDate(year, 12, 31);
  // Without a bill in the days the count's statement is not prepared.
  if (!bills || !AnyBillDated(db, from, to)) return true;
  dao::CdbRecordset count = db.OpenRecordset(
      "SELECT COUNT(*) AS n FROM contract WHERE bill_date >= ? AND bill_date <= ?" + kBearsPension,
      dao::dbOpenSnapshot, 0, {DateKey(from), DateKey(to)});
  any = LongFromVariant(count.FieldValue("n")) != 0;
  return true;
}

// The items of each person must be in order of place, since each is tested against what those
// before it claimed.
std::vector<LimitFault> LimitFaultsOfMonth(const LimitYear& year, int month, CAmount limit) {
  std::vector<LimitFault> faults;
  for (const auto& [person, items] : year) {
    CAmount before;
    for (const LimitItem& item : items) {
      if (item.month == month) {
        // With a limit of 1000 and 900 claimed before, an item allowed 100 but holding a pension
        // base of 300 is a fault. One that took less than allowed is not reported.
        const CAmount allowed = item.Allowed(limit, before);
        if (allowed < item.pensionBase) faults.push_back({item, allowed});
      }
      // Adds what the item claimed, not what it was allowed, and does so for items of other months
      // too, so a later item is measured against the figures as stored.
      before += item.Claim();
    }
  }
  return faults;
}

// An empty list still gives the heading and the closing advice, so callers must check for faults
// first.
std::string LimitFaultMessage(const std::vector<LimitFault>& faults, CAmount limit) {
  std::string text =
      "Nie można sporządzić rozliczenia: podstawa wymiaru składek emerytalnej i rentowych "
      "przekracza u tych "
      "osób roczne ograniczenie (" +
      Money(limit) +
      " zł, art. 19 ust. 1 ustawy o systemie ubezpieczeń społecznych), bo pozycje wprowadzono lub "
      "zmieniono "
      "w innej kolejności niż wypłaty:";
  for (const LimitFault& f : faults)
    text += "\n" + f.item.Name() + ": podstawa " + Money(f.item.pensionBase) +
            " zł, dopuszczalna " + Money(f.allowed) + " zł";
  text +=
      "\nPrzelicz te pozycje (lista płac: \"Przelicz listę\"; rachunek: \"Rekalkuluj\" i zapisz) i "
      "sporządź "
      "rozliczenie ponownie.";
  return text;
}
