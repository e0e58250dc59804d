#include "payroll/records/parms.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

// One column of parms: its place in the record (one of the three members),
// its group and whether a computation needs it.
struct ParmsColumn {
  ParmsFieldInfo info;
  CAmount ParmsRec::*amount = nullptr;
  CRatio ParmsRec::*rate = nullptr;
  std::uint8_t ParmsRec::*byte = nullptr;
  bool flag = false;  // a Yes/No column (byte holds 0 or 1)
};

constexpr ParmsGroup kTax = ParmsGroup::kTax;
constexpr ParmsGroup kIns = ParmsGroup::kInsurance;

ParmsColumn ParmsAmount(const char* c, const char* label, ParmsGroup g, bool needed, CAmount ParmsRec::*m) {
  return {{c, label, g, needed}, m, nullptr, nullptr, false};
}
ParmsColumn ParmsRate(const char* c, const char* label, ParmsGroup g, bool needed, CRatio ParmsRec::*m) {
  return {{c, label, g, needed}, nullptr, m, nullptr, false};
}
ParmsColumn ParmsByte(const char* c, const char* label, ParmsGroup g, std::uint8_t ParmsRec::*m, bool flag) {
  return {{c, label, g, false}, nullptr, nullptr, m, flag};
}

// The columns in the table's order.
const std::vector<ParmsColumn>& Columns() {
  static const std::vector<ParmsColumn> columns = {
      ParmsAmount("koszt_prac", "Miesięczne koszty pracownika", kTax, true, &ParmsRec::koszt_prac),
      ParmsAmount("koszt_prac2", "Podwyższone koszty pracownika", kTax, true, &ParmsRec::koszt_prac2),
      ParmsAmount("kwota_wolna", "Miesięczna kwota wolna odliczana od zaliczki", kTax, true,
             &ParmsRec::kwota_wolna),
      ParmsRate("rt_koszt_umow", "Koszty uzyskania przychodów od umów", kTax, true, &ParmsRec::rt_koszt_umow),
      ParmsRate("rt_koszt_autor", "Autorskie koszty uzyskania przychodów", kTax, true,
           &ParmsRec::rt_koszt_autor),
      ParmsRate("rt_platnik", "Wynagrodzenie płatnika", kTax, false, &ParmsRec::rt_platnik),
      ParmsRate("rt_ee_emeryt", "Stopa składki emerytalnej pracownika", kIns, true, &ParmsRec::rt_ee_emeryt),
      ParmsRate("rt_er_emeryt", "Stopa składki emerytalnej pracodawcy", kIns, true, &ParmsRec::rt_er_emeryt),
      ParmsRate("rt_ee_rent", "Stopa składki rentowej pracownika", kIns, true, &ParmsRec::rt_ee_rent),
      ParmsRate("rt_er_rent", "Stopa składki rentowej pracodawcy", kIns, true, &ParmsRec::rt_er_rent),
      ParmsRate("rt_chorob", "Stopa składki chorobowej", kIns, true, &ParmsRec::rt_chorob),
      ParmsRate("rt_wypad", "Stopa składki wypadkowej", kIns, true, &ParmsRec::rt_wypad),
      ParmsRate("rt_zdrow", "Stopa składki na ubezpieczenie zdrowotne", kIns, true, &ParmsRec::rt_zdrow),
      ParmsRate("rt_zdrow_odl", "Stopa składki zdrowotnej odliczanej od podatku", kTax, false,
           &ParmsRec::rt_zdrow_odl),
      ParmsRate("rt_fp", "Stopa składki na FP", kIns, true, &ParmsRec::rt_fp),
      ParmsRate("rt_fgsp", "Stopa składki na FGŚP", kIns, true, &ParmsRec::rt_fgsp),
      ParmsByte("obniz_zdrow", "Obniżenie składki na ubezpieczenie zdrowotne", kIns, &ParmsRec::obniz_zdrow,
           true),
      ParmsAmount("max_podst_emeryt", "Max. roczna podstawa emerytalnego i rentowego", kIns, true,
             &ParmsRec::max_podst_emeryt),
      ParmsAmount("min_podst", "Minimalna podstawa dla prowadzących działalność", kIns, false,
             &ParmsRec::min_podst),
      ParmsAmount("min_podst_zdrow", "Minimalna podstawa ubezpieczenia zdrowotnego", kIns, false,
             &ParmsRec::min_podst_zdrow),
      ParmsAmount("zasil_rodzin1", "Zasiłek rodzinny na dziecko do 5 lat", kIns, false, &ParmsRec::zasil_rodzin1),
      ParmsAmount("zasil_rodzin2", "Zasiłek rodzinny na dziecko od 5 do 18 lat", kIns, false,
             &ParmsRec::zasil_rodzin2),
      ParmsAmount("zasil_rodzin3", "Zasiłek rodzinny na dziecko od 18 do 24 lat", kIns, false,
             &ParmsRec::zasil_rodzin3),
      ParmsAmount("zasil_pieleg", "Zasiłek pielęgnacyjny", kIns, false, &ParmsRec::zasil_pieleg),
      ParmsAmount("placa_min", "Minimalne wynagrodzenie za pracę", kIns, true, &ParmsRec::placa_min),
      ParmsRate("rt_min_wynagr1", "Stopa min. wynagrodzenia w I roku zatrudnienia", kIns, false,
           &ParmsRec::rt_min_wynagr1),
      ParmsRate("rt_min_wynagr2", "Stopa min. wynagrodzenia w II roku zatrudnienia", kIns, false,
           &ParmsRec::rt_min_wynagr2),
      ParmsRate("rt_wynagr_chorob", "Wynagrodzenie chorobowe", kIns, true, &ParmsRec::rt_wynagr_chorob),
      ParmsByte("zal_round", "Zaliczki na podatek zaokrąglać do", kTax, &ParmsRec::zal_round, false),
      ParmsRate("rt_ryczalt", "Stawka podatku zryczałtowanego", kTax, false, &ParmsRec::rt_ryczalt),
      ParmsAmount("prog_ryczaltu", "Miesięczny limit przychodu objętego ryczałtem", kTax, false,
             &ParmsRec::prog_ryczaltu),
      ParmsAmount("max_podst_chorob", "Max. m-czna podstawa chorobowego dobrowolnego", kIns, false,
             &ParmsRec::max_podst_chorob),
      ParmsRate("ppk0_ee", "Stopa wpłaty podstawowej PPK pracownika", kTax, false, &ParmsRec::ppk0_ee),
      ParmsRate("ppk0_er", "Stopa wpłaty podstawowej PPK pracodawcy", kTax, false, &ParmsRec::ppk0_er),
      ParmsRate("ppk0_ee_min", "Minimalna stopa wpłaty podstawowej PPK pracownika", kTax, false,
           &ParmsRec::ppk0_ee_min),
      ParmsRate("ppk1_ee_max", "Maksymalna stopa wpłaty dodatkowej PPK pracownika", kTax, false,
           &ParmsRec::ppk1_ee_max),
      ParmsRate("ppk1_er_max", "Maksymalna stopa wpłaty dodatkowej PPK pracodawcy", kTax, false,
           &ParmsRec::ppk1_er_max),
  };
  return columns;
}

