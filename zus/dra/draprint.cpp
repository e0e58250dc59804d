#include "zus/dra/draprint.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/amount/numberformat.h"
#include "base/dates/monthnames.h"
#include "base/files/fileerror.h"
#include "base/settings/profiles.h"
#include "ledger/print/printout.h"
#include "payroll/records/leave.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"
#include "zus/dra/payername.h"
#include "zus/dra/zusdra.h"

namespace pw = platform::win;

namespace {

constexpr double kPageTop = 827, kPageBottom = 15;
constexpr int kRowsPerPage = 61;

std::string MoneyOrZero(CAmount a, bool showZero) { return a.FormatEx(true, 2, showZero, false, true); }

void Right(PdfPage& t, double x, double y, double w, const std::string& s) {
  if (!s.empty()) t.ShowFieldText(x, y, w, s, 1);
}

// The fixed drawing of the DRA page, as the program ships it; empty after the
// message of a file that cannot be read.
bool LoadDrawing(PdfPage& page) {
  const std::string path = pw::JoinPath(pw::ProgramDir(), "ZUS_DRA");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || text.str().empty()) {
    ShowFileException(FileError::FromErrno(ENOENT, path));
    return false;
  }
  // The fonts the drawing names, so the page lists them.
  page.SelectFont(PdfFont::Helvetica, 6);
  page.SelectFont(PdfFont::HelveticaBold, 8);
  page.AppendString(pw::FromUtf8(text.str(), pw::CodePage::Windows1250));
  return true;
}

void DrawDraValues(const ZusDra& d, PdfPage& g, PdfPage& t) {
  t.SelectFont(PdfFont::HelveticaBold, 10);
  t.ShowText(328, 767, FormatMonthYear(d.year, d.month));
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowText(60, 724, d.payerNip);
  t.ShowText(139, 724, d.payerRegon);
  t.ShowText(219, 724, d.payerShortName);
  t.ShowText(60, 704, d.payerPesel);
  if (d.payerBirthDate != 0) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", PackedDay(d.payerBirthDate), PackedMonth(d.payerBirthDate),
                  PackedYear(d.payerBirthDate));
    t.ShowText(139, 704, date);
  }
  t.ShowText(219, 704, d.payerSurname + " " + d.payerFirstName);
  t.ShowText(60, 658, std::to_string(d.insuredPersons));
  t.ShowText(219, 658, FormatDoubleLocale(d.totalFte, 2));
  t.ShowText(379, 658, d.accidentRate.Format(true, true, true, true, false));

  t.SelectFont(PdfFont::Helvetica, 9);
  const double cols[] = {167, 229, 291, 353, 415, 477};
  const auto row = [&](double y, CAmount a, CAmount b, bool sum, CAmount c, CAmount e, CAmount f) {
    const CAmount values[] = {a, b, a + b, c, e, f};
    for (int i = 0; i < 6; ++i)
      if (i != 2 || sum) Right(t, cols[i], y, 58, FormatDraAmount(values[i]));
  };
  row(603, d.pensionTotal, d.disabilityTotal, true, d.sicknessTotal, d.accidentTotal,
      d.sicknessTotal + d.accidentTotal);
  row(589, d.pensionInsured, d.disabilityInsured, true, d.sicknessInsured, d.accidentInsured,
      d.sicknessInsured + d.accidentInsured);
  row(575, d.pensionPayer, d.disabilityPayer, true, CAmount(), d.accidentPayer, d.accidentPayer);
  row(561, d.pensionBudget, d.disabilityBudget, true, d.sicknessBudget, d.accidentBudget,
      d.sicknessBudget + d.accidentBudget);
  Right(t, 162, 543, 63, FormatDraAmount(d.socialDue));
  Right(t, 162, 529, 63, FormatDraAmount(d.benefitsPaid));
  Right(t, 162, 515, 63, FormatDraAmount(d.benefitsExcess));
  Right(t, 162, 501, 63, FormatDraAmount(d.socialToPay));
  Right(t, 162, 459, 63, FormatDraAmount(d.healthTotal));
  const bool zeros = !d.socialDue.IsZero();
  Right(t, 162, 417, 63, MoneyOrZero(d.fpTotal, zeros));
  Right(t, 162, 403, 63, MoneyOrZero(d.fgspTotal, zeros));
  Right(t, 162, 389, 63, MoneyOrZero(d.fpTotal + d.fgspTotal, zeros));
  Right(t, 162, 346, 63, FormatDraAmount(d.totalToPay));

  if (d.selfOnly && !d.hasHoliday) {
    if (!d.insured.empty()) {
      const ZusInsuredRec& r = *d.insured.front();
      Right(t, 224, 303, 63, r.titleCode);
      Right(t, 224, 289, 63, FormatDraAmount(r.pensionBase));
      Right(t, 224, 275, 63, FormatDraAmount(r.sicknessBase));
      Right(t, 224, 261, 63, FormatDraAmount(r.healthBase));
      if (d.year >= 2022) DrawOwnerHealthTable(d, r, g, t, 58, 230);
    } else if (!d.healthOnly.empty()) {
      // The payer insured for health only: that record's title and base.
      const ZusHealthOnlyRec& h = *d.healthOnly.front();
      Right(t, 224, 303, 63, h.titleCode);
      Right(t, 224, 261, 63, FormatDraAmount(h.healthBase));
    }
  }
}

