/*
 * Builds a firm's yearly PIT-4R from its stored monthly PIT-4 rows and writes it out at the
 * position numbers of the form's edition. The edition travels as an index into kVariants, and the
 * texts, calculation rules and numbering compare against that index, not against the printed
 * edition number. Pit4rRequiredVariant picks it from the tax year, and it has to be in d.variant
 * before LoadYearlyPayer and SumMonthlyPit4 run, since both branch on it. SumMonthlyPit4 fills the
 * rows month by month; Pit4rLayoutOf maps those rows to positions, both for the range messages and
 * for WritePit4rPositions.
 */
#include "employertax/pit4r/pit4rform.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/amount/amountrange.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "docgen/forms/makesth.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "employertax/pit4/pit4form.h"
#include "employertax/pit4/pit4store.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "vatdeclarations/common/taxpayer.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kTypes2011 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
constexpr const char* kTypes2016 = "/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
constexpr const char* kTypes2018 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
constexpr const char* kTypes2020a = "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/";
constexpr const char* kTypes2020b = "/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/";
constexpr const char* kTypes2022 = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// The row number is the variant, so inserting or reordering rows would shift the thresholds in the
// functions below (variant >= 7, variant == 6 and so on). Rows 8, 9 and 10 are one printed
// edition, (9), under three schema versions. firstPosition seeds Pit4rLayoutOf; lastPosition must
// agree with what that function counts up to, the last postponement flag or, without flags, the
// explanation.
constexpr Pit4rVariant kVariants[kPit4rVariants] = {
    {"PIT-4R(3)", "PIT-4R (3)", "3", "", 371, "PIT4R03_", "PIT4R_3B", 19, 179, 0, "", kTypes2011},
    {"PIT-4R(3)", "PIT-4R (3)", "3", "1-0E", 371, "PIT4R03_", "PIT4R_3B", 19, 179, 0, "/wzor/2011/12/12/718/",
     kTypes2011},
    {"PIT-4R(4)", "PIT-4R (4)", "4", "1-0E", 371, "PIT4R04", "PIT4R_4", 9, 169, 0, "/wzor/2013/10/10/1319/",
     kTypes2011},
    {"PIT-4R(4)", "PIT-4R (4)", "4", "1-1E", 371, "PIT4R04", "PIT4R_4", 9, 169, 0, "/wzor/2013/11/21/1378/",
     kTypes2011},
    {"PIT-4R(5)", "PIT-4R (5)", "5", "1-0E", 371, "PIT4R05", "PIT4R_5", 9, 169, 0, "/wzor/2014/12/08/1883/",
     kTypes2011},
    {"PIT-4R(6)", "PIT-4R (6)", "6", "1-0E", 371, "PIT4R06", "PIT4R_6", 9, 169, 0, "/wzor/2015/12/22/3031/",
     kTypes2011},
    {"PIT-4R(7)", "PIT-4R (7)", "7", "1-0E", 372, "PIT4R07", "PIT4R_7", 9, 153, 1, "/wzor/2018/02/23/5077/",
     kTypes2016},
    {"PIT-4R(8)", "PIT-4R (8)", "8", "1-0E", 373, "PIT4R08", "PIT4R_8", 9, 169, 2, "/wzor/2018/12/06/6329/",
     kTypes2018},
    {"PIT-4R(9)", "PIT-4R (9)", "9", "1-0E", 374, "PIT4R09", "PIT4R_9", 10, 170, 2, "/wzor/2019/12/19/8975/",
     kTypes2018},
    {"PIT-4R(9)", "PIT-4R (9)", "9", "1-1E", 374, "PIT4R09", "PIT4R_9", 10, 170, 4, "/wzor/2020/07/08/9715/",
     kTypes2020a},
    {"PIT-4R(9)", "PIT-4R (9)", "9", "1-2E", 374, "PIT4R09", "PIT4R_9", 10, 170, 3, "/wzor/2020/08/19/9863/",
     kTypes2020b},
    {"PIT-4R(11)", "PIT-4R (11)", "11", "1-0E", 375, "PIT4R11", "PIT4R_11", 10, 164, 3, "/wzor/2021/01/05/10281/",
     kTypes2020b},
    {"PIT-4R(12)", "PIT-4R (12)", "12", "1-0E", 376, "PIT4R12", "PIT4R_12", 10, 170, 3, "/wzor/2021/04/02/10568/",
     kTypes2020b},
    {"PIT-4R(12)", "PIT-4R (12)", "12", "3-0E", 376, "PIT4R12", "PIT4R_12", 10, 170, 8, "/wzor/2022/12/12/11983/",
     kTypes2022},
    {"PIT-4R(13)", "PIT-4R (13)", "13", "1-0E", 377, "PIT4R13", "PIT4R_13", 10, 195, 8, "/wzor/2023/11/07/12978/",
     kTypes2022},
};

}  // namespace

