#include "payroll/records/payrollentry.h"

#include <string_view>
#include <vector>

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

struct RowAmountColumn {
  const char* column;
  CAmount PayrollEntry::*member;
  const char* label;  // as the row's dialog names it
};

constexpr RowAmountColumn kRowAmounts[] = {
    {"basic_salary", &PayrollEntry::basic_salary, "Wynagrodzenie zasadnicze"},
    {"urlopowe", &PayrollEntry::urlopowe, "Wynagrodzenie urlopowe"},
    {"premia_brutto", &PayrollEntry::premia_brutto, "Premia"},
    {"poza_zus", &PayrollEntry::poza_zus, "Dodatek poza ZUS"},
    {"dochod1", &PayrollEntry::dochod1, "Przychód z PPK"},
    {"sick_pay", &PayrollEntry::sick_pay, "Wynagrodzenie chorobowe"},
    {"zasilki_zus", &PayrollEntry::zasilki_zus, "Zasiłki ZUS"},
    {"gross", &PayrollEntry::gross, "Razem składniki wynagrodzenia"},
    {"income", &PayrollEntry::income, "Przychód po odliczeniu składek"},
    {"cost", &PayrollEntry::cost, "Koszty uzyskania"},
    {"tax_base", &PayrollEntry::tax_base, "Dochód po odliczeniu składek"},
    {"tax_due", &PayrollEntry::tax_due, "Podatek należny"},
    {"zdrow_odl", &PayrollEntry::zdrow_odl, "Zdrowotne odliczone"},
    {"zal", &PayrollEntry::zal, "Zaliczka na podatek"},
    {"obniz_zal", &PayrollEntry::obniz_zal, "Obniżka zaliczki"},
    {"podwyz_zal", &PayrollEntry::podwyz_zal, "Podwyżka zaliczki"},
    {"zwrot", &PayrollEntry::zwrot, "Zwrot nadpłaty"},
    {"dodatek1", &PayrollEntry::dodatek1, "Pierwsze potrącenie lub dodatek"},
    {"dodatek2", &PayrollEntry::dodatek2, "Drugie potrącenie lub dodatek"},
    {"zasil_rodzin", &PayrollEntry::zasil_rodzin, "Zasiłek rodzinny"},
    {"zasil_pieleg", &PayrollEntry::zasil_pieleg, "Zasiłek pielęgnacyjny"},
    {"zdrow_potrac", &PayrollEntry::zdrow_potrac, "Zdrowotne potrącone"},
    {"payment", &PayrollEntry::payment, "Do wypłaty"},
    {"podst_zus_inna", &PayrollEntry::podst_zus_inna, "Podstawa składek u innego płatnika"},
    {"podst_zus", &PayrollEntry::podst_zus, "Podstawa składek"},
    {"podst_emeryt", &PayrollEntry::podst_emeryt, "Podstawa składek emerytalnej i rentowej"},
    {"podst_zdrow", &PayrollEntry::podst_zdrow, "Podstawa zdrowotnego"},
    {"ee_emeryt", &PayrollEntry::ee_emeryt, "Składka emerytalna pracownika"},
    {"ee_rent", &PayrollEntry::ee_rent, "Składka rentowa pracownika"},
    {"chorob", &PayrollEntry::chorob, "Składka chorobowa"},
    {"zdrow", &PayrollEntry::zdrow, "Składka zdrowotna"},
    {"er_emeryt", &PayrollEntry::er_emeryt, "Składka emerytalna pracodawcy"},
    {"er_rent", &PayrollEntry::er_rent, "Składka rentowa pracodawcy"},
    {"wypad", &PayrollEntry::wypad, "Składka wypadkowa"},
    {"fp", &PayrollEntry::fp, "Składka na Fundusz Pracy"},
    {"fgsp", &PayrollEntry::fgsp, "Składka na FGŚP"},
    {"ee_ppk", &PayrollEntry::ee_ppk, "Wpłata na PPK pracownika"},
    {"er_ppk", &PayrollEntry::er_ppk, "Wpłata na PPK pracodawcy"},
    {"dochod0", &PayrollEntry::dochod0, "Dochód opodatkowany przy uldze"},
    {"kl_sr", &PayrollEntry::kl_sr, "Ulga dla klasy średniej"},
    {"cut2022", &PayrollEntry::cut2022, "Przedłużenie terminu poboru"},
    {"unions", &PayrollEntry::unions, "Na związki zawodowe"},
    {"zasilki_macierz", &PayrollEntry::zasilki_macierz, "Zasiłek macierzyński"},
    {"pomn_zal", &PayrollEntry::pomn_zal, "Pomniejszenie zaliczki"},
    {"urlop_stale", &PayrollEntry::urlop_stale, "Wynagrodzenie urlopowe ze stałych składników"},
    {"umowa_pm", &PayrollEntry::umowa_pm, "Wynagrodzenie z umowy za pełny miesiąc"},
};

