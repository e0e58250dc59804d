/*
 * Prints a firm's sales register as a PDF, in a first pass that finds out which column groups hold
 * amounts and a second that prints. PrintSalesRegisterColumns drives both: CheckRates marks the
 * groups, the user's choice becomes a sorted column list, FitColumns decides orientation, widths
 * and a possible split into two parts, and SalesPrintout walks the months row by row. Register
 * column indexes 0 to 17 tie everything together: the caption table, the cell amounts, the page
 * sums and the receipt correction report share that order. Run has to succeed before Finish is
 * called, and the database is released between the two.
 */
#include "vatregisters/print/salesregister.h"

#include <algorithm>
#include <array>

#include "base/app/apphelpers.h"
#include "base/dates/calendar.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/sums/registrationpart.h"
#include "shell/app/apphelpers.h"
#include "vatrates/rates/vatrates.h"
#include "vatregisters/print/registerdata.h"
#include "vatregisters/print/registerpage.h"

namespace dao = platform::dao;

namespace salesreg {

namespace {

// The row number is the register column index, so an entry can't move without the cases of
// CellAmount, kGroupColumns and the amount columns of the correction report. A position counts
// only where line3 is nullptr; entries with their own third line carry -1.
constexpr ColumnDef kColumns[kColumnCount] = {
    {"Nazwa towaru lub usługi", "", "", -1, 130},
    {"Dokument nabycia", "dla", "faktur VAT marża", -1, 63},
    {"zwolnione", "od podatku", nullptr, 0, 48},
    {"nie podlega,", "z odliczeniem", nullptr, 1, 48},
    {"nie podlega,", "art.100 ust.1.4", nullptr, 2, 48},
    {"nie podlega,", "bez odliczenia", "", -1, 48},
    {"0%", "kraj", nullptr, 3, 48},
    {"0% kraj", "wg art.129", nullptr, 4, 48},
    {"3% albo 5%", "netto", nullptr, 5, 48},
    {"3% albo 5%", "VAT", nullptr, 6, 44},
    {"7% albo 8%", "netto", nullptr, 7, 48},
    {"7% albo 8%", "VAT", nullptr, 8, 44},
    {"22% albo 23%", "netto", nullptr, 9, 48},
    {"22% albo 23%", "VAT", nullptr, 10, 48},
    {"0%", "WDT", nullptr, 11, 48},
    {"0%", "eksport", nullptr, 12, 48},
    {"TAXI", "(art.114 ust.1)", "netto", -1, 48},
    {"TAXI", "(art.114 ust.1)", "VAT", -1, 44},
};

// The columns of each dialog group.
constexpr std::array<std::array<int, 2>, salescols::kGroupCount> kGroupColumns = {{
    {0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1},
    {8, 9}, {10, 11}, {12, 13}, {14, -1}, {15, -1}, {16, 17},
}};

// The fixed columns of part I: "Lp.", the day, number, tax number, name.
constexpr int kFixedWidths[] = {17, 9, 76, 61, 42};
// Each of the five columns takes 4 points beyond its width, the same gap FitColumns adds for every
// chosen column.
constexpr int kFixedTotal = 17 + 9 + 76 + 61 + 42 + 5 * 4;  // 225
constexpr int kPartTwoLead = 17 + 4;                        // part II's own "Lp."
constexpr int kPortraitWidth = static_cast<int>(vatreg::kPortraitFrame.Width());
constexpr int kLandscapeWidth = static_cast<int>(vatreg::kLandscapeFrame.Width());

// The amount of a column of a document (after scaling and conversion).
CAmount CellAmount(const DocRecord& d, int column) {
  // Columns 3 and 5 exclude each other through this flag, while column 4 repeats the amount of
  // column 3. A net of 100 with kArt100 and without the no-deduction flag shows 100 in both 3 and
  // 4 and nothing in 5.
  const bool noDeduction = d.vatFlags & vatflag::kNotSubjectNoDeduction;
  // Kinds other than 1 and 2 fold to 0, the domestic case, so a zero-rated net lands in exactly
  // one of columns 6, 14 and 15. Column 7 only repeats column 6 for art. 129.
  const int zeroKind = d.zeroRateKind == 1 || d.zeroRateKind == 2 ? d.zeroRateKind : 0;
  switch (column) {
    case 2: return d.netExempt;
    case 3: return noDeduction ? CAmount() : d.netNotSubject;
    case 4: return !noDeduction && (d.vatFlags & vatflag::kArt100) ? d.netNotSubject : CAmount();
    case 5: return noDeduction ? d.netNotSubject : CAmount();
    case 6: return zeroKind == 0 ? d.netZero : CAmount();
    case 7: return zeroKind == 0 && d.zeroRateArt129 ? d.netZero : CAmount();
    case 8: return d.netSuperReduced;
    case 9: return d.vatSuperReduced;
    case 10: return d.netReduced;
    case 11: return d.vatReduced;
    case 12: return d.netBasic;
    case 13: return d.vatBasic;
    case 14: return zeroKind == 2 ? d.netZero : CAmount();
    case 15: return zeroKind == 1 ? d.netZero : CAmount();
    case 16: return d.netTaxi;
    case 17: return d.vatTaxi;
  }
  return CAmount();
}

// Only columns 0 and 1 carry text; others, and a purchase document on a row that is not a margin
// sale, give an empty string.
std::string CellText(const DocRecord& d, int column) {
  if (column == 0) return vatreg::docview::GoodsDescription(d);
  if (column == 1 && vatreg::docview::IsMargin(d)) return vatreg::docview::MarginPurchaseDocument(d);
  return {};
}

// The groups in which a document has amounts, as stored.
void MarkGroups(const DocRecord& d, salescols::Values& found) {
  using namespace salescols;
  // Entries are only ever set to 1 and never cleared, so one array can collect the groups of all
  // documents in the period.
  if (!d.netExempt.IsZero()) found[kExempt] = 1;
  if (!d.netNotSubject.IsZero()) {
    if (d.vatFlags & vatflag::kNotSubjectNoDeduction) {
      found[kNotSubjectNoDeduction] = 1;
    } else {
      found[kNotSubjectDeductible] = 1;
      if (d.vatFlags & vatflag::kArt100) found[kArt100] = 1;
    }
    // The goods name is wanted only beside a non-zero amount not subject to tax; a description on
    // other documents does not bring the group in.
    if (!vatreg::docview::GoodsDescription(d).empty()) found[kGoodsName] = 1;
  }
  if (!d.netZero.IsZero()) {
    if (d.zeroRateKind == 1) {
      found[kExport] = 1;
    } else if (d.zeroRateKind == 2) {
      found[kIntraCommunity] = 1;
    } else {
      found[kZeroDomestic] = 1;
      if (d.zeroRateKind == 0 && d.zeroRateArt129) found[kArt129] = 1;
    }
  }
  // Either amount is enough, since a group switches its net and VAT columns on together.
  if (!d.netSuperReduced.IsZero() || !d.vatSuperReduced.IsZero()) found[kSuperReduced] = 1;
  if (!d.netReduced.IsZero() || !d.vatReduced.IsZero()) found[kReduced] = 1;
  if (!d.netBasic.IsZero() || !d.vatBasic.IsZero()) found[kBasic] = 1;
  if (!d.netTaxi.IsZero() || !d.vatTaxi.IsZero()) found[kTaxi] = 1;
  if (vatreg::docview::IsMargin(d) && !vatreg::docview::MarginPurchaseDocument(d).empty())
    found[kPurchaseDocument] = 1;
}

bool IsAmountColumn(int column) { return column >= kFirstAmountColumn; }

// Four points more for each column from `from` on while at least (or, for
// part II, more than) four are left; two passes.
void Spread(std::vector<int>& widths, const std::vector<int>& columns, std::size_t from,
            int& spare, bool strictlyMore) {
  // `from` is a position in `columns`, not a register column index. With widths 48 and 44, `from`
  // 0 and 14 points spare, the first pass gives 52 and 48, the second gives 56 to the first column
  // and stops with 2 points left.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = from; i < columns.size(); ++i) {
      if (strictlyMore ? spare <= 4 : spare < 4) return;
      widths[static_cast<std::size_t>(columns[i])] += 4;
      spare -= 4;
    }
}

}  // namespace

