/*
 * Prints a person's yearly income cards, a page for each kind of income present, with two tables
 * of twelve months and a total. CollectIncomeCard first gathers the data, walking the payroll
 * lists by payout month and summing rows through AddRow; PrintIncomeCard opens no document until
 * that has succeeded. The year picks a CardForm, whose column lists drive both CardBackground,
 * which draws the grid and captions, and the loop that fills in the figures. Both sides rely on
 * the same grid constants and column order, which keeps values under their captions.
 */
#include "payroll/print/incomecard.h"

#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ledger/print/printout.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

using A = CardAmount;

// A value column: an amount, or one of the columns worked out per month.
enum class Special { kNone, kRunningIncome, kAdvanceDate, kAdditionsLessDues };
// The special value decides what is printed: the amount is read for kNone alone, while the other
// cases name their amounts in PrintIncomeCard.
struct CardColumn {
  A amount;
  Special special;
  const char* caption;  // its two lines split by '|'
};
constexpr CardColumn C(A a, const char* caption) { return {a, Special::kNone, caption}; }

constexpr CardColumn kRunning{A::kTaxBase, Special::kRunningIncome, "dochód|narastająco"};
constexpr CardColumn kAdvanceDate{A::kAdvance, Special::kAdvanceDate, "data wpłaty|zaliczki"};
constexpr CardColumn kAdditions = C(A::kAdditions, "dodatki do|wypłaty");
// Up to 2022 the union dues had no column: the additions print less them.
constexpr CardColumn kAdditionsLessDues{A::kAdditions, Special::kAdditionsLessDues, "dodatki do|wypłaty"};
constexpr CardColumn kBasic = C(A::kBasic, "wynagrodzenie|podstawowe");
constexpr CardColumn kHoliday = C(A::kHoliday, "wynagrodzenie|urlopowe");
constexpr CardColumn kBonus = C(A::kBonus, "premia|i dodatki");
constexpr CardColumn kSick = C(A::kSick, "wynagrodzenie|chorobowe");
constexpr CardColumn kBenefits = C(A::kBenefits, "zasiłki|ZUS");
constexpr CardColumn kGross = C(A::kGross, "suma|wynagrodzenia");
constexpr CardColumn kZusBase = C(A::kZusBase, "podstawa|ZUS");
constexpr CardColumn kPension = C(A::kPension, "składka|emerytalna");
constexpr CardColumn kDisability = C(A::kDisability, "składka|rentowa");
constexpr CardColumn kSickness = C(A::kSickness, "składka|chorobowa");
constexpr CardColumn kHealth = C(A::kHealth, "składka|zdrowotna");
constexpr CardColumn kHealthBase = C(A::kHealthBase, "podstawa|zdrowotnej");
constexpr CardColumn kPpkRevenue = C(A::kPpkRevenue, "przychód|z PPK");
constexpr CardColumn kIncome = C(A::kIncome, "przychód|całkowity");
constexpr CardColumn kMiddleClass = C(A::kMiddleClass, "ulga dla klasy|średniej");
constexpr CardColumn kCost = C(A::kCost, "koszty|uzyskania");
constexpr CardColumn kTaxBase = C(A::kTaxBase, "dochód");
constexpr CardColumn kTaxDue = C(A::kTaxDue, "podatek|należny");
constexpr CardColumn kDeducted = C(A::kHealthDeducted, "zdrowotne|odliczone");
constexpr CardColumn kWithheld = C(A::kHealthWithheld, "zdrowotne|potrącone");
constexpr CardColumn kDeferred = C(A::kDeferred, "przedłużenie|terminu poboru");
constexpr CardColumn kAdvance = C(A::kAdvance, "zaliczka|na podatek");
constexpr CardColumn kRaise = C(A::kAdvanceRaise, "podwyżka|zaliczki");
constexpr CardColumn kCut = C(A::kAdvanceCutAndRefund, "obniżka zaliczki|/zwrot nadpłaty");
constexpr CardColumn kAllowances = C(A::kAllowances, "zasiłki");
constexpr CardColumn kUnions = C(A::kUnions, "na związki|zawodowe");
constexpr CardColumn kEePpk = C(A::kEePpk, "wpłata|na PPK");
constexpr CardColumn kPayment = C(A::kPayment, "kwota|do wypłaty");