// One RCA block from its top.
void DrawInsuredBlock(const ZusDra& d, const ZusInsuredRec& r, int number, double top, printout::Layers& l) {
  const int h = InsuredBlockHeight(d, r);
  PdfPage& t = l.text;
  l.Band(55, top - h, 6, h);
  l.Band(534, top - h, 6, h);
  l.Band(61, top - 32, 473, 6);
  l.Band(407, top - 74, 7, 48);
  l.Band(471, top - 20, 6, 20);
  const bool ppk = r.kind == ZusInsuredRec::kEmployee && d.year >= 2022;
  const bool table = r.kind == ZusInsuredRec::kOwner && d.year >= 2022 && h > 74;
  if (ppk || table) l.Band(61, top - 86, 473, 6);

  t.SelectFont(PdfFont::Helvetica, 8);
  Right(t, 30, top - 10, 23, std::to_string(number) + ".");
  t.SelectFont(PdfFont::Helvetica, 6);
  const double hx[] = {61, 324, 391, 431};
  const double hw[] = {259, 63, 36, 36};
  const char* heads[] = {"Nazwisko i imię", nullptr, "Kod tytułu ub.", "Wymiar etatu"};
  const std::string kind = FormatIdentifierKind(r.id.empty() ? 'P' : r.id[0]);
  for (int i = 0; i < 4; ++i) t.ShowFieldText(hx[i], top - 7, hw[i], heads[i] ? heads[i] : kind, 0);
  t.ShowFieldText(481, top - 7, 53, "Składki społ. razem", 0);
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowFieldText(hx[0], top - 17, hw[0], r.surname + " " + r.firstName, 0);
  t.ShowFieldText(hx[1], top - 17, hw[1], r.id.size() > 1 ? r.id.substr(1) : "", 0);
  t.ShowFieldText(hx[2], top - 17, hw[2], r.titleCode, 0);
  if (r.workTime.numerator != 0) t.ShowFieldText(hx[3], top - 17, hw[3], r.workTime.Format(false), 0);
  t.SelectFont(PdfFont::Helvetica, 9);
  Right(t, 481, top - 17, 53, FormatDraAmount(InsuredSocialTotal(r)));

  const double gx[] = {61, 157, 207, 257, 307, 357};
  t.SetHorizontalScale(83);
  const char* cols[] = {"Ubezpieczenie", "emerytalne", "rentowe", "chorobowe", "wypadkowe", "zdrowotne"};
  for (int i = 0; i < 6; ++i) t.ShowFieldText(gx[i], top - 42, i == 0 ? 92 : 46, cols[i], i == 0 ? 0 : 2);
  t.ShowFieldText(gx[0], top - 53, 92, "Podstawa wymiaru składki", 0);
  t.SetHorizontalScale(100);
  Right(t, gx[1], top - 53, 96, FormatDraAmount(r.pensionBase));
  Right(t, gx[3], top - 53, 96, FormatDraAmount(r.sicknessBase));
  Right(t, gx[5], top - 53, 46, FormatDraAmount(r.healthBase));
  t.SelectFont(PdfFont::Helvetica, 6);
  t.ShowText(gx[0], top - 60, "Składka");
  t.ShowText(gx[0], top - 66, "finansowana");
  t.ShowText(gx[0], top - 72, "przez");
  t.ShowText(100, top - 63, "ubezpieczonego");
  t.ShowText(100, top - 73, r.kind == ZusInsuredRec::kOwner ? "budżet państwa" : "płatnika");
  t.SelectFont(PdfFont::Helvetica, 9);
  const CAmount insured[] = {r.pensionInsured, r.disabilityInsured, r.sicknessInsured, r.accidentInsured, r.health};
  for (int i = 0; i < 5; ++i) Right(t, gx[i + 1], top - 63, 46, FormatDraAmount(insured[i]));
  const bool owner = r.kind == ZusInsuredRec::kOwner;
  const CAmount second[] = {owner ? r.pensionBudget : r.pensionPayer, owner ? r.disabilityBudget : r.disabilityPayer,
                            owner ? r.sicknessBudget : CAmount(), owner ? r.accidentBudget : r.accidentPayer};
  for (int i = 0; i < 4; ++i) Right(t, gx[i + 1], top - 73, 46, FormatDraAmount(second[i]));

  t.SelectFont(PdfFont::Helvetica, 6);
  t.ShowText(414, top - 42, "Zasiłki");
  t.ShowFieldText(452, top - 42, 20, "osób", 2);
  t.ShowFieldText(476, top - 42, 54, "kwota", 2);
  t.ShowText(416, top - 52, "rodzinny");
  t.ShowText(416, top - 62, "pielęgnacyjny");
  t.ShowText(416, top - 72, "razem");
  t.SelectFont(PdfFont::Helvetica, 8);
  if (r.familyAllowanceCount) Right(t, 452, top - 52, 20, std::to_string(r.familyAllowanceCount));
  if (r.nursingAllowanceCount) Right(t, 452, top - 62, 20, std::to_string(r.nursingAllowanceCount));
  Right(t, 476, top - 52, 54, FormatDraAmount(r.familyAllowance));
  Right(t, 476, top - 62, 54, FormatDraAmount(r.nursingAllowance));
  Right(t, 476, top - 72, 54, FormatDraAmount(r.familyAllowance + r.nursingAllowance));

  if (ppk) {
    t.SelectFont(PdfFont::Helvetica, 8);
    t.SetHorizontalScale(82);
    t.ShowText(65, top - 88, "Wpłata na PPK finansowana przez płatnika");
    t.SetHorizontalScale(100);
    Right(t, 209, top - 88, 46, FormatDraAmount(r.employerPpk));
  }
  if (table) DrawOwnerHealthTable(d, r, l.rules, t, 61, top - 80);
}