struct RowRateColumn {
  const char* column;
  CRatio PayrollEntry::*member;
};

constexpr RowRateColumn kRowRates[] = {
    {"rt_chorob", &PayrollEntry::rt_chorob},       {"rt_wypad", &PayrollEntry::rt_wypad},
    {"rt_fp", &PayrollEntry::rt_fp},               {"rt_fgsp", &PayrollEntry::rt_fgsp},
    {"rt_zdrow", &PayrollEntry::rt_zdrow},         {"rt_zdrow_odl", &PayrollEntry::rt_zdrow_odl},
    {"rt_ee_emeryt", &PayrollEntry::rt_ee_emeryt}, {"rt_er_emeryt", &PayrollEntry::rt_er_emeryt},
    {"rt_ee_rent", &PayrollEntry::rt_ee_rent},     {"rt_er_rent", &PayrollEntry::rt_er_rent},
    {"rt_ee_ppk", &PayrollEntry::rt_ee_ppk},       {"rt_er_ppk", &PayrollEntry::rt_er_ppk},
    {"unions_rt", &PayrollEntry::unions_rt},
};

struct RowByteColumn {
  const char* column;
  std::uint8_t PayrollEntry::*member;
};

constexpr RowByteColumn kRowBytes[] = {
    {"job_days", &PayrollEntry::job_days},         {"req_days", &PayrollEntry::req_days},
    {"dni_zwolnien", &PayrollEntry::dni_zwolnien}, {"dni_do_okresu", &PayrollEntry::dni_do_okresu},
    {"dni_rozliczone", &PayrollEntry::dni_rozliczone}, {"dni_pozostale", &PayrollEntry::dni_pozostale},
    {"dni_urlopu", &PayrollEntry::dni_urlopu},     {"dzieci", &PayrollEntry::dzieci},
    {"pieleg", &PayrollEntry::pieleg},             {"ulgi", &PayrollEntry::ulgi},
};

struct RowBoolColumn {
  const char* column;
  bool PayrollEntry::*member;
};

constexpr RowBoolColumn kRowBools[] = {
    {"tax_free", &PayrollEntry::tax_free},
    {"other_src", &PayrollEntry::other_src},
    {"staz", &PayrollEntry::staz},
};

// Texts the rewrite of a row changes (the identity is written only by Write).
struct TextColumn {
  const char* column;
  std::string PayrollEntry::*member;
  std::size_t width;
};

constexpr TextColumn kTexts[] = {
    {"grp", &PayrollEntry::grp, 1},
    {"tytul_ub", &PayrollEntry::tytul_ub, 6},
    {"pay_code", &PayrollEntry::pay_code, 2},
    {"urlopowe_code", &PayrollEntry::urlopowe_code, 2},
    {"premia_code", &PayrollEntry::premia_code, 2},
    {"poza_zus_descr", &PayrollEntry::poza_zus_descr, 30},
    {"dodatek1_descr", &PayrollEntry::dodatek1_descr, 30},
    {"dodatek2_descr", &PayrollEntry::dodatek2_descr, 30},
    {"oddz_nfz", &PayrollEntry::oddz_nfz, 3},
};