// The two tables of 13 columns of each form: up to 2021, 2022, from 2023.
struct CardForm {
  CardColumn upper[13];
  CardColumn lower[13];
};
// The position in a list is the position on paper. A list with fewer than 13 columns would still
// compile, but its last captions would be null and CardBackground builds a string from each of
// them. The order of the forms must match the index worked out in FormOf.
constexpr CardForm kForms[] = {
    {{kBasic, kHoliday, kBonus, kSick, kBenefits, kGross, kPension, kDisability, kSickness, kPpkRevenue, kIncome,
      kCost, kTaxBase},
     {kRunning, kTaxDue, kHealth, kDeducted, kWithheld, kAdvance, kRaise, kCut, kAdvanceDate, kAllowances,
      kAdditionsLessDues, kEePpk, kPayment}},
    {{kBasic, kHoliday, kBonus, kSick, kBenefits, kGross, kPension, kDisability, kSickness, kHealth, kPpkRevenue,
      kIncome, kMiddleClass},
     {kCost, kTaxBase, kRunning, kTaxDue, kDeferred, kAdvance, kRaise, kCut, kAdvanceDate, kAllowances,
      kAdditionsLessDues, kEePpk, kPayment}},
    {{kBasic, kHoliday, kBonus, kSick, kBenefits, kGross, kZusBase, kPension, kDisability, kSickness, kHealthBase,
      kHealth, kPpkRevenue},
     {kIncome, kCost, kTaxBase, kRunning, kAdvance, kRaise, kCut, kAdvanceDate, kAllowances, kAdditions, kUnions,
      kEePpk, kPayment}},
};
// Years before 2021 take the first form too, and years after 2022 the last, so a new layout needs
// an entry in kForms and a change here.
const CardForm& FormOf(int year) { return kForms[year <= 2021 ? 0 : year == 2022 ? 1 : 2]; }

constexpr const char* kMonthNames[] = {"STY.", "LUT.", "MAR.", "KWI.", "MAJ.", "CZE.",
                                       "LIP.", "SIE.", "WRZ.", "PAŹ.", "LIS.", "GRU."};
// Indexed by the card number that IncomeCardOf returns.
constexpr const char* kCardSuffix[] = {"", " z innych źródeł", " nieopodatkowanych"};

// The grid: the month column, then 13 columns of 56 points; the lower table
// 221 points under the upper one.
constexpr double kGridLeft = 40, kMonthRight = 65, kColumnWidth = 56, kGridRight = 793;
// The heights depend on each other: twelve rows of 14 points under the captions end at 445 - 168 =
// 277, the top of the total row. The lower table starts at 467 - 221 = 246, which leaves 14 points
// below the upper one.
constexpr double kTableTop = 467, kCaptionBottom = 445, kTotalTop = 277, kTableBottom = 260, kLowerShift = 221;
// Leaves two points of padding on either side of a column: 65 + 2 = 67 and 56 - 4 = 52.
constexpr double kValueX = 67, kValueWidth = 52;
constexpr double kFirstBaseline = 433, kRowStep = 14, kTotalBaseline = 264;

// k may be 13, which gives the right edge of the last column: 65 + 56 * 13 = 793, the same as
// kGridRight.
double ColumnLeft(int k) { return kMonthRight + kColumnWidth * k; }

