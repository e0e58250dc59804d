/*
 * Works out a month's PIT-4 from the payroll and the bills, reads and writes the stored row in
 * table pit4, and names the months whose stored row no longer agrees with those sources.
 * ComputePit4Month goes from the payer to the computed figures and then to the stored row, and
 * takes over the computed figures only when there is no such row. StalePit4Months repeats the last
 * two steps month by month in the opposite order and turns differences into lines, which
 * TellStalePit4Months gathers into one message. Database exceptions are caught in the functions
 * that callers see, which show them and return false.
 */
#include "employertax/pit4/pit4store.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "payroll/contracts/contract.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace dao = platform::dao;

namespace {

// Indexed in step with Pit4Form::pos by both Stored and SavePit4, so the order has to be that of
// Pit4Pos: "pfron" holds position 49 and "bonus" position 52. Swapping two names would exchange
// the amounts of stored rows without any error.
constexpr const char* kAmountFields[] = {"p44", "p45", "p46", "p47", "p48", "pfron", "p50", "bonus"};

// The persons of a group, each once: rows with a PESEL by their PESEL, rows
// of persons without one ("*" and the employee ID) by the ID unless the same
// employee also came with a PESEL.
class PersonSet {
 public:
  // The employee ID is kept beside the PESEL so that Count can recognise the same employee in rows
  // written without one.
  void Add(const PayrollEntry& r) {
    if (!r.PESEL.empty() && r.PESEL[0] == '*')
      ids_.insert(r.PESEL.substr(1));
    else
      byPesel_[r.PESEL] = std::to_string(r.ee_id);
  }
  // Counts the PESELs, then adds the bare IDs that no PESEL row brought. A row "*17" and a row of
  // employee 17 with a PESEL give one person, while "*17" and "*18" alone give two. It has to wait
  // until all rows are added, as the PESEL row may come after the bare one.
  std::uint16_t Count() const {
    std::set<std::string> known;
    for (const auto& [pesel, id] : byPesel_) known.insert(id);
    std::size_t n = byPesel_.size();
    for (const std::string& id : ids_)
      if (!known.count(id)) ++n;
    return static_cast<std::uint16_t>(n);
  }

 private:
  std::map<std::string, std::string> byPesel_;
  std::set<std::string> ids_;
};

bool IsApprenticeTitle(const std::string& title) {
  return title.rfind("0120", 0) == 0 || title.rfind("0121", 0) == 0 || title.rfind("0122", 0) == 0;
}

// False when the payout dates could not be read (told).
bool Payroll(std::int32_t firmId, int month, bool countApprentices, Pit4Computed& c) {
  PayRefTable refs(firmId);
  if (!refs.Load()) return false;
  const bool countZero = GetProgramSettings().pit4CountZero != 0;
  PersonSet persons1, persons8;
  DbRef db;
  OpenFirmDatabase(db, firmId);
  // The walk is by payout month, while listMonth is the month the list was made for. The rows are
  // therefore selected by listMonth, which may differ from the month asked for.
  for (bool more = refs.Begin(month, month, PayRefTable::kByPayout, 0); more; more = refs.Next()) {
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT * FROM payroll WHERE mth = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(static_cast<std::int16_t>(refs.listMonth))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      PayrollEntry r;
      r.Read(rs);
      // These three are summed before the filters below, so tax-free rows and rows without income
      // still count in positions 46 to 48.
      c.p46 += r.podwyz_zal;
      c.p47 += r.obniz_zal;
      c.p48 += r.zwrot;
      if (r.tax_free || r.income.IsZero()) continue;
      // Rows whose advance is zero or negative are left out of the payments, the advances and the
      // head count alike, unless the program setting asks for them.
      if (!(CAmount() < r.zal) && !countZero) continue;
      // Matters only when the setting above lets zero advances through; an apprentice with an
      // advance is counted whatever the flag says.
      if (!countApprentices && r.zal.IsZero() && IsApprenticeTitle(r.tytul_ub)) continue;
      Pit4Group& g = r.other_src ? c.group8 : c.group1;
      g.payments += r.income;
      g.advances += r.zal;
      (r.other_src ? persons8 : persons1).Add(r);
    }
  }
  c.group1.count = persons1.Count();
  c.group8.count = persons8.Count();
  // Rounded once, after all rows are summed, so that roundings of single rows do not pile up. The
  // payments are not rounded here.
  c.group1.advances.Round(0);
  c.group8.advances.Round(0);
  return true;
}