constexpr TextColumn kIdentityTexts[] = {
    {"PESEL", &PayrollEntry::PESEL, 11},
    {"nazwisko", &PayrollEntry::nazwisko, 30},
    {"imie", &PayrollEntry::imie, 15},
};

// The columns of the four fixed bonuses.
struct BonusColumns {
  const char* code;
  const char* descr;
  const char* amount;
  const char* ndu;
  const char* kind;
  const char* period;
};

constexpr BonusColumns kBonusColumns[] = {
    {"bonus1_code", "bonus1_descr", "bonus1", "bonus1_ndu", "bonus1_rodz", "bonus1_okres"},
    {"bonus2_code", "bonus2_descr", "bonus2", "bonus2_ndu", "bonus2_rodz", "bonus2_okres"},
    {"bonus3_code", "bonus3_descr", "bonus3", "bonus3_ndu", "bonus3_rodz", "bonus3_okres"},
    {"bonus4_code", "bonus4_descr", "bonus4", "bonus4_ndu", "bonus4_rodz", "bonus4_okres"},
};

dao::Variant AmountValue(const CAmount& a) {
  return a.IsNull() ? dao::Variant::Null() : dao::Variant::Currency(a.GetRaw());
}

// A text cut to its column's width, copied once.
dao::Variant TextValue(const std::string& text, std::size_t width) {
  return text.size() <= width ? dao::Variant(text) : dao::Variant(CutToChars(text, width));
}

// Every column WriteFigures sets, with its value: put(column, value).
template <typename Put>
void PutFigures(const PayrollEntry& e, Put&& put) {
  for (const TextColumn& t : kTexts) put(t.column, TextValue(e.*t.member, t.width));
  for (std::size_t i = 0; i < 4; ++i) {
    put(kBonusColumns[i].code, TextValue(e.bonus_code[i], 2));
    put(kBonusColumns[i].descr, TextValue(e.bonus_descr[i], 30));
    put(kBonusColumns[i].amount, AmountValue(e.bonus[i]));
    put(kBonusColumns[i].kind, dao::Variant(e.bonus_rodz[i]));
    put(kBonusColumns[i].period, dao::Variant(e.bonus_okres[i]));
  }
  put("tpn", dao::Variant(static_cast<std::int16_t>(e.time.numerator)));
  put("tpd", dao::Variant(static_cast<std::int32_t>(e.time.denominator)));
  for (const RowByteColumn& b : kRowBytes)
    put(b.column, dao::Variant(static_cast<std::uint8_t>(e.*b.member)));
  for (const RowBoolColumn& b : kRowBools) put(b.column, dao::Variant(e.*b.member));
  for (const RowAmountColumn& a : kRowAmounts) put(a.column, AmountValue(e.*a.member));
  for (const RowRateColumn& r : kRowRates) put(r.column, dao::Variant((e.*r.member).GetValue()));
  put("zus", dao::Variant(e.CountsForZus()));
}

// Every column Write sets.
template <typename Put>
void PutAll(const PayrollEntry& e, Put&& put) {
  for (const TextColumn& t : kIdentityTexts) put(t.column, TextValue(e.*t.member, t.width));
  put("basic", dao::Variant(!e.additional));
  put("ee_id", dao::Variant(e.ee_id));
  for (std::size_t i = 0; i < 4; ++i) put(kBonusColumns[i].ndu, dao::Variant(e.bonus_ndu[i]));
  PutFigures(e, put);
}

}  // namespace

void PayrollEntry::InitNew() {
  *this = PayrollEntry();
  pay_code = "11";
  urlopowe_code = "11";
  premia_code = "21";
  for (int i = 0; i < 4; ++i) {
    bonus_code[i] = "50";
    bonus_descr[i] = "dodatek podlegający ZUS i PIT";
  }
  poza_zus_descr = "dodatek poza ZUS, podlega PIT";
  dodatek1_descr = "+dodatek/-potrącenie";
  dodatek2_descr = "+dodatek/-potrącenie";
}