bool IsZeroFigure(const ParmsRec& r, const ParmsColumn& c) {
  if (c.amount) return (r.*c.amount).IsZero();
  if (c.rate) return (r.*c.rate).GetValue() == 0;
  return r.*c.byte == 0;
}

void CopyGroup(ParmsRec& to, const ParmsRec& from, ParmsGroup group) {
  for (const ParmsColumn& c : Columns()) {
    if (c.info.group != group) continue;
    if (c.amount) to.*c.amount = from.*c.amount;
    if (c.rate) to.*c.rate = from.*c.rate;
    if (c.byte) to.*c.byte = from.*c.byte;
  }
}

// The needed figures of the group that are 0, as one lack of the month.
void CheckNeeded(const ParmsRec& r, ParmsGroup group, const CMonth& month, std::vector<ParmsLack>* lacks) {
  std::string what;
  for (const ParmsColumn& c : Columns()) {
    if (c.info.group != group || !c.info.needed || !IsZeroFigure(r, c)) continue;
    if (!what.empty()) what += ", ";
    what += c.info.label;
  }
  if (!what.empty() && lacks) lacks->push_back({what, month});
}

const char* GroupName(ParmsGroup group) {
  return group == ParmsGroup::kTax ? "podatki i PPK" : "składki i prawo pracy";
}

dao::CdbRecordset OpenParms(int options) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) dao::ThrowDaoError(dao::err::kFileNotFound, "MAIN.MDB");
  dao::CdbRecordset rs = db->OpenRecordset("parms", dao::dbOpenTable, options);
  rs.SetIndex("from_date");
  return rs;
}

}  // namespace