// The index is not checked here; it must be 0 to kColumnCount - 1.
const ColumnDef& Column(int index) { return kColumns[index]; }

// The condition of the ?: is the whole "or" expression. A range of months takes its base from the
// first month alone.
int FirstPosition(int year, int firstMonth) {
  return year >= 2014 || (year == 2013 && firstMonth >= 4) ? 10 : 20;
}

// Column 12 has position 9, so it reads "(poz.19)" with base 10 and "(poz.29)" with base 20.
std::string ThirdLine(int index, int firstPosition) {
  const ColumnDef& c = kColumns[index];
  if (c.line3) return c.line3;
  return "(poz." + std::to_string(firstPosition + c.position) + ")";
}

// Only a value of exactly 1 selects a group, and -1 fills the unused second place of single-column
// groups. The ascending order matters later: text columns 0 and 1 come before the amounts, which
// FitColumns and the search for the first summed column rely on.
std::vector<int> ColumnsOfGroups(const salescols::Values& values) {
  std::vector<int> out;
  for (int g = 0; g < salescols::kGroupCount; ++g)
    if (values[g] == 1)
      for (int c : kGroupColumns[static_cast<std::size_t>(g)])
        if (c >= 0) out.push_back(c);
  std::sort(out.begin(), out.end());
  return out;
}