void TitleLine(PdfPage& t, const std::string& title, double from, double to, double y, const std::string& page) {
  t.SelectFont(PdfFont::HelveticaBold, 9);
  t.ShowFieldText(from, y, to - from, title, 2);
  if (!page.empty()) {
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(83);
    t.ShowFieldText(from, y, to - from, page, 1);
    t.SetHorizontalScale(100);
  }
}

std::string PageText(int page, int pages) {
  char text[48];
  std::snprintf(text, sizeof text, "strona %d z %d", page, pages);
  return text;
}

// A table of at most 61 rows a page, with its one- or two-line header.
struct TableColumn {
  double width;
  const char* head1;
  const char* head2;
  int align;
};

template <class Row>
void DrawTablePages(printout::Document& doc, const std::string& title, const std::vector<TableColumn>& cols,
                    int rows, Row&& rowTexts) {
  const int pages = PageCount(rows, kRowsPerPage);
  const bool shade = IsAlternateItems();
  double right = 40;
  for (const TableColumn& c : cols) right += c.width;
  for (int page = 0; page < pages; ++page) {
    printout::Layers l(true);
    PdfPage& t = l.text;
    const double titleY = kPageTop - 33;
    TitleLine(t, title, 40, right, titleY, pages > 1 ? PageText(page + 1, pages) : "");
    const double headTop = titleY - 8, headBottom = headTop - 16;
    t.SelectFont(PdfFont::Helvetica, 6);
    double x = 40;
    for (const TableColumn& c : cols) {
      if (c.head2) {
        t.ShowFieldText(x, headTop - 7, c.width, c.head1, 2);
        t.ShowFieldText(x, headTop - 14, c.width, c.head2, 2);
      } else {
        t.ShowFieldText(x, headTop - 10, c.width, c.head1, 2);
      }
      x += c.width;
    }
    const int first = page * kRowsPerPage;
    const int count = std::min(kRowsPerPage, rows - first);
    const double bottom = headBottom - 12 * count;
    l.Line(40, headTop, right, headTop);
    l.Line(40, headBottom, right, headBottom);
    l.Line(40, bottom, right, bottom);
    x = 40;
    for (std::size_t i = 0; i <= cols.size(); ++i) {
      l.Line(x, headTop, x, bottom);
      if (i < cols.size()) x += cols[i].width;
    }
    t.SelectFont(PdfFont::Helvetica, 9);
    for (int i = 0; i < count; ++i) {
      const double y = headBottom - 12 * (i + 1);
      if (shade && i % 2 == 0) l.Band(40, y, right - 40, 12);
      const std::vector<std::string> texts = rowTexts(first + i, shade);
      x = 40;
      for (std::size_t c = 0; c < cols.size() && c < texts.size(); ++c) {
        if (!texts[c].empty()) t.ShowFieldText(x + 1, y + 3, cols[c].width - 2, texts[c], cols[c].align);
        x += cols[c].width;
      }
    }
    doc.AddPage(l.Join());
  }
}

}  // namespace

std::string FormatDraAmount(CAmount a) { return a.FormatEx(true, 2, false, false, true); }

std::string FormatIdentifierKind(char kind) {
  switch (kind) {
    case '1':
      return "Dowód osobisty";
    case '2':
      return "Paszport";
    case 'N':
      return "NIP";
    default:
      return "PESEL";
  }
}