// An index out of range is clamped instead of refused: -1 gives row 0 and 15 gives row 14, so the
// returned reference always points into the table.
const Pit4rVariant& Pit4rVariantAt(int index) {
  return kVariants[index < 0 ? 0 : index >= kPit4rVariants ? kPit4rVariants - 1 : index];
}

// Returns a table index, not an edition number: 2023 gives 14, which is PIT-4R(13). Variants 2, 6,
// 8 and 9 are not returned for any year, yet the other functions still handle them. Years after
// 2023 stay on 14 and years before 2011 fall to 0.
int Pit4rRequiredVariant(int year) {
  if (year >= 2023) return 14;
  if (year == 2022) return 13;
  if (year == 2021) return 12;
  if (year == 2020) return 11;
  if (year == 2019) return 10;
  if (year == 2018) return 7;
  if (year >= 2015) return 5;
  if (year == 2014) return 4;
  if (year == 2013) return 3;
  if (year >= 2011) return 1;
  return 0;
}

std::string Pit4rPaymentWarning(int variant) {
  // This edition's warning names no positions, so it leaves before the range below is put
  // together.
  if (variant >= 14)
    return "W przypadku niewpłacenia w obowiązujących terminach zaliczek na podatek do wpłaty lub wpłacenia ich "
           "w niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie "
           "z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji "
           "(Dz. U. z 2022 r. poz. 479, z późn. zm.).";
  const char* act = "przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji ";
  const char* art3a = "art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji ";
  // The range is the twelve positions of kToTransfer as Pit4rLayoutOf numbers them, and has to
  // follow a change there. With variant 2 the explanation stands at 169, so the row takes 157 to
  // 168; variant 6 lacks two rows (16 places) and comes to 141 to 152.
  int first = 157, last = 168;
  std::string basis;
  if (variant <= 1) {
    first = 167, last = 178;
    basis = std::string(act) + "(Dz.U. z 2005 r. Nr 229, poz.1954, z późn. zm.)";
  } else if (variant <= 4) {
    basis = std::string(act) + "(Dz. U. z 2012 r. poz. 1015, z późn. zm.)";
  } else if (variant == 5) {
    basis = std::string(act) + "(Dz. U. z 2014 r. poz. 1619, z późn. zm.)";
  } else if (variant == 6) {
    first = 141, last = 152;
    basis = std::string(act) + "(Dz. U. z 2017 r. poz. 1201, z późn. zm.)";
  } else if (variant == 7) {
    basis = "przepisami o postępowaniu egzekucyjnym w administracji";
  } else if (variant <= 10) {
    first = 158, last = 169;
    basis = std::string(art3a) + "(Dz. U. z 2019 r. poz. 1438, z późn. zm.)";
  } else {
    first = 146, last = 157;
    basis = std::string(art3a) + "(Dz. U. z 2020 r. poz. 1427, z późn. zm.)";
  }
  return "W przypadku niewpłacenia w obowiązującym terminie kwot z poz. od " + std::to_string(first) + " do " +
         std::to_string(last) + " lub wpłacenia ich w niepełnej wysokości" + (variant == 0 ? "," : "") +
         " niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z " + basis + ".";
}