// Tries one part on portrait, one part on landscape, then two parts on portrait and on landscape,
// and takes the first that fits. If none does, `fits` stays false and the part lists stay empty,
// so callers must test it before printing.
Layout FitColumns(const std::vector<int>& chosen) {
  Layout l;
  l.widths.resize(kColumnCount);
  for (int i = 0; i < kColumnCount; ++i) l.widths[static_cast<std::size_t>(i)] = kColumns[i].width;
  int total = 0;
  for (int c : chosen) total += kColumns[c].width + 4;
  int frameWidth = 0;
  int moved = 0;  // what part I takes of the chosen columns (one part: all)
  std::size_t split = chosen.size();
  if (kFixedTotal + total <= kPortraitWidth) {
    frameWidth = kPortraitWidth;
    moved = total;
  } else if (kFixedTotal + total <= kLandscapeWidth) {
    l.landscape = true;
    frameWidth = kLandscapeWidth;
    moved = total;
  } else {
    for (bool landscape : {false, true}) {
      const int width = landscape ? kLandscapeWidth : kPortraitWidth;
      int w = 0;
      std::size_t n = 0;
      while (n < chosen.size() && total - w + kPartTwoLead > width)
        w += kColumns[chosen[n++]].width + 4;
      if (kFixedTotal + w <= width) {
        l.landscape = landscape;
        l.twoParts = true;
        frameWidth = width;
        moved = w;
        split = n;
        break;
      }
    }
    if (!l.twoParts) return l;
  }
  l.fits = true;
  l.partOne.assign(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(split));
  l.partTwo.assign(chosen.begin() + static_cast<std::ptrdiff_t>(split), chosen.end());
  // Not negative, because each accepted layout has passed the width test with these same numbers.
  int spare = frameWidth - moved - kFixedTotal;
  // The name column gets the first claim on free space, growing from 42 to at most 167 points.
  // Something is left for the address only once it has its full 125.
  const int grow = std::min(spare, 125);
  l.nameWidth += grow;
  spare -= grow;
  // The address column needs at least 52 points plus its gap and takes at most 180. With 100 spare
  // it gets 96 and nothing remains; with 200 it gets 180 and 16 remain.
  if (spare >= 56) {
    l.addressWidth = std::min(spare - 4, 180);
    spare -= l.addressWidth + 4;
  }
  // Text columns that would open part II go to part I while they fit.
  while (!l.partTwo.empty() && !IsAmountColumn(l.partTwo.front()) &&
         kColumns[l.partTwo.front()].width + 4 <= spare) {
    // A text column needs 67 or 134 points with its gap, so this happens only after the address
    // has reached its full 180 points; a narrower address uses up the whole remainder.
    spare -= kColumns[l.partTwo.front()].width + 4;
    l.partOne.push_back(l.partTwo.front());
    l.partTwo.erase(l.partTwo.begin());
  }
  Spread(l.widths, l.partOne, 2, spare, false);
  if (l.twoParts) {
    // Part II shares the page width but not the fixed columns, so its spare room is counted anew
    // from its own "Lp." and columns.
    int partTwoSpare = frameWidth - kPartTwoLead;
    for (int c : l.partTwo) partTwoSpare -= kColumns[c].width + 4;
    Spread(l.widths, l.partTwo, 0, partTwoSpare, true);
  }
  return l;
}