void PayrollEntry::Read(dao::CdbRecordset& rs) {
  FieldOrdinals fields;
  Read(rs, fields);
}

void PayrollEntry::Read(dao::CdbRecordset& rs, FieldOrdinals& f) {
  *this = PayrollEntry();
  // A column the statement left out (f gives -1) stays as cleared.
  const auto text = [&](const char* column, std::size_t width, std::string& out) {
    if (const int c = f(rs, column); c >= 0) TextAt(rs, c, width, out);
  };
  const auto flag = [&](const char* column, bool& out) {
    if (const int c = f(rs, column); c >= 0) out = BoolAt(rs, c);
  };
  const auto amount = [&](const char* column, CAmount& out) {
    if (const int c = f(rs, column); c >= 0) out = AmountAt(rs, c);
  };
  const auto rate = [&](const char* column, CRatio& out) {
    if (const int c = f(rs, column); c >= 0) out = CRatio(ShortAt(rs, c));
  };
  for (const TextColumn& t : kIdentityTexts) text(t.column, t.width, this->*t.member);
  for (const TextColumn& t : kTexts) text(t.column, t.width, this->*t.member);
  if (const int c = f(rs, "basic"); c >= 0) additional = !BoolAt(rs, c);
  for (std::size_t i = 0; i < 4; ++i) {
    const BonusColumns& b = kBonusColumns[i];
    text(b.code, 2, bonus_code[i]);
    text(b.descr, 30, bonus_descr[i]);
    amount(b.amount, bonus[i]);
    flag(b.ndu, bonus_ndu[i]);
    if (const int c = f(rs, b.kind); c >= 0) bonus_rodz[i] = ByteAt(rs, c);
    if (const int c = f(rs, b.period); c >= 0) bonus_okres[i] = ShortAt(rs, c);
  }
  const int tpn = f(rs, "tpn"), tpd = f(rs, "tpd");
  if (tpn >= 0 && tpd >= 0) time = CFraction(ShortAt(rs, tpn), static_cast<std::uint16_t>(LongAt(rs, tpd)));
  for (const RowByteColumn& b : kRowBytes)
    if (const int c = f(rs, b.column); c >= 0) this->*b.member = ByteAt(rs, c);
  for (const RowBoolColumn& b : kRowBools) flag(b.column, this->*b.member);
  for (const RowAmountColumn& a : kRowAmounts) amount(a.column, this->*a.member);
  for (const RowRateColumn& r : kRowRates) rate(r.column, this->*r.member);
  if (const int c = f(rs, "ee_id"); c >= 0) ee_id = LongAt(rs, c);
  f.RowDone();
}

void PayrollEntry::WriteFigures(dao::CdbRecordset& rs) const {
  PutFigures(*this, [&](const char* column, const dao::Variant& v) { rs.SetField(column, v); });
}

void PayrollEntry::Write(dao::CdbRecordset& rs) const {
  PutAll(*this, [&](const char* column, const dao::Variant& v) { rs.SetField(column, v); });
}

void PayrollEntry::InsertValues(int listMonth, std::vector<dao::Variant>& out) const {
  out.clear();
  out.emplace_back(static_cast<std::int16_t>(listMonth));
  PutAll(*this, [&](const char*, dao::Variant&& v) { out.push_back(std::move(v)); });
}

const std::string& PayrollInsertSql() {
  static const std::string sql = [] {
    std::string names = "mth", marks = "?";
    PutAll(PayrollEntry(), [&](const char* column, const dao::Variant&) {
      names.append(", ").append(column);
      marks.append(", ?");
    });
    return "INSERT INTO payroll (" + names + ") VALUES (" + marks + ")";
  }();
  return sql;
}

int PayrollInsertPlace(std::string_view column) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out{"mth"};
    PutAll(PayrollEntry(), [&](const char* name, const dao::Variant&) { out.emplace_back(name); });
    return out;
  }();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return static_cast<int>(i);
  return -1;
}