std::string Pit4rStatement(int variant) {
  return variant <= 1 ? "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności za "
                        "uchybienie obowiązkom płatnika."
                      : "Za uchybienie obowiązkom płatnika grozi odpowiedzialność przewidziana w Kodeksie karnym "
                        "skarbowym.";
}

std::string Pit4rRoundingNote(int variant) {
  // Empty up to variant 3. Pit4rSendingInstructions starts only at 7, so the text it joins never
  // begins with an empty note.
  if (variant <= 3) return {};
  if (variant <= 10)
    return "Kwoty podatku i wynagrodzenia przysługującego płatnikom z tytułu terminowego wpłacenia podatku "
           "dochodowego, zgodnie z art. 63 Ordynacji podatkowej, zaokrągla się do pełnych złotych.";
  return "Kwoty podatku i wynagrodzenia przysługującego płatnikom z tytułu terminowego wpłacenia podatku "
         "dochodowego zaokrągla się zgodnie z art. 63 Ordynacji podatkowej.";
}

std::string Pit4rSendingInstructions(int variant) {
  if (variant < 7) return {};
  return Pit4rRoundingNote(variant) + "\n\n" + Pit4rPaymentWarning(variant) + "\n\n" + Pit4rStatement(variant);
}

// The one place that applies the reduction to the amount due; call it after changing kToTransfer
// or kMonthReduction of the month, as nothing else here keeps kToPay in step. 500 to transfer with
// a reduction of 700 gives 0, not -200.
void Pit4rData::RecalcToPay(int month0) {
  At(kToPay, month0) = NotBelowZero(At(kToTransfer, month0) - At(kMonthReduction, month0));
}

// Numbers the places with one running counter from firstPosition, so the order of the steps is the
// numbering itself. For variant 14: counts and wage advances 10 to 33, the ordered rows 34 to 157,
// the choice 158, reductions 159 to 170, amounts to pay 171 to 182, the explanation 183 and the
// flags 184 to 195.
Pit4rLayout Pit4rLayoutOf(int variant) {
  Pit4rLayout l;
  int n = Pit4rVariantAt(variant).firstPosition;
  // Counts and wage advances alternate by half-year: from 19, counts of January to June take 19 to
  // 24, their advances 25 to 30, counts of July to December 31 to 36 and their advances 37 to 42.
  // The other rows run through the whole year.
  for (int half = 0; half < 2; ++half) {
    for (int m = 0; m < 6; ++m) l.counts[static_cast<std::size_t>(half * 6 + m)] = n++;
    for (int m = 0; m < 6; ++m) l.rows[kWageAdvances][static_cast<std::size_t>(half * 6 + m)] = n++;
  }
  // The numbers are Pit4rRow values in printed order, so a change of the enum must be carried over
  // here. Variant 6 leaves out rows 5 and 6. From 7 on, rows 8 and 9 stand before the sum (2),
  // which then includes them; from 11 on row 6 is gone. A row left out keeps position 0.
  std::vector<int> order;
  if (variant <= 5)
    order = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  else if (variant == 6)
    order = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
  else if (variant <= 10)
    order = {1, 8, 9, 2, 3, 4, 5, 6, 7, 10, 11, 12};
  else
    order = {1, 8, 9, 2, 3, 4, 5, 7, 10, 11, 12};
  // kExtraForLastYear has places for January to April only, so it moves the counter by 4 and its
  // other months stay 0.
  const auto place = [&](int row) {
    const int months = row == kExtraForLastYear ? 4 : 12;
    for (int m = 0; m < months; ++m) l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)] = n++;
  };
  for (int row : order) place(row);
  if (variant >= 14) {
    l.choice = n++;
    place(kMonthReduction);
    place(kToPay);
  }
  l.explanation = n++;
  // The flags follow the explanation without gaps, in the order of postponedMonths. Where that
  // list is empty, this number goes to the filler instead.
  l.firstPostponement = n;
  if (variant == 11)
    l.postponedMonths = {2, 3, 4, 9, 10, 11};
  else if (variant >= 12)
    l.postponedMonths = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  return l;
}