namespace {

// One part of the sheet: its column table and the columns it prints.
struct Part {
  vatreg::ColumnTable table;
  std::vector<int> columns;        // register columns, in order
  std::vector<int> tableIndex;     // their places in the table
  int firstSummed = -1;            // table index of the first amount column
};

// Holds the state of one printing run. Rows drive the paging: PrintRow opens and closes pages as
// needed, and PrintMonth closes the last one. The row and page numbers and both sets of sums
// restart each month.
class SalesPrintout {
 public:
  SalesPrintout(std::int32_t firmId, std::string firmName, int year, int first, int last,
                const Layout& layout, bool star, ReportData* correction)
      : firmId_(firmId),
        firmName_(std::move(firmName)),
        year_(year),
        first_(first),
        last_(last),
        layout_(layout),
        star_(star),
        shading_(IsAlternateItems()),
        correction_(correction),
        doc_(firmId, layout.landscape),
        sums_(kColumnCount) {
    const vatreg::PageFrame& f = doc_.frame();
    std::vector<double> widths(std::begin(kFixedWidths), std::end(kFixedWidths));
    widths[4] = layout.nameWidth;
    if (layout.addressWidth) widths.push_back(layout.addressWidth);
    parts_[0].table = vatreg::ColumnTable(f.left, widths);
    parts_[1].table = vatreg::ColumnTable(f.left, {17});
    for (int p = 0; p < (layout.twoParts ? 2 : 1); ++p) {
      Part& part = parts_[p];
      for (int c : p == 0 ? layout.partOne : layout.partTwo) {
        part.columns.push_back(c);
        // Taken before Append, so the current size is the place the new column is about to get.
        part.tableIndex.push_back(part.table.size());
        if (IsAmountColumn(c) && part.firstSummed < 0) part.firstSummed = part.table.size();
        part.table.Append(layout.widths[static_cast<std::size_t>(c)]);
      }
    }
    // Follows the last month of the range; rows whose document has another rate era are the ones
    // that can get a star.
    rateSet_ = VatScaleForYearMonth(year, last);
    firstPosition_ = FirstPosition(year, first);
  }

  // One document reader serves all months. False means the document was not opened and no row was
  // read.
  bool Run(dao::CdbDatabase& db) {
    if (!doc_.Open("Dostawy")) return false;
    vatreg::DocumentReader documents(db, "SR", "DocID");
    for (int month = first_; month <= last_; ++month) PrintMonth(db, documents, month);
    return true;
  }

  bool Finish() {
    return doc_.Finish("Rejestr dostaw za " + FormatMonthRangeYear(year_, first_, last_),
                       "Dostawy", layout_.twoParts, IsDuplex());
  }

 private:
  int PartCount() const { return layout_.twoParts ? 2 : 1; }