std::string PayrollEntry::NullFigure() const {
  for (const RowAmountColumn& a : kRowAmounts)
    if ((this->*a.member).IsNull()) return a.label;
  for (std::size_t i = 0; i < bonus.size(); ++i)
    if (bonus[i].IsNull()) return "Dodatek " + std::to_string(i + 1);
  return {};
}

bool PayrollEntry::CountsForZus() const {
  if (!additional) return true;
  for (const CAmount* a : {&ee_emeryt, &ee_rent, &chorob, &zdrow, &er_emeryt, &er_rent, &wypad, &fp, &fgsp})
    if (!a->IsZero()) return true;
  return false;
}

CAmount PayrollEntry::MaternityBenefit() const {
  if (zasilki_macierz < CAmount()) return CAmount();
  return zasilki_zus < zasilki_macierz ? zasilki_zus : zasilki_macierz;
}

CAmount PayrollEntry::ReliefRevenue(int taxYear) const {
  return EmploymentRevenue() + (PayrollRulesOf(taxYear, 1).maternityInReliefs ? MaternityBenefit() : CAmount());
}

CAmount PayrollEntry::FullMonthBase(int workdays) const {
  CAmount base = podst_zus;
  const int paid = job_days;
  if (paid <= 0 || paid >= workdays) return base;
  CAmount missing = basic_salary + urlopowe + premia_brutto;
  if (!(CAmount() < missing)) return base;
  missing.MulDiv(static_cast<std::int16_t>(workdays - paid), static_cast<std::uint16_t>(paid)).Round(2);
  return base + missing;
}

int BasisPeriodMonths(std::uint8_t kind) {
  switch (static_cast<BasisKind>(kind)) {
    case BasisKind::kQuarterly:
    case BasisKind::kHalfYearly:
    case BasisKind::kYearly:
      return kind;
    default:
      return 0;
  }
}

int DefaultBasisPeriodEnd(std::uint8_t kind, int listMonth) {
  const int n = BasisPeriodMonths(kind);
  return n == 0 ? 0 : (listMonth + 1) / n * n - 1;
}

CAmount PayrollEntry::LabourFundAtRate() const { return MulAmountByRatio(podst_zus, rt_fp).Round(2); }

bool PayrollEntry::LabourFundStale(bool due) const {
  if (rt_fp.GetValue() == 0) return false;
  return due ? fp.IsZero() && !LabourFundAtRate().IsZero() : !fp.IsZero();
}

const char* LabourFundProvision(int month) {
  // The act of 20 March 2025 on the labour market, from 1 June 2025.
  return month >= 2025 * 12 + 5 ? "art. 259 ust. 1 ustawy o rynku pracy i służbach zatrudnienia"
                                : "art. 104 ust. 1 ustawy o promocji zatrudnienia i instytucjach rynku pracy";
}

std::string NoPeselKey(std::int32_t employeeId) {
  std::string key(1, '*');
  key += std::to_string(employeeId);
  return key;
}

void ForEachPersonRow(dao::CdbRecordset& rs, int listMonth, const PayrollPersonKeys& keys,
                      const std::function<void(const PayrollEntry&)>& take) {
  for (int i = 0; i < keys.count; ++i) {
    const std::string& key = keys.keys[static_cast<std::size_t>(i)];
    rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(listMonth)), dao::Variant(key)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      PayrollEntry r;
      r.Read(rs);
      if (static_cast<std::uint16_t>(mth) != listMonth || r.PESEL != key) break;
      take(r);
    }
  }
}

void PayrollPersonKeys::Set(const std::string& pesel, std::int32_t employeeId) {
  count = 0;
  if (!pesel.empty()) keys[count++] = pesel;
  // A stored row's key of a person without PESEL is his ID key: taken twice,
  // his rows would count twice.
  if (employeeId != 0 && (count == 0 || keys[0] != NoPeselKey(employeeId)))
    keys[count++] = NoPeselKey(employeeId);
}