void Bills(std::int32_t firmId, int year, int month, Pit4Computed& c) {
  // The range is inclusive and runs from the first to the last day of the month. Flat-rate bills
  // are passed over, so their advance does not enter position 50.
  ForEachComputedBill(firmId, 0, MakePackedDate(year, month, 1), LastDayOfMonthIndex(year * 12 + month - 1),
                      [&](const ContractRec& b, const ContractCalc& calc) {
                        if (!b.IsFlatRate()) c.p50 += calc.advance;
                      });
  c.p50.Round(0);
}

void Payer(const FirmRecord& firm, Pit4Form& f) {
  const FirmTaxpayer t = LoadFirmTaxpayer(firm);
  Pit4Payer& p = f.payer;
  p.person = t.subject.natural;
  p.nip = t.subject.nip;
  p.pesel = t.subject.pesel;
  p.firstName = t.subject.firstName;
  p.surname = t.subject.surname;
  p.birth = t.subject.birth;
  p.fullName = firm.fullName;
  p.nameLine = p.person ? NaturalIdentityLine(t.subject, true) : firm.fullName;
  const XmlAddress& a = t.address;
  p.address = {t.countryName, a.voivodeship, a.county, a.commune, a.street, a.house, a.flat,
               a.locality, a.postalCode, a.postOffice.value_or(std::string())};
  OwnerRecord owner;
  // The owner's tax office is used only for a person whose owner record loads; otherwise the
  // firm's stands in, so a failed load does not stop the form.
  p.taxOffice = p.person && owner.Load(t.ownerId) ? owner.TaxOffice() : firm.TaxOffice();
}

// The stored row of the month, and the signer of the newest row up to it.
void Stored(Pit4Form& f) {
  DbRef db;
  OpenFirmDatabase(db, f.firmId);
  // One query serves two purposes: the newest row up to the month gives the signer, and it is also
  // the month's own row when its month matches. For May with April as the newest row, the names
  // come from April and the function returns at the month check, leaving isNew and the figures as
  // they were.
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      "SELECT * FROM pit4 WHERE mth <= ? ORDER BY mth DESC LIMIT 1", dao::dbOpenSnapshot, dao::dbForwardOnly,
      {dao::Variant(static_cast<std::int16_t>(f.MonthIndex()))});
  if (rs.GetEOF()) return;
  ReadFieldString(rs, "first_name", &f.firstName);
  ReadFieldString(rs, "last_name", &f.lastName);
  std::int16_t mth = 0;
  ReadFieldShort(rs, "mth", &mth);
  if (mth != f.MonthIndex()) return;
  f.isNew = false;
  for (int g = 1; g <= kPit4Groups; ++g) {
    const std::string n = std::to_string(g);
    std::uint16_t count = 0;
    ReadFieldUShort(rs, "cnt" + n, &count);
    f.Group(g).count = count;
    GetAmountField(rs, "pay" + n, f.Group(g).payments);
    GetAmountField(rs, "adv" + n, f.Group(g).advances);
  }
  for (std::size_t i = 0; i < f.pos.size(); ++i) GetAmountField(rs, kAmountFields[i], f.pos[i]);
  std::string text;
  ReadFieldString(rs, "explanation", &text);
  f.explanation = SplitPit4Explanation(text);
}

}  // namespace