  void PrintMonth(dao::CdbDatabase& db, vatreg::DocumentReader& documents, int month) {
    const PackedDate firstDay = MakePackedDate(year_, month, 1);
    const PackedDate lastDay = PackedLastDayOfMonth(year_, month);
    vatreg::SalesLines lines(db, firstDay, lastDay);
    month_ = month;
    pageNumber_ = 0;
    rowNumber_ = 0;
    sums_.ResetPeriod();
    correctionSums_.fill(CAmount());
    vatreg::SalesLine line;
    bool more = lines.Next(line);
    // The inner loop reads one line ahead: on leaving it, `line` is the first line of the next row
    // and `more` tells whether it exists. Amounts 100 and 23 with equal date, order and document
    // make one row of 123. Only adjacent lines are merged.
    while (more) {
      // Lines of one document with one date and order make one row.
      vatreg::SalesLine row = line;
      while ((more = lines.Next(line)) && line.date == row.date && line.order == row.order &&
             line.docId == row.docId)
        row.amount += line.amount;
      DocRecord d;
      documents.Read(row.docId, d);
      std::array<CAmount, kColumnCount> amounts{};
      // Scaling receives the total of the merged lines, so it has to follow the grouping, and
      // CellAmount has to wait until both scaling and conversion are done.
      ScaleToRegisterLine(db, RegisterTable::kSales, row.docId, row.date, row.amount, d);
      const bool marked = d.GetVatRateEra() != rateSet_;
      d.ConvertToPln();
      for (int c = kFirstAmountColumn; c < kColumnCount; ++c)
        amounts[static_cast<std::size_t>(c)] = CellAmount(d, c);
      // The invoice is still printed as a normal row below; its amounts are also collected so that
      // the month's closing row can take them back.
      if (vatreg::docview::IsReceiptInvoice(d)) TakeReceiptInvoice(d, row.date, amounts);
      PrintRow(row.date, d, amounts, marked);
    }
    bool anyCorrection = false;
    for (const CAmount& a : correctionSums_) anyCorrection |= !a.IsZero();
    if (anyCorrection) {
      std::array<CAmount, kColumnCount> amounts{};
      // Invoices to receipts of 100 and 50 in column 12 give a closing row of -150 there, so they
      // cancel out in the sums. The row passes through PrintRow like others, taking a row number
      // and, if needed, a new page.
      for (std::size_t c = 0; c < amounts.size(); ++c) amounts[c] = -correctionSums_[c];
      DocRecord text;
      text.SetContractorName("korekta dot. faktur VAT do paragonów");
      PrintRow(lastDay, text, amounts, false, true);
    }
    // A month without rows never opened a page and so prints nothing. Closing here makes the next
    // month begin on its own page.
    if (pageOpen_) EndPage();
  }

  void TakeReceiptInvoice(const DocRecord& d, PackedDate date,
                          const std::array<CAmount, kColumnCount>& amounts) {
    bool any = false;
    for (int c = kFirstAmountColumn; c < kColumnCount; ++c) {
      // Summed before the test for a report, because the closing row is printed for ranges of
      // months too, where `correction_` is null.
      correctionSums_[static_cast<std::size_t>(c)] += amounts[static_cast<std::size_t>(c)];
      any |= !amounts[static_cast<std::size_t>(c)].IsZero();
    }
    if (!correction_ || !any) return;
    // The cells must follow the order of the AddColumn calls in PrintSalesRegisterColumns: day,
    // number, tax number and name, then sixteen amounts for columns 2 to 17.
    correction_->AddRow();
    correction_->SetRowTag(d.ID);
    correction_->AddInt(PackedDay(date));
    correction_->AddText(d.GetNumber());
    correction_->AddText(d.GetContractorVatId());
    correction_->AddText(d.GetContractorName());
    for (int c = kFirstAmountColumn; c < kColumnCount; ++c)
      correction_->AddAmount(amounts[static_cast<std::size_t>(c)], true);
  }

  void PrintRow(PackedDate date, const DocRecord& d, const std::array<CAmount, kColumnCount>& a,
                bool marked, bool correctionRow = false) {
    if (!pageOpen_) StartPage();
    // The footer sums of a full page are drawn before this row is added to them, so the row counts
    // on the page where it stands.
    if (!cursor_.Fits()) {
      EndPage();
      StartPage();
    }
    const double y = cursor_.y();
    ++rowNumber_;
    const vatreg::PageFrame& f = doc_.frame();
    for (int p = 0; p < PartCount(); ++p) {
      vatreg::RegisterPage& page = *pages_[p];
      PdfPage& t = page.text();
      const vatreg::ColumnTable& table = parts_[p].table;
      if (cursor_.Shaded()) page.Shade(table.start(), y, table.width());
      t.ShowFieldText(table[0].x, y, table[0].width, std::to_string(rowNumber_), 1);
      if (p == 0) {
        if (star_ && marked) t.ShowText(f.left, y + 2, "*");
        t.ShowFieldText(table[1].x, y, table[1].width, vatreg::DayText(date), 1);
        if (!correctionRow) {
          t.ShowFieldText(table[2].x, y, table[2].width, d.GetNumber(), 0);
          t.ShowFieldText(table[3].x, y, table[3].width, d.GetContractorVatId(), 0);
        }
        t.ShowFieldText(table[4].x, y, table[4].width, d.GetContractorName(), 0);
        if (layout_.addressWidth && !correctionRow)
          t.ShowFieldText(table[5].x, y, table[5].width, d.GetContractorAddress(), 0);
      }
      const Part& part = parts_[p];
      for (std::size_t i = 0; i < part.columns.size(); ++i) {
        const int c = part.columns[i];
        const vatreg::TableColumn& col = table[part.tableIndex[i]];
        if (IsAmountColumn(c))
          t.ShowFieldText(col.x, y, col.width,
                          vatreg::RegisterAmount(a[static_cast<std::size_t>(c)], shading_), 1);
        else if (!correctionRow)
          t.ShowFieldText(col.x, y, col.width, CellText(d, c), 0);
      }
    }
    // Sums run over all amount columns, chosen or not, and outside the loop over parts, so each
    // amount is added once. EndPage picks out the printed ones.
    for (int c = kFirstAmountColumn; c < kColumnCount; ++c)
      sums_.Add(c, a[static_cast<std::size_t>(c)]);
    pageMarked_ |= marked;
    cursor_.Advance();
  }