// d.variant decides the numbering of the head, which must end just before the variant's
// firstPosition. For PIT-4R the payer text is at 8 with the address at 9 to 18 (first position
// 19), at 8 without the address (9), or at 9 after the extra correction box (10).
bool WriteYearlyPayerFields(const YearlyPayerData& d, CMakeSth& out, const std::string& refNo, bool withYear,
                            int addressUpTo) {
  bool ok = true;
  // A refused field clears ok but does not stop the writing, so the remaining fields are still
  // tried.
  const auto text = [&](int n, const std::string& value) { ok &= out.SetField(std::to_string(n), value); };
  const auto check = [&](int n, const char* pattern) { ok &= out.SetCheckField(std::to_string(n), pattern); };
  text(1, d.payer.nip);
  if (!refNo.empty()) text(2, refNo);
  if (withYear) {
    char year[8];
    std::snprintf(year, sizeof year, "%4d", d.year);
    text(4, year);
  }
  text(5, d.officeName);
  check(6, d.correctionKind != 0 ? "001" : "010");
  int next = 7;
  // From variant 8 position 7 holds the kind of correction. It is written only for a correction,
  // but the number is taken either way, so the payer's fields move up by one.
  if (d.variant >= 8) {
    if (d.correctionKind != 0) check(7, d.correctionKind == 2 ? "001" : "010");
    next = 8;
  }
  check(next, d.payer.natural ? "001" : "010");
  text(next + 1, d.displayText);
  if (d.variant <= addressUpTo) {
    const XmlAddress& a = d.payerAddress;
    const std::string address[] = {d.countryName, a.voivodeship, a.county,   a.commune,    a.street,
                                   a.house,       a.flat,        a.locality, a.postalCode, a.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) text(next + 2 + i, address[i]);
  }
  return ok;
}

bool WriteYearlyFiller(const YearlyPayerData& d, CMakeSth& out, int n) {
  if (d.variant >= 7) return out.SetField(std::to_string(n), d.fillerFirstName + " " + d.fillerSurname);
  // The single & is deliberate in effect: with && a refused first name would keep the surname from
  // being written.
  return out.SetField(std::to_string(n), d.fillerFirstName) & out.SetField(std::to_string(n + 1), d.fillerSurname);
}