std::string FormatIdentifier(const ZusPersonRef& person) {
  if (person.id.empty()) return {};
  return std::string(1, person.id[0]) + " " + person.id.substr(1);
}

std::string FormatShortDotDate(PackedDate date) {
  if (date == 0) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", PackedDay(date), PackedMonth(date), PackedYear(date) % 100);
  return text;
}

bool PrintZusDra(const ZusDra& d) {
  PdfPage drawing(16384);
  if (!LoadDrawing(drawing)) return false;
  printout::Document doc(d.isFirm ? printout::Subject::Firm : printout::Subject::Owner, d.payerId, false);
  if (!doc.Open("DRA")) return false;

  printout::Layers values(true);
  DrawDraValues(d, values.rules, values.text);
  const PdfPage valuePage = values.Join();
  const std::uint16_t streams[] = {doc.pdf().AddPage(drawing), doc.pdf().AddPage(valuePage)};
  doc.pdf().AddOutline(streams, 2, nullptr);

  const std::string month = FormatMonthYear(d.year, d.month);
  if (!(d.selfOnly && !d.hasHoliday) && !d.insured.empty()) {
    int page = 0, number = 0;
    std::size_t next = 0;
    while (next < d.insured.size()) {
      printout::Layers l(true);
      ++page;
      TitleLine(l.text, "ZUS RCA za " + month, 61, 534, 794, "strona " + std::to_string(page));
      double top = 779;
      bool first = true;
      for (; next < d.insured.size(); ++next) {
        const ZusInsuredRec& r = *d.insured[next];
        const int h = InsuredBlockHeight(d, r);
        if (!first && top - h < kPageBottom) break;
        DrawInsuredBlock(d, r, ++number, top, l);
        top -= h + 16;
        first = false;
      }
      doc.AddPage(l.Join());
    }
  }
  if (!d.selfOnly && !d.healthOnly.empty()) {
    const std::vector<TableColumn> cols = {{16, "Lp.", nullptr, 1},          {252, "Nazwisko i imię", nullptr, 0},
                                           {64, "Identyfikator", nullptr, 0}, {31, "Kod tytułu", "ubezpiecz.", 0},
                                           {58, "Podstawa wymiaru", "składki", 1}, {53, "Składka", nullptr, 1}};
    DrawTablePages(doc, "ZUS RZA za " + month, cols, static_cast<int>(d.healthOnly.size()), [&](int i, bool blank) {
      const ZusHealthOnlyRec& r = *d.healthOnly[static_cast<std::size_t>(i)];
      return std::vector<std::string>{std::to_string(i + 1),
                                      r.person->surname + " " + r.person->firstName,
                                      FormatIdentifier(*r.person),
                                      r.titleCode,
                                      FormatAmountOrDash(r.healthBase, blank),
                                      FormatAmountOrDash(r.health, blank)};
    });
  }
  if (!d.breaks.empty()) {
    const std::vector<TableColumn> cols = {
        {16, "Lp.", nullptr, 1},         {196, "Nazwisko i imię", nullptr, 0}, {64, "Identyfikator", nullptr, 0},
        {31, "Kod tytułu", "ubezpiecz.", 0}, {19, "Kod", "przerwy", 0},      {35, "Od dnia", nullptr, 0},
        {35, "Do dnia", nullptr, 0},     {15, "Ilość", "dni", 1},              {20, "Kod", "choroby", 0},
        {46, "Kwota", nullptr, 1}};
    DrawTablePages(doc, "ZUS RSA za " + month, cols, static_cast<int>(d.breaks.size()), [&](int i, bool blank) {
      const ZusBreakRec& r = *d.breaks[static_cast<std::size_t>(i)];
      return std::vector<std::string>{std::to_string(i + 1),
                                      r.person->surname + " " + r.person->firstName,
                                      FormatIdentifier(*r.person),
                                      r.person->titleCode,
                                      r.code,
                                      FormatShortDotDate(r.from),
                                      FormatShortDotDate(r.to),
                                      r.days,
                                      InsertDotInCode(r.sicknessCode),
                                      FormatAmountOrDash(r.amount, blank)};
    });
  }
  return doc.Finish("ZUS DRA za " + month + " (raport)", "DRA");
}

bool PrintOwnerDra(std::int32_t ownerId, int year, int month) {
  ZusDra dra(ZusDra::ForOwner{}, ownerId, year, month);
  return dra.Compute() && ConfirmPayerNamed(dra) && PrintZusDra(dra);
}

bool PrintFirmDra(std::int32_t firmId, int year, int month) {
  ZusDra dra(ZusDra::ForFirm{}, firmId, year, month);
  return dra.Compute() && ConfirmPayerNamed(dra) && PrintZusDra(dra);
}