  // Opens one page per part under a common page number. The vertical positions count down from the
  // frame's top and must agree with EndPage, which starts its separators at the same top - 18.
  void StartPage() {
    const vatreg::PageFrame& f = doc_.frame();
    ++pageNumber_;
    pageMarked_ = false;
    for (int p = 0; p < PartCount(); ++p) {
      pages_[p] = std::make_unique<vatreg::RegisterPage>(shading_);
      PdfPage& t = pages_[p]->text();
      const vatreg::ColumnTable& table = parts_[p].table;
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
      std::string title = "Rejestr dostaw firmy " + firmName_ + " za " +
                          FormatMonthYear(year_, month_) + ", str." + std::to_string(pageNumber_);
      if (layout_.twoParts) title += p == 0 ? ", część I" : ", część II";
      t.ShowText(f.left, f.top - 9, title);
      pages_[p]->HLine(f.left, table.end(), f.top - 18);
      t.SelectFont(true, false, false, 7);
      t.SetHorizontalScale(100);
      auto caption = [&](int index, const char* l1, const char* l2, const char* l3, int align) {
        const vatreg::TableColumn& c = table[index];
        t.ShowFieldText(c.x, f.top - 25, c.width, l1, align);
        t.ShowFieldText(c.x, f.top - 32, c.width, l2, align);
        t.ShowFieldText(c.x, f.top - 39, c.width, l3, align);
      };
      caption(0, "Lp.", "", "", 1);
      if (p == 0) {
        caption(1, "Dz", "m-", "ca", 1);
        caption(2, "Numer faktury", "", "", 2);
        caption(3, "NIP nabywcy", "", "", 2);
        caption(4, "Nazwa", "", "", 2);
        if (layout_.addressWidth) caption(5, "Adres", "", "", 2);
      }
      const Part& part = parts_[p];
      for (std::size_t i = 0; i < part.columns.size(); ++i) {
        const int c = part.columns[i];
        // The string returned by ThirdLine is a temporary; it lives until the call to caption
        // ends, so its pointer must not be kept.
        caption(part.tableIndex[i], kColumns[c].line1, kColumns[c].line2,
                ThirdLine(c, firstPosition_).c_str(), 2);
      }
      pages_[p]->HLine(f.left, table.end(), f.top - 41);
      // Rows are written without choosing a font, so the row font must be set again after the
      // captions.
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
    }
    // The first row lies 9 points below the header rule at top - 41, the same distance EndPage
    // uses to find the last rule from y.
    cursor_ = vatreg::RowCursor(f.top - 50, f.bottom + vatreg::kRowFloor);
    pageOpen_ = true;
  }