// The sums are built in a local value and copied at the end, so after a failure out still holds
// what it held before.
bool ComputePit4Figures(std::int32_t firmId, int year, int month, bool countApprentices, Pit4Computed& out) {
  Pit4Computed c;
  try {
    if (!Payroll(firmId, year * 12 + month - 1, countApprentices, c)) return false;
    Bills(firmId, year, month, c);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  out = c;
  return true;
}

bool ComputePit4Month(Pit4Form& f) {
  FirmRecord firm;
  if (!firm.Load(f.firmId)) return false;
  f.countApprentices = firm.HasFlag(firmflag::kApprenticesOnPit4);
  Payer(firm, f);
  if (!ComputePit4Figures(f.firmId, f.year, f.month, f.countApprentices, f.computed)) return false;
  try {
    Stored(f);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Stored only ever clears isNew, so the caller has to pass a form where it is still true;
  // otherwise a month without a row would not get the computed figures.
  if (f.isNew) f.TakeComputed();
  return true;
}

bool SavePit4(const Pit4Form& f) {
  try {
    DbRef db;
    OpenFirmDatabase(db, f.firmId);
    DocTransaction transaction;
    // Taken before the Seek, because the choice between adding and editing rests on whether the
    // row exists at that moment.
    db.GetDatabase()->LockForWriting();
    dao::CdbRecordset rs = OpenFirmTable(db, f.firmId, "pit4", "PrimaryKey", 0);
    const auto mth = static_cast<std::int16_t>(f.MonthIndex());
    rs.Seek("=", {dao::Variant(mth)});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      SetFieldInt16(rs, "mth", mth);
    } else {
      rs.Edit();
    }
    for (int g = 1; g <= kPit4Groups; ++g) {
      const std::string n = std::to_string(g);
      SetFieldInt16(rs, "cnt" + n, static_cast<std::int16_t>(f.Group(g).count));
      WriteFieldAmount(rs, "pay" + n, &f.Group(g).payments);
      WriteFieldAmount(rs, "adv" + n, &f.Group(g).advances);
    }
    for (std::size_t i = 0; i < f.pos.size(); ++i) WriteFieldAmount(rs, kAmountFields[i], &f.pos[i]);
    // Empty texts are stored as nulls: the text columns take no empty string.
    for (const auto& [field, text] : {std::pair<const char*, std::string>{"explanation", JoinPit4Explanation(f.explanation, "\n")},
                                      {"first_name", f.firstName},
                                      {"last_name", f.lastName}})
      rs.SetField(field, TextToVariantOrNull(text));
    rs.Update();
    rs.Close();
    // Reached only when all the fields were written; an exception on the way skips it and ends in
    // the handler.
    transaction.Commit();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

namespace {

// The cases have to pair the same two values as Pit4Differs, or the message would quote figures
// other than those found to differ.
std::string Pit4Value(const Pit4Form& f, Pit4Computable which, bool computed) {
  const Pit4Computed& c = f.computed;
  const auto amount = [](const CAmount& a) { return a.FormatEx(true, 2, true, false, true); };
  switch (which) {
    case Pit4Computable::kCount1: return std::to_string(computed ? c.group1.count : f.Group(1).count);
    case Pit4Computable::kPay1: return amount(computed ? c.group1.payments : f.Group(1).payments);
    case Pit4Computable::kAdv1: return amount(computed ? c.group1.advances : f.Group(1).advances);
    case Pit4Computable::kCount8: return std::to_string(computed ? c.group8.count : f.Group(8).count);
    case Pit4Computable::kPay8: return amount(computed ? c.group8.payments : f.Group(8).payments);
    case Pit4Computable::kAdv8: return amount(computed ? c.group8.advances : f.Group(8).advances);
    case Pit4Computable::k46: return amount(computed ? c.p46 : f.At(Pit4Pos::k46));
    case Pit4Computable::k47: return amount(computed ? c.p47 : f.At(Pit4Pos::k47));
    case Pit4Computable::k48: return amount(computed ? c.p48 : f.At(Pit4Pos::k48));
    case Pit4Computable::k50: return amount(computed ? c.p50 : f.At(Pit4Pos::k50));
  }
  return {};
}

const char* Pit4ValueName(Pit4Computable which) {
  switch (which) {
    case Pit4Computable::kCount1: return "liczba podatników (wynagrodzenia)";
    case Pit4Computable::kPay1: return "należności (wynagrodzenia)";
    case Pit4Computable::kAdv1: return "zaliczki (wynagrodzenia)";
    case Pit4Computable::kCount8: return "liczba podatników (inne źródła)";
    case Pit4Computable::kPay8: return "należności (inne źródła)";
    case Pit4Computable::kAdv8: return "zaliczki (inne źródła)";
    case Pit4Computable::k46: return "poz. 46";
    case Pit4Computable::k47: return "poz. 47";
    case Pit4Computable::k48: return "poz. 48";
    case Pit4Computable::k50: return "poz. 50";
  }
  return "";
}

// The first month (a MonthIndex) of the year the firm's payroll lists or
// dated bills keep: the payout month of a list paid in it (the advances are
// the month's of payment, PIT act art. 42 ust. 2 pkt 1 with art. 32 ust. 1:
// a December list paid in January withholds nothing in its own year), the
// month of a list of the year paid in the year (its payout moved out of its
// month leaves that month's PIT-4 of the lists to compare), the month of a
// bill of the year (-1: none). A PIT-4 before it was kept without them.
int FirstListOrBillMonth(std::int32_t firmId, int year) {
  const int jan = year * 12, dec = jan + 11;
  int first = -1;
  // Keeps the earliest month offered and ignores those outside the year, so callers need not check
  // the range. For 2022 the range is 24264 to 24275.
  const auto take = [&](int month) {
    if (month >= jan && month <= dec && (first < 0 || month < first)) first = month;
  };
  DbRef db;
  OpenFirmDatabase(db, firmId);
  PayRefTable refs(firmId);
  refs.LoadFrom(*db.GetDatabase());
  // A list is paid in its month or up to 11 months after it.
  dao::CdbRecordset lists = db.GetDatabase()->OpenRecordset(
      "SELECT DISTINCT mth FROM payroll WHERE mth >= ? AND mth <= ? ORDER BY mth", dao::dbOpenSnapshot,
      dao::dbForwardOnly,
      {dao::Variant(static_cast<std::int16_t>(jan - 11)), dao::Variant(static_cast<std::int16_t>(dec))});
  for (; !lists.GetEOF(); lists.MoveNext()) {
    const int list = static_cast<int>(LongFromVariant(lists.FieldValue("mth")));
    bool found = false;
    // A list without a recorded payout date counts in its own month.
    if (!refs.PayoutDateOf(list / 12, list % 12 + 1, &found)) {
      take(list);
      continue;
    }
    const int paid = MonthOfPacked(refs.payoutDate);
    take(paid);
    // A March list paid in April offers both months, and March wins. A December list paid in
    // January offers December too, but take drops it as it lies in the year before.
    if (paid / 12 == year) take(list);
  }
  dao::CdbRecordset bills = db.GetDatabase()->OpenRecordset(
      "SELECT bill_date FROM contract WHERE bill_date >= ? AND bill_date <= ? ORDER BY bill_date LIMIT 1",
      dao::dbOpenSnapshot, dao::dbForwardOnly,
      {DateKey(MakePackedDate(year, 1, 1)), DateKey(MakePackedDate(year, 12, 31))});
  if (!bills.GetEOF()) take(MonthOfPacked(ReadPackedDate(bills, "bill_date")));
  return first;
}

}  // namespace

std::string Pit4DifferenceLine(const Pit4Form& f) {
  std::string line;
  for (int i = 0; i <= static_cast<int>(Pit4Computable::k50); ++i) {
    const auto which = static_cast<Pit4Computable>(i);
    if (!Pit4Differs(f, which)) continue;
    line += (line.empty() ? "" : "; ") + std::string(Pit4ValueName(which)) + " w PIT-4 " +
            Pit4Value(f, which, false) + ", wg list płac i rachunków " + Pit4Value(f, which, true);
  }
  if (line.empty()) return line;
  return FormatMonthYear(f.year, f.month) + (f.isNew ? " (PIT-4 nie zapisano)" : "") + ": " + line;
}

bool StalePit4Months(std::int32_t firmId, int year, const std::vector<int>& months, bool missingToo,
                     std::vector<std::string>& lines) {
  lines.clear();
  try {
    const int first = FirstListOrBillMonth(firmId, year);
    // Neither lists nor bills in the year means there is nothing to compare with, which is success
    // with no lines.
    if (first < 0) return true;
    FirmRecord firm;
    if (!firm.Load(firmId)) return false;
    const bool countApprentices = firm.HasFlag(firmflag::kApprenticesOnPit4);
    for (int month = 1; month <= 12; ++month) {
      if (!months.empty() && std::find(months.begin(), months.end(), month) == months.end()) continue;
      if (year * 12 + month - 1 < first) continue;
      Pit4Form f;
      f.firmId = firmId;
      f.year = year;
      f.month = month;
      Stored(f);
      // Checked before the computing, so months without a row cost no payroll reading unless they
      // are asked for. When they are, the form's figures are still zero, and only computed values
      // other than zero give a line.
      if (f.isNew && !missingToo) continue;
      if (!ComputePit4Figures(firmId, year, month, countApprentices, f.computed)) return false;
      if (const std::string line = Pit4DifferenceLine(f); !line.empty()) lines.push_back(line);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void TellStalePit4Months(std::int32_t firmId, const std::vector<int>& taxMonths) {
  std::vector<int> seen;
  std::string text;
  for (const int taxMonth : taxMonths) {
    if (std::find(seen.begin(), seen.end(), taxMonth) != seen.end()) continue;
    seen.push_back(taxMonth);
    std::vector<std::string> lines;
    // The failure has already been shown, so the function ends without a message, dropping lines
    // gathered for earlier months. A tax month splits into year and month as 24269 into 2022 and
    // 6; false keeps months without a stored row out.
    if (!StalePit4Months(firmId, taxMonth / 12, {taxMonth % 12 + 1}, false, lines)) return;
    for (const std::string& line : lines) text += "\n" + line;
  }
  if (text.empty()) return;
  MsgBox("Zapisana zmiana zmieniła to, co dają listy płac wypłacone w tych miesiącach, a zapisane za nie "
         "deklaracje PIT-4 tego nie zawierają:" +
             text +
             "\nOtwórz PIT-4 tych miesięcy, zaktualizuj je („Aktualizuj”) i zapisz: PIT-4R bierze zapisane "
             "deklaracje PIT-4.",
         MB_OK | MB_ICONEXCLAMATION);
}