// The form of a year: labels, the two tables with their bands, captions and
// the crossed-out totals.
PdfPage CardBackground(const CardForm& form) {
  printout::Layers l(true);
  l.text.SelectFont(true, false, false, 9);
  l.text.SetHorizontalScale(83);
  const char* labels[] = {"firma:", "pracownik:", "PESEL:", "NIP:"};
  for (int i = 0; i < 4; ++i) l.text.ShowText(kGridLeft, 549 - 12.0 * i, labels[i]);
  l.text.ShowText(708, 549, "okres zatrudnienia:");
  for (int table = 0; table < 2; ++table) {
    const double shift = kLowerShift * table;
    const double top = kTableTop - shift, captionBottom = kCaptionBottom - shift, bottom = kTableBottom - shift;
    l.Band(kGridLeft, captionBottom, kGridRight - kGridLeft, top - captionBottom);
    l.Band(kGridLeft, bottom, kMonthRight - kGridLeft, captionBottom - bottom);
    l.Line(kGridLeft, top, kGridRight, top);
    // Thirteen lines bound the twelve month rows; the last one also tops the total row.
    for (int m = 0; m <= 12; ++m) l.Line(kGridLeft, captionBottom - kRowStep * m, kGridRight, captionBottom - kRowStep * m);
    l.Line(kGridLeft, bottom, kGridRight, bottom);
    l.Line(kGridLeft, top, kGridLeft, bottom);
    for (int k = 0; k <= 13; ++k) l.Line(ColumnLeft(k), top, ColumnLeft(k), bottom);
    for (int m = 0; m < 12; ++m) l.text.ShowText(kGridLeft + 2, kFirstBaseline - kRowStep * m - shift, kMonthNames[m]);
    l.text.ShowText(kGridLeft + 2, kTotalBaseline - shift, "razem");
    const CardColumn* columns = table == 0 ? form.upper : form.lower;
    for (int k = 0; k < 13; ++k) {
      const std::string caption = columns[k].caption;
      // A caption without a bar, such as "dochód", goes whole into the first line, because substr
      // up to npos takes everything. It is then set at 453 instead of 458, nearer the middle of
      // the caption band.
      const std::size_t bar = caption.find('|');
      const std::string one = caption.substr(0, bar);
      const std::string two = bar == std::string::npos ? "" : caption.substr(bar + 1);
      const double x = ColumnLeft(k) + 2, w = kColumnWidth - 4;
      printout::FittedField(l.text, x, (two.empty() ? 453 : 458) - shift, w, one, 83, 50);
      printout::FittedField(l.text, x, 449 - shift, w, two, 83, 50);
      if (columns[k].special == Special::kRunningIncome || columns[k].special == Special::kAdvanceDate) {
        // Nothing to add up: the total cell is crossed out.
        l.Line(ColumnLeft(k), bottom, ColumnLeft(k + 1), kTotalTop - shift);
        l.Line(ColumnLeft(k), kTotalTop - shift, ColumnLeft(k + 1), bottom);
      }
    }
  }
  return l.Join();
}

std::string CardFigure(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

}  // namespace

// Adds to what is there, so several payroll rows of one month build up in the same cell, and the
// same method serves the yearly total. Some columns take several fields: the bonus column sums
// premia_brutto, the bonus entries and poza_zus.
void IncomeCardMonth::AddRow(const PayrollEntry& e) {
  auto add = [this](A a, const CAmount& v) { amounts[static_cast<std::size_t>(a)] += v; };
  add(A::kBasic, e.basic_salary);
  add(A::kHoliday, e.urlopowe);
  add(A::kBonus, e.premia_brutto);
  for (const CAmount& b : e.bonus) add(A::kBonus, b);
  add(A::kBonus, e.poza_zus);
  add(A::kSick, e.sick_pay);
  add(A::kBenefits, e.zasilki_zus);
  add(A::kGross, e.gross);
  add(A::kZusBase, e.podst_zus);
  add(A::kPpkRevenue, e.dochod1);
  add(A::kIncome, e.income);
  add(A::kMiddleClass, e.kl_sr);
  add(A::kCost, e.cost);
  add(A::kTaxBase, e.tax_base);
  add(A::kTaxDue, e.tax_due);
  add(A::kHealthDeducted, e.zdrow_odl);
  add(A::kDeferred, e.cut2022);
  add(A::kAdvance, e.zal);
  add(A::kAdvanceRaise, e.podwyz_zal);
  add(A::kAdvanceCutAndRefund, e.obniz_zal);
  add(A::kAdvanceCutAndRefund, e.zwrot);
  add(A::kAdditions, e.dodatek1);
  add(A::kAdditions, e.dodatek2);
  // Kept apart from the additions, although some forms print the difference, because the newest
  // form shows the two in columns of their own.
  add(A::kUnions, e.unions);
  add(A::kAllowances, e.zasil_rodzin);
  add(A::kAllowances, e.zasil_pieleg);
  add(A::kHealthWithheld, e.zdrow_potrac);
  add(A::kEePpk, e.ee_ppk);
  add(A::kPayment, e.payment);
  add(A::kHealthBase, e.podst_zdrow);
  add(A::kPension, e.ee_emeryt);
  add(A::kDisability, e.ee_rent);
  add(A::kSickness, e.chorob);
  add(A::kHealth, e.zdrow);
}