  void EndPage() {
    const vatreg::PageFrame& f = doc_.frame();
    const double y = cursor_.y();
    // Done once per page, before the loop, so that both parts draw their footers from the same
    // closed sums.
    sums_.CloseSums();
    // The captions stand 94 points left of the first summed column of part II
    // when it lies far enough right, else of part I.
    int captionPart = 0;
    // If part II opens with an amount column, only its narrow "Lp." stands to the left, too little
    // for 94 points, and the captions go to part I. A goods column of 130 points before the
    // amounts makes room.
    if (layout_.twoParts && parts_[1].firstSummed >= 0 &&
        parts_[1].table[parts_[1].firstSummed].left() >= f.left + 94)
      captionPart = 1;
    for (int p = 0; p < PartCount(); ++p) {
      const Part& part = parts_[p];
      const vatreg::ColumnTable& table = part.table;
      vatreg::FooterLayout footer;
      footer.y = y;
      footer.ruleStart = table.start();
      footer.ruleEnd = table.end();
      // A part without amount columns has no sums block.
      footer.sumsRuleStart = part.firstSummed < 0 ? table.end()
                             : p == 0             ? table[part.firstSummed].left() - 94
                                                  : f.left;
      footer.captions = p == captionPart;
      const Part& captioned = parts_[captionPart];
      // Without an amount column in the captioned part the captions start at the name column of
      // part I.
      footer.captionX = captioned.firstSummed >= 0
                            ? captioned.table[captioned.firstSummed].left() - 94
                            : parts_[0].table[4].x;
      for (std::size_t i = 0; i < part.columns.size(); ++i)
        if (IsAmountColumn(part.columns[i])) {
          const vatreg::TableColumn& c = table[part.tableIndex[i]];
          // The first value is the register column, the key under which PrintRow added the sums,
          // not the place in the table.
          footer.boxes.push_back({part.columns[i], c.x, c.width});
        }
      vatreg::RegisterPage& page = *pages_[p];
      vatreg::DrawFooter(page, sums_, footer, shading_);
      if (p == 0 && star_ && pageMarked_)
        page.text().ShowText(f.left, y - 24, "* stawki VAT inne niż aktualne");
      // Separators down to the last row's rule; those of the sums block on
      // to the last sums rule.
      auto edge = [&](double x) {
        // The half point keeps an edge lying on the block's start inside it despite rounding in
        // the floating-point positions.
        const bool sums = x >= footer.sumsRuleStart - 0.5;
        page.VLine(x, f.top - 18, sums ? y - 27 : y + 9);
      };
      edge(table.start());
      for (int i = 0; i < table.size(); ++i) edge(table[i].right);
      const PdfPage joined = page.Join();
      doc_.AddPage(joined, pageNumber_ == 1 && p == 0 ? GetMonthAbbrDot(month_).c_str() : nullptr);
      pages_[p].reset();
    }
    pageOpen_ = false;
  }