// Expects rows already calculated: it formats and numbers the values but recomputes none of them.
// Only variants 0 and 1 carry the address, hence the 1 passed for addressUpTo.
bool WritePit4rPositions(const Pit4rData& d, CMakeSth& out, int mode, const std::string& refNo) {
  bool ok = WriteYearlyPayerFields(d, out, refNo, true, 1);
  const auto text = [&](int n, const std::string& value) { ok &= out.SetField(std::to_string(n), value); };
  const auto check = [&](int n, const char* pattern) { ok &= out.SetCheckField(std::to_string(n), pattern); };
  const Pit4rLayout l = Pit4rLayoutOf(d.variant);
  for (int m = 0; m < 12; ++m) {
    const std::uint16_t count = d.counts[static_cast<std::size_t>(m)];
    // A month with a count of zero is written as an empty text, not as "0".
    text(l.counts[static_cast<std::size_t>(m)], count != 0 ? std::to_string(count) : std::string());
  }
  bool reduced = false;
  for (int row = 0; row < kPit4rRows; ++row)
    for (int m = 0; m < 12; ++m) {
      const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
      // Position 0 means the edition has no such place, as with kExtraForLastYear from May on or
      // kToPay before variant 14.
      if (n == 0) continue;
      // Only the reduction and the amount left after it are shown with two decimals; the other
      // rows go out in whole units.
      const bool cents = row == kMonthReduction || row == kToPay;
      text(n, FormatAmountVariant(d.At(row, m), mode, cents ? 2 : 0, false));
      reduced |= row == kMonthReduction && CAmount() < d.At(row, m);
    }
  // The choice is not stored but derived: one month with a reduction above zero is enough for
  // "010".
  if (l.choice) check(l.choice, reduced ? "010" : "001");
  // Mode 2 takes the explanation as one joined field. The other modes get one numbered field for
  // each line, 183.1 to 183.9 in variant 14, with empty lines written too.
  if (mode == 2) {
    text(l.explanation, JoinExplanationLines(d.explanation.data(), d.explanation.size(), "\xFF\xFE"));
  } else {
    for (int i = 0; i < kPit4rExplanationLines; ++i)
      ok &= out.SetField(std::to_string(l.explanation) + "." + std::to_string(i + 1),
                         d.explanation[static_cast<std::size_t>(i)]);
  }
  // Counts on through the flags, so it ends on the filler's position: 196 for variant 14, and 170
  // for variant 7, which has no flags.
  int n = l.firstPostponement;
  for (int m : l.postponedMonths) check(n++, d.postponed[static_cast<std::size_t>(m)] ? "01" : "00");
  ok &= WriteYearlyFiller(d, out, n);
  return ok;
}

bool Pit4rMsgBoxPrompter::AcceptMissingMonths(const std::string& text) {
  return MsgBox(text, MB_YESNO | MB_ICONSTOP) == IDYES;
}

// MB_DEFBUTTON2 puts the default on No, so pressing Enter by habit does not accept the stale
// months.
bool Pit4rMsgBoxPrompter::AcceptStaleMonths(const std::string& text) {
  return MsgBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void Pit4rMsgBoxPrompter::TellExplanationCut(const std::string& text) {
  MsgBox(FormatString("W deklaracji PIT-4R zmieści się tylko %1 pierwszych linii następujących wyjaśnień "
                      "dotyczących wpłat z deklaracji PIT-4:\n\"%2\"",
                      {"9", text}),
         MB_OK | MB_ICONEXCLAMATION);
}

// The message box is modal, so focusCtrl is set only once the user has closed it; the caller reads
// it afterwards.
void Pit4rMsgBoxPrompter::Tell(const std::string& text, int ctrl) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  focusCtrl = ctrl;
}