// The order of the tests matters: a row that is both tax_free and other_src goes to card 2.
int IncomeCardOf(const PayrollEntry& row) { return row.tax_free ? 2 : row.other_src ? 1 : 0; }

// Fills the dates by month, 0 for January. Months without a record keep what the caller passed in,
// so the array should come in zeroed, as zero is taken for no date when printing. After a failure
// some dates may already be filled.
bool GetPit4AdvancePayDate(std::int32_t firmId, int year, std::array<PackedDate, 12>& dates) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "pit4_zal", "PrimaryKey", dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(year * 12))});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      // Turns the stored month count into an index: for 2023 the base is 24276, so 24281 gives 5,
      // June. The seek may land beyond the year, and the range test then ends the loop before the
      // array is touched.
      const int m = static_cast<std::uint16_t>(mth) - year * 12;
      if (m < 0 || m > 11) break;
      dates[static_cast<std::size_t>(m)] = ReadPackedDate(rs, "pay_date");
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool CollectIncomeCard(const IncomeCardSetup& setup, IncomeCardData& data) {
  // Starts from empty sums, since AddRow only adds and a reused object would count its old rows
  // again.
  data = IncomeCardData{};
  PayrollPersonKeys keys;
  keys.Set(setup.pesel, setup.employeeId);
  if (keys.count == 0) return false;
  PayRefTable refs(setup.firmId);
  if (!refs.Load()) return false;
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, setup.firmId, "payroll", "main", dao::dbReadOnly);
    // The walk covers the year's twelve payout months, while the rows are fetched by the list's
    // own month. A December 2022 list paid out in January 2023 therefore counts in January of the
    // 2023 card.
    for (bool more = refs.Begin(setup.year * 12, setup.year * 12 + 11, PayRefTable::kByPayout, 0); more;
         more = refs.Next()) {
      const std::size_t month = static_cast<std::size_t>(refs.GetCurrentMonth() % 12);
      ForEachPersonRow(rs, refs.listMonth, keys, [&](const PayrollEntry& r) {
        const std::size_t card = static_cast<std::size_t>(IncomeCardOf(r));
        data.cards[card][month].AddRow(r);
        // Slot 12 holds the year's total. It is fed by the same rows as the months, so the total
        // row needs no adding up when printed.
        data.cards[card][12].AddRow(r);
        data.present[card] = true;
      });
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  std::vector<EmploymentRec> employments;
  if (!EmploymentRec::LoadAll(setup.firmId, setup.employeeId, employments)) return false;
  // Goes through the employments from the end of the list and stops at three periods; annexes are
  // passed over and don't use up a place.
  for (auto it = employments.rbegin(); it != employments.rend() && data.periods.size() < 3; ++it)
    if (!it->annex) data.periods.push_back(FormatPackedDate(it->from_date) + " .. " + FormatPackedDate(it->thru_date));
  return GetPit4AdvancePayDate(setup.firmId, setup.year, data.advanceDates);
}