  std::int32_t firmId_;
  std::string firmName_;
  int year_, first_, last_;
  Layout layout_;
  bool star_;
  bool shading_;
  // Not owned; null for a range of months. The report must outlive this object.
  ReportData* correction_;
  vatreg::RegisterDocument doc_;
  Part parts_[2];
  std::uint8_t rateSet_ = 0;
  int firstPosition_ = 10;
  int month_ = 0;
  int pageNumber_ = 0;
  int rowNumber_ = 0;
  // True between StartPage and EndPage, which is also when the entries of `pages_` in use are set.
  bool pageOpen_ = false;
  bool pageMarked_ = false;
  vatreg::RowCursor cursor_;
  std::unique_ptr<vatreg::RegisterPage> pages_[2];
  vatreg::PageSums sums_;
  // The month's amounts of invoices to receipts by register column, kept with their own sign and
  // negated only for the closing row.
  std::array<CAmount, kColumnCount> correctionSums_{};
};

// The groups with amounts in the period, under a progress window; false
// after a database failure (shown).
bool CheckRates(dao::CdbDatabase& db, int year, int first, int last, salescols::Values& found) {
  const PackedDate firstDay = MakePackedDate(year, first, 1);
  const PackedDate lastDay = PackedLastDayOfMonth(year, last);
  std::unique_ptr<StepProgress> progress = CreateStepProgress();
  progress->SetText("Sprawdzenie jakie stawki stosowano");
  // Both end days count: 1 to 31 January differ by 30 days and give a range of 31.
  progress->SetRange(PackedDateDiffDays(lastDay, firstDay) + 1);
  try {
    vatreg::SalesLines lines(db, firstDay, lastDay);
    vatreg::DocumentReader documents(db, "SR", "DocID");
    vatreg::SalesLine line;
    std::int32_t previous = 0;
    bool started = false;
    while (lines.Next(line)) {
      progress->SetPos(PackedDateDiffDays(line.date, firstDay));
      // Saves reading a document again for its adjacent lines; one that returns later is read
      // twice, which changes nothing in the marks. `started` keeps a first id of 0 from passing as
      // a repeat.
      if (started && line.docId == previous) continue;
      started = true;
      previous = line.docId;
      DocRecord d;
      documents.Read(line.docId, d);
      MarkGroups(d, found);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const vatreg::PrintoutStopped&) {
    // Gives up without a message here, unlike the database error above; the caller simply returns
    // in both cases.
    return false;
  }
  return true;
}

}  // namespace

// Returns without printing when the year check, the database, the rate pass or the dialog ends the
// job; an empty or too wide choice is reported first.
void PrintSalesRegisterColumns(std::int32_t firmId, int modeA, int modeB, int modeC,
                               const std::string& firmName, int year, int firstMonth,
                               int lastMonth) {
  if (firstMonth != lastMonth && CheckYearSupported(2014, year)) return;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  dao::CdbDatabase& db = *ref.GetDatabase();
  salescols::Values values{};
  if (!CheckRates(db, year, firstMonth, lastMonth, values)) return;
  // The array goes in with the groups found and comes back with the user's choice, including the
  // star option read further down.
  if (!salescols::Choose(values)) return;
  const std::vector<int> chosen = ColumnsOfGroups(values);
  if (chosen.empty()) {
    MsgBox("Nie wybrano żadnych kolumn do wydrukowania");
    return;
  }
  const Layout layout = FitColumns(chosen);
  if (!layout.fits) {
    MsgBox("Jest zbyt wiele kolumn do wydrukowania");
    return;
  }
  std::unique_ptr<ReportData> correction;
  // Only a single month gets the correction report; for a range the pointer stays null, though the
  // closing correction rows are still printed.
  if (firstMonth == lastMonth) {
    correction = std::make_unique<ReportData>();
    ReportData& r = *correction;
    r.title = "Korekta raportu fiskalnego za " + FormatMonthYear(year, firstMonth) +
              " o faktury VAT wystawione do paragonów";
    r.subtitle = firmName;
    r.AddColumn("Dn.", 7, 1, 0, 2);
    r.AddColumn("Nr faktury", 20, 0, 0, 2);
    r.AddColumn("NIP", 14, 0, 0, 2);
    r.AddColumn("Nazwa nabywcy", 40, 0, 0, 2);
    const struct {
      const char* title;
      int width;
    } amounts[] = {{"Zwolnione", 13},          {"n/p z odliczeniem", 13},
                   {"n/p art.100 ust.1.4", 13}, {"n/p bez odliczenia", 13},
                   {"0% kraj", 13},            {"0%, art.129", 13},
                   {"Netto 5%", 13},           {"VAT 5%", 12},
                   {"Netto 8%", 13},           {"VAT 8%", 12},
                   {"Netto 23%", 13},          {"VAT 23%", 12},
                   {"0% WDT", 13},             {"0% eksport", 13},
                   {"Netto TAXI", 13},         {"VAT TAXI", 12}};
    for (const auto& a : amounts) r.AddColumn(a.title, a.width, 1, 1, 2);
  }
  SalesPrintout printout(firmId, firmName, year, firstMonth, lastMonth, layout,
                         values[salescols::kStar] != 0, correction.get());
  // The correction is offered when every line was read: a register stopped
  // at a line it cannot read leaves it short.
  bool walked = false;
  vatreg::RunPrintout([&] {
    if (printout.Run(db)) {
      walked = true;
      // Run has read everything and its readers are gone by now, so the database can be let go
      // before the document is finished. `db` must not be used after this.
      ref.Release();
      printout.Finish();
    }
  });
  if (!walked) return;
  vatreg::OfferReceiptCorrection(correction.get(),
                                 "Rejestr dostaw zawiera korektę dotyczącą faktur do "
                                 "paragonów.\nCzy sporządzić raport tych faktur?",
                                 "FryDoPar", firmId, modeA, modeB, modeC);
}

}  // namespace salesreg