bool Pit4rMsgBoxPrompter::AskOkCancel(const std::string& text) {
  return MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// Needs d.firmId and d.variant set beforehand, the variant because the displayed payer text
// depends on it.
bool LoadYearlyPayer(YearlyPayerData& d) {
  FirmRecord firm;
  if (!firm.Load(d.firmId)) return false;
  const FirmTaxpayer t = LoadFirmTaxpayer(firm);
  d.payer = t.subject;
  d.payerAddress = t.address;
  d.countryName = t.countryName;
  OwnerRecord owner;
  // An owner who cannot be loaded is no failure: the tax office then comes from the firm and the
  // estate flag stays false.
  const bool person = d.payer.natural && owner.Load(t.ownerId);
  d.estate = person && owner.IsEstate();
  d.officeName = person ? owner.TaxOffice() : firm.TaxOffice();
  std::string code, name;
  if (LookupTaxOffice(d.officeName, code, name)) d.officeCode = code;
  d.displayText = d.payer.natural ? NaturalIdentityLine(d.payer, true) + (d.variant >= 7 && d.estate ? ", w spadku" : "")
                                  : d.payer.fullName + (d.variant <= 7 ? ", " + d.payer.regon : "");
  d.fillerFirstName = firm.SignerFirstName();
  d.fillerSurname = firm.SignerSurname();
  return true;
}

// Adds up in a copy and assigns it to d only at the end, so each return of false leaves the
// caller's data as it was. The payer, correction and postponements come through the copy
// unchanged; counts and rows start from zero.
bool SumMonthlyPit4(Pit4rData& d, Pit4rPrompter& ui) {
  Pit4rData work = d;
  work.counts = {};
  work.rows = {};
  std::array<bool, 12> present{};
  std::string explanation;
  try {
    DbRef db;
    OpenFirmDatabase(db, d.firmId);
    // Months are stored as year * 12 + month from 0, so 2023 covers 24276 to 24287 and mth % 12
    // gives the month back. The 16-bit cast holds for years up to 2729.
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT * FROM pit4 WHERE mth >= ? AND mth <= ? ORDER BY mth", dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(static_cast<std::int16_t>(d.year * 12)), dao::Variant(static_cast<std::int16_t>(d.year * 12 + 11))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      const int m = mth % 12;  // 0 to 11
      present[static_cast<std::size_t>(m)] = true;
      const auto amount = [&rs](const char* field) {
        CAmount a;
        GetAmountField(rs, field, a);
        return a;
      };
      std::uint16_t count = 0;
      ReadFieldUShort(rs, "cnt1", &count);
      work.counts[static_cast<std::size_t>(m)] = count;
      work.At(kWageAdvances, m) = amount("adv1");
      CAmount other;
      // Group 1 is the wage advances and has its own row; the groups from 2 on are summed into
      // one.
      for (int g = 2; g <= kPit4Groups; ++g) other += amount(("adv" + std::to_string(g)).c_str());
      work.At(kOtherAdvances, m) = other;
      work.At(kAdvanceSum, m) = work.At(kWageAdvances, m) + other;
      work.At(kCollectionLimit, m) = amount("p44");
      work.At(kCollectedAfterLimit, m) = amount("p45");
      // Variant 6 has no places for these two rows. They must stay zero there, because the tax
      // below would otherwise include amounts the form does not show. The same holds for the
      // overpaid row from variant 11. Before 2008 the overpaid amount counts only from March.
      if (d.variant != 6) {
        if (m < 4) work.At(kExtraForLastYear, m) = amount("p46").Round(0);
        if (d.variant < 11 && (m >= 2 || d.year >= 2008))
          work.At(kOverpaidLastYear, m) = (amount("p47") + amount("p48")).Round(0);
      }
      work.At(kPfronAmount, m) = amount("pfron");
      work.At(kArt41Advances, m) = amount("p50");
      // kAdvanceSum must still be the bare sum of wage and other advances here, as the art. 41 and
      // activation advances are added separately. With 1000 + 200 and 100 of art. 41 the tax is
      // 1300. A month whose deductions exceed its advances gives 0 and carries nothing over to the
      // next.
      work.At(kTaxCollected, m) =
          NotBelowZero(work.At(kAdvanceSum, m) + work.At(kCollectedAfterLimit, m) + work.At(kExtraForLastYear, m) +
                       work.At(kArt41Advances, m) + work.At(kActivationAdvances, m) - work.At(kCollectionLimit, m) -
                       work.At(kOverpaidLastYear, m) - work.At(kPfronAmount, m));
      work.At(kTimelyPaymentFee, m) = amount("bonus");
      work.At(kToTransfer, m) = NotBelowZero(work.At(kTaxCollected, m) - work.At(kTimelyPaymentFee, m));
      // Equal to kToTransfer because the reductions were cleared above; RecalcToPay takes over
      // once one is entered.
      work.At(kToPay, m) = work.At(kToTransfer, m);
      // From variant 7 the printed sum includes these advances. This has to come after
      // kTaxCollected: done earlier, the 100 of the example would count twice and give 1400.
      if (d.variant >= 7) work.At(kAdvanceSum, m) += work.At(kArt41Advances, m) + work.At(kActivationAdvances, m);
      std::string text;
      ReadFieldString(rs, "explanation", &text);
      if (!text.empty()) {
        // Months are joined by a line break, unless the text so far already ends in one, which
        // avoids blank lines between them.
        if (!explanation.empty() && explanation.back() != '\n') explanation += '\n';
        explanation += text;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // A month's figure past the amount's range is never declared, nor
  // compared as a smallest amount.
  const Pit4rLayout layout = Pit4rLayoutOf(d.variant);
  // A new check for each month, so the refusal can name the month; the first month that fails ends
  // the filling.
  for (int m = 0; m < 12; ++m) {
    AmountRangeCheck check;
    for (int row = 0; row < kPit4rRows; ++row)
      check.Whole(work.At(row, m), [&] {
        const int n = layout.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
        return n ? "Kwota poz. " + std::to_string(n) : std::string("Kwota deklaracji");
      });
    if (check.Tell(FormatMonthYear(d.year, m + 1), "Deklaracja nie została wypełniona.")) return false;
  }
  // The PIT-4 months are what was withheld in each month (PIT act art. 42
  // ust. 2 pkt 1 with art. 32 ust. 1: the advances of the lists paid in it):
  // a stored month the lists and bills no longer give, or a month without a
  // PIT-4 where they give figures, is named with both figures. A PIT-4 typed
  // over on purpose or filed already is the accountant's to keep: asked, No
  // the default, rather than refused outright ("Aktualizuj" would overwrite
  // it).
  std::vector<std::string> stale;
  // An empty list means nothing to ask. False here is a failed comparison, not a stale month, and
  // ends the filling without a question.
  if (!StalePit4Months(d.firmId, d.year, {}, true, stale)) return false;
  if (!stale.empty()) {
    std::string text =
        "Deklaracje PIT-4 tych miesięcy nie odpowiadają listom płac wypłaconym w tych miesiącach i rachunkom z "
        "ich dat (zaliczki pobiera się w miesiącu wypłaty, art. 42 ust. 2 pkt 1 i art. 32 ust. 1 ustawy o "
        "podatku dochodowym od osób fizycznych):";
    for (const std::string& line : stale) text += "\n" + line;
    if (!ui.AcceptStaleMonths(text + "\nCzy wypełnić PIT-4R z zapisanych deklaracji PIT-4 tak, jak są (np. "
                                     "poprawionych celowo albo już złożonych)?\nJeśli nie, otwórz PIT-4 tych "
                                     "miesięcy, zaktualizuj je („Aktualizuj”) i zapisz, a potem wypełnij PIT-4R "
                                     "ponownie."))
      return false;
  }
  // Needs no zeroing on Yes: a month without a row was never written to and still holds the zeros
  // set at the start. A year with no PIT-4 at all lists twelve months and can still be accepted.
  std::string missing;
  for (int m = 0; m < 12; ++m)
    if (!present[static_cast<std::size_t>(m)]) missing += (missing.empty() ? "" : ", ") + GetMonthAbbrev(m + 1);
  if (!missing.empty() && !ui.AcceptMissingMonths("Brak deklaracji PIT-4 za " + missing + " " + std::to_string(d.year) +
                                                  " roku.\nPrzyjąć zera i kontynuować?"))
    return false;
  while (!explanation.empty() && std::isspace(static_cast<unsigned char>(explanation.back()))) explanation.pop_back();
  // Lines are breaks plus one, so "a\nb" is 2. Trailing white space is removed first, otherwise a
  // final line break would count as a line of its own.
  std::size_t lines = 1;
  for (char c : explanation) lines += c == '\n';
  if (!explanation.empty() && lines > kPit4rExplanationLines) ui.TellExplanationCut(explanation);
  // The copy below has no bound of its own: explanation holds nine entries, so the limit passed
  // here must stay the size of that array.
  const std::vector<std::string> split = SplitExplanationLines(explanation, kPit4rExplanationLines, 80);
  std::copy(split.begin(), split.end(), work.explanation.begin());
  work.isNew = true;
  d = work;
  return true;
}