const std::vector<ParmsFieldInfo>& ParmsFields() {
  static const std::vector<ParmsFieldInfo> fields = [] {
    std::vector<ParmsFieldInfo> out;
    for (const ParmsColumn& c : Columns()) out.push_back(c.info);
    return out;
  }();
  return fields;
}

void ParmsRec::Read(dao::CdbRecordset& rs) {
  ParmsRec zero;
  for (const ParmsColumn& c : Columns()) {
    if (c.amount) zero.*c.amount = CAmount();
    if (c.rate) zero.*c.rate = CRatio();
    if (c.byte) zero.*c.byte = 0;
  }
  *this = zero;
  from_date = ReadPackedDate(rs, "from_date");
  for (const ParmsColumn& c : Columns()) {
    if (c.amount) {
      GetAmountField(rs, c.info.column, this->*c.amount);
    } else if (c.rate) {
      std::int16_t v = 0;
      ReadFieldShort(rs, c.info.column, &v);
      this->*c.rate = CRatio(v);
    } else if (c.flag) {
      ReadFieldBool(rs, c.info.column, &(this->*c.byte));
    } else {
      ReadFieldByte(rs, c.info.column, &(this->*c.byte));
    }
  }
}

void ParmsRec::Write(dao::CdbRecordset& rs) const {
  for (const ParmsColumn& c : Columns()) {
    if (c.amount)
      WriteFieldAmount(rs, c.info.column, &(this->*c.amount));
    else if (c.rate)
      SetFieldInt16(rs, c.info.column, (this->*c.rate).GetValue());
    else if (c.flag)
      WriteFieldBool(rs, c.info.column, this->*c.byte != 0);
    else
      SetFieldByte(rs, c.info.column, this->*c.byte);
  }
}