bool PrintIncomeCard(const IncomeCardSetup& setup) {
  IncomeCardData data;
  if (!CollectIncomeCard(setup, data)) return false;
  if (data.present[1] || data.present[2])
    MsgBox("Dokument składa się z więcej niż jednej strony (karty)", MB_OK | MB_ICONINFORMATION);

  printout::Document doc(printout::Subject::Firm, setup.firmId, true);
  if (!doc.Open("KartaPrz")) return false;
  const CardForm& form = FormOf(setup.year);
  // The background and the heading are the same for all cards, so each is stored once and shared
  // by the pages.
  const std::uint16_t background = doc.pdf().AddContentStream(CardBackground(form));
  PdfPage head(4096);
  head.BeginText();
  head.SelectFont(true, false, false, 9);
  head.SetHorizontalScale(100);
  // These baselines, 12 points apart from 549 down, match the labels drawn by CardBackground; move
  // both together.
  head.ShowText(80, 549, setup.firmName);
  head.ShowText(80, 537, setup.firstName + " " + setup.surname);
  head.ShowText(80, 525, setup.pesel);
  head.ShowText(80, 513, setup.nip);
  head.SetHorizontalScale(83);
  // Three periods land at 537, 525 and 513, under the label at 549.
  for (std::size_t i = 0; i < data.periods.size(); ++i)
    head.ShowText(708, 537 - 12.0 * static_cast<double>(i), data.periods[i]);
  head.EndText();
  const std::uint16_t headStream = doc.pdf().AddContentStream(head);

  for (std::size_t k = 0; k < 3; ++k) {
    // A kind of income without payroll rows gets no page.
    if (!data.present[k]) continue;
    const auto& card = data.cards[k];
    PdfPage t(32768);
    t.BeginText();
    t.SelectFont(true, true, false, 11);
    t.SetHorizontalScale(100);
    char title[128];
    std::snprintf(title, sizeof title, "Karta przychodów%s za rok %d", kCardSuffix[k], setup.year);
    t.ShowFieldText(0, 492, printout::kLandscapeRight - printout::kLandscapeLeft, title, 2);
    t.SelectFont(true, false, false, 9);
    t.SetHorizontalScale(83);
    for (int table = 0; table < 2; ++table) {
      const CardColumn* columns = table == 0 ? form.upper : form.lower;
      for (int c = 0; c < 13; ++c) {
        const CardColumn& col = columns[c];
        const double x = kValueX + kColumnWidth * c;
        // Declared inside the column loop, so the accumulation starts from zero for each column;
        // the months must run in order within it.
        CAmount running;
        for (std::size_t m = 0; m <= 12; ++m) {
          // For March (m = 2) in the lower table this gives 433 - 28 - 221 = 184, and for its
          // total row 264 - 221 = 43.
          const double y = (m == 12 ? kTotalBaseline : kFirstBaseline - kRowStep * static_cast<double>(m)) -
                           kLowerShift * table;
          const IncomeCardMonth& month = card[m];
          switch (col.special) {
            case Special::kRunningIncome:
              // With tax bases of 3000 in January and 2500 in February, the cells show 3000 and
              // 5500. At m = 12 the yearly total is added on top, which does no harm because that
              // value isn't printed.
              running += month[A::kTaxBase];
              if (m < 12) printout::Field(t, x, y, kValueWidth, CardFigure(running), 1);
              break;
            case Special::kAdvanceDate:
              // The dates belong to the firm, not the person, so a month in which this card has no
              // advance must stay blank even if a date is known.
              if (m < 12 && data.advanceDates[m] != 0 && !month[A::kAdvance].IsZero())
                t.ShowFieldText(x, y, kValueWidth, FormatPackedDate(data.advanceDates[m]), 2);
              break;
            case Special::kAdditionsLessDues:
              // Holds for the total row as well, since slot 12 sums additions and dues separately:
              // 100 less 30 prints as 70.
              printout::Field(t, x, y, kValueWidth, CardFigure(month[A::kAdditions] - month[A::kUnions]), 1);
              break;
            case Special::kNone:
              printout::Field(t, x, y, kValueWidth, CardFigure(month[col.amount]), 1);
              break;
          }
        }
      }
    }
    t.EndText();
    // Only the figures are new for each card; the stream must be ended with EndText before it is
    // added here.
    const std::uint16_t streams[] = {background, headStream, doc.pdf().AddContentStream(t)};
    doc.pdf().AddPageOfStreams(streams, 3);
  }
  char title[64];
  std::snprintf(title, sizeof title, "Karta przychodów za %d", setup.year);
  return doc.Finish(title, "KartaPrz");
}