int ParmsRec::LoadForMonth(const CMonth& month) {
  int found = 0;
  try {
    dao::CdbRecordset rs = OpenParms(dao::dbReadOnly);
    rs.Seek("<=", {DateKey(FirstDayPacked(month))});
    if (!rs.GetNoMatch()) {
      Read(rs);
      found = 1;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  // Where no part of the health contribution is deducted from the tax.
  if (!PayrollRulesOf(month.year(), month.month()).healthDeducted) rt_zdrow_odl = CRatio();
  return found;
}

bool ParmsRec::SaveForMonth(const CMonth& month) {
  const CDate first = FirstDayOfMonth(month);
  from_date = first.ToPacked();
  try {
    dao::CdbRecordset rs = OpenParms(0);
    rs.Seek("=", {DateKey(first.ToPacked())});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      WriteFieldDate(rs, "from_date", &first);
    } else {
      rs.Edit();
    }
    Write(rs);
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool ParmsRec::DeleteForMonth(const CMonth& month) {
  try {
    dao::CdbRecordset rs = OpenParms(0);
    rs.Seek("=", {DateKey(FirstDayPacked(month))});
    if (!rs.GetNoMatch()) rs.Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool LoadParmsMonths(std::vector<CMonth>& months) {
  return ReadStartMonths([] { return OpenParms(dao::dbReadOnly); },
                         [](dao::CdbRecordset& rs) { return !rs.GetEOF(); }, months);
}

std::string FormatParmsLacks(const std::vector<ParmsLack>& lacks) {
  std::string text;
  for (std::size_t i = 0; i < lacks.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) seen = seen || lacks[j].month == lacks[i].month;
    if (seen) continue;
    std::string what = lacks[i].what;
    for (std::size_t j = i + 1; j < lacks.size(); ++j)
      if (lacks[j].month == lacks[i].month) what += ", " + lacks[j].what;
    if (!text.empty()) text += '\n';
    text += "Brak parametrów kadrowo-płacowych (" + what + ") za miesiąc " +
            lacks[i].month.Format(true) + ".";
  }
  return text;
}

namespace {

// The newest row of parms in force on a day, kept while the main file is as
// it was when the row was read (nothing written through its connection,
// nothing committed by another): every firm's list, settlement and DRA of
// a month-end asks for the same few days.
struct NewestParms {
  dao::ChangeMark mark;
  PackedDate day = 0;
  bool found = false;
  ParmsRec row;
};

std::mutex& NewestParmsMutex() {
  static std::mutex mutex;
  return mutex;
}

// The days last asked, the latest first.
std::vector<NewestParms>& KnownNewestParms() {
  static std::vector<NewestParms> known;
  return known;
}

constexpr std::size_t kKnownParmsDays = 8;

constexpr const char* kParmsBackFrom =
    "SELECT * FROM parms WHERE from_date <= ? OR from_date IS NULL ORDER BY from_date DESC, rowid "
    "DESC";

}  // namespace

int ParmsHistory::Find(ParmsRec& rec, const MonthIndex* zusMonth, const MonthIndex* payoutMonth,
                       std::vector<ParmsLack>* lacks) {
  const CMonth zus = CMonth::FromMonthIndex(*zusMonth);
  const CMonth payout = CMonth::FromMonthIndex(*payoutMonth);
  const PackedDate z = FirstDayOfMonth(zus).ToPacked();
  std::vector<ParmsLack> found;
  try {
    dao::CdbDatabase* db = GetMainDatabase();
    if (!db) dao::ThrowDaoError(dao::err::kFileNotFound, "MAIN.MDB");
    // The rows a seek of the from_date index and a walk back from it give,
    // by a statement the main database keeps prepared: every firm's list
    // and settlement asks.
    const PackedDate day = FirstDayPacked(payout);
    const auto backFrom = [&] {
      return db->OpenRecordset(kParmsBackFrom, dao::dbOpenForwardOnly, dao::dbReadOnly,
                               {DateKey(day)});
    };
    std::optional<dao::CdbRecordset> rs;
    bool any = false;
    ParmsRec b;
    const dao::ChangeMark mark = db->GetChangeMark();
    {
      const std::lock_guard lock(NewestParmsMutex());
      std::vector<NewestParms>& known = KnownNewestParms();
      const auto kept = std::find_if(known.begin(), known.end(), [&](const NewestParms& k) {
        return k.day == day && k.mark == mark;
      });
      if (kept != known.end()) {
        any = kept->found;
        if (any) b = kept->row;
      } else {
        rs.emplace(backFrom());
        any = !rs->GetEOF();
        if (any) b.Read(*rs);
        // Kept only if the file did not change while it was read; what was
        // kept of another state of the file goes.
        if (db->GetChangeMark() == mark) {
          std::erase_if(known,
                        [&](const NewestParms& k) { return k.day == day || k.mark != mark; });
          if (known.size() >= kKnownParmsDays) known.pop_back();
          known.insert(known.begin(), {mark, day, any, b});
        }
      }
    }
    if (!any) {
      found.push_back({GroupName(ParmsGroup::kTax), payout});
      found.push_back({GroupName(ParmsGroup::kInsurance), zus});
    } else {
      if (b.from_date <= z) {
        rec = b;
        CheckNeeded(rec, ParmsGroup::kTax, payout, &found);
        CheckNeeded(rec, ParmsGroup::kInsurance, zus, &found);
      } else {
        // The figures changed between the ZUS month and the payout month.
        CopyGroup(rec, b, ParmsGroup::kTax);
        CheckNeeded(rec, ParmsGroup::kTax, payout, &found);
        bool reached = false;
        // The walk goes on from the newest row, read anew when it was known.
        if (!rs) rs.emplace(backFrom());
        for (rs->MoveNext(); !rs->GetEOF(); rs->MoveNext()) {
          if (ReadPackedDate(*rs, "from_date") > z) continue;
          ParmsRec earlier;
          earlier.Read(*rs);
          CopyGroup(rec, earlier, ParmsGroup::kInsurance);
          CheckNeeded(rec, ParmsGroup::kInsurance, zus, &found);
          reached = true;
          break;
        }
        if (!reached) found.push_back({GroupName(ParmsGroup::kInsurance), zus});
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  if (!PayrollRulesOf(payout.year(), payout.month()).healthDeducted) rec.rt_zdrow_odl = CRatio();
  if (lacks) *lacks = found;
  return found.empty() ? 1 : 0;
}

bool ParmsHistory::Lookup(ParmsRec& rec, const MonthIndex* zusMonth, const MonthIndex* payoutMonth) {
  std::vector<ParmsLack> lacks;
  const int result = Find(rec, zusMonth, payoutMonth, &lacks);
  if (result == 0) MsgBox(FormatParmsLacks(lacks), MB_OK | MB_ICONEXCLAMATION);
  return result > 0;
}
