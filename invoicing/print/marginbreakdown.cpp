/*
 * Draws the VAT margin breakdown as further pages of a PDF: a seller and title heading, a table of
 * lines, then totals by rate. The heading is one content stream shared by the pages, while a
 * page's own rows collect in a SpecPage, whose buffers are merged when it is finished. start and
 * finish bracket a page, and a full page is finished before a new one replaces it. Purchases and
 * margins are summed here from the rows; the sale total and the amounts by rate come from p, which
 * must be filled beforehand.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bank/currency/ratetext.h"
#include "base/amount/amount.h"
#include "base/settings/profiles.h"
#include "base/text/compose.h"
#include "base/validators/euvat.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdfpage.h"
#include "firms/firmrecord.h"
#include "invoicing/model/correction.h"
#include "invoicing/print/pagelayout.h"
#include "vatrates/rates/vatrates.h"

namespace invoiceprint {

namespace {

// With 4 points added per column the widths make kSpecWidth, 516 + 32 = 548, and starting at kLeft
// (24) they end at kSpecRight, 572. Change one and the others must follow, or the horizontal rules
// no longer meet the last separator.
constexpr double kSpecWidths[8] = {18, 84, 60, 84, 84, 84, 18, 84};
constexpr double kSpecRight = 572;
constexpr double kSpecWidth = 548;

// Text boxes are inset 2 points from both edges of their column: the first begins at 26 and its
// column ends at 46, where the next one starts.
struct SpecColumns {
  double textX[8];
  double right[8];
  SpecColumns() {
    double x = kLeft;
    for (int i = 0; i < 8; ++i) {
      textX[i] = x + 2;
      x += kSpecWidths[i] + 4;
      right[i] = x;
    }
  }
};

// Text and lines have separate buffers because PDF allows no path drawing inside a text object,
// and start leaves the text object open until finish. y is the top edge of the next row and falls
// down the page.
struct SpecPage {
  PdfPage text{32768};
  PdfPage fill{32768};
  PdfPage lines{8192};
  double y = 0;
  int number = 1;
};

// Adds both diagonals of a box to the path; nothing shows until finish strokes it.
void Cross(PdfPage& lines, double x1, double y1, double x2, double y2) {
  lines.MoveTo(x1, y1);
  lines.LineTo(x2, y2);
  lines.MoveTo(x1, y2);
  lines.LineTo(x2, y1);
}

}  // namespace

void AddMarginBreakdownPages(PdfDocument& pdf, const InvoicePrint& p, bool euNip,
                                 const CorrectionDoc* correction) {
  const ClipInvoice& doc = *p.doc;
  const FirmRecord& firm = *p.firm;
  const SpecColumns c;
  const bool shading = IsAlternateItems();
  const double top = firm.PrintLogo() ? p.settingsTop : p.textTop;
  auto money = [&](CAmount a) { return FormatAmountOrDash(a, shading); };

  PdfPage header(32768);
  header.BeginText();
  header.SelectFont(PdfFont::HelveticaBold, 9);
  header.SetHorizontalScale(83);
  // Measured in the bold font at scale 83, so that both labels get a field of one width and both
  // values start at the same x.
  const double sw = std::ceil(header.TextWidth("Sprzedawca:"));
  header.ShowFieldText(kLeft, top - 9, sw, "Sprzedawca:", 1);
  header.SelectFont(PdfFont::Helvetica, 9);
  header.SetHorizontalScale(100);
  header.ShowText(std::trunc(kLeft + sw + 5.976), top - 9, firm.fullName);
  header.SetHorizontalScale(83);
  header.ShowFieldText(kLeft, top - 21, sw, "NIP:", 1);
  header.SetHorizontalScale(100);
  header.ShowText(std::trunc(kLeft + sw + 5.976), top - 21, euNip ? MakeVatIdWithPrefix(firm.Nip()) : firm.Nip());
  header.SelectFont(PdfFont::HelveticaBold, 9);
  std::string title = std::string(correction ? "Specyfikacja VAT marża do faktury korygującej "
                                             : "Specyfikacja VAT marża do faktury ") +
                      std::to_string(doc.number) +
                      AppendSlashPart(doc.suffix, doc.series) + " z dnia " + doc.issueDate.Format(true);
  if (IsForeignCurrency(doc.currency.Code()))
    title += ", w walucie obcej " + doc.currency.Code() + " " + FormatRateInPln(doc.currency);
  header.ShowFieldText(kLeft, top - 45, kSpecWidth, title, 1);
  header.SelectFont(PdfFont::Helvetica, 8);
  const char* row1[8] = {"", "Cena", "", "Wartość", "Wartość", "", "", ""};
  const char* row2[8] = {"Lp.", "nabycia", "Ilość", "nabycia", "sprzedaży", "Marża", "", "Kwota"};
  for (int i = 0; i < 8; ++i) {
    if (*row1[i]) header.ShowFieldText(c.textX[i], top - 64, kSpecWidths[i], row1[i], 1);
    if (*row2[i]) header.ShowFieldText(c.textX[i], top - 72, kSpecWidths[i], row2[i], 1);
  }
  // This heading spans the rate and tax columns, which is why finish stops the separator between
  // them at headerBottom.
  header.ShowFieldText(c.textX[6], top - 64, 107, "Podatek", 2);
  header.ShowText(c.textX[6], top - 72, "Stawka");
  header.EndText();
  const std::uint16_t headerStream = pdf.AddContentStream(header);
  const double tableTop = top - 57;
  const double headerBottom = top - 74;

  auto start = [&](SpecPage& page) {
    if (shading) page.fill.SetGray("0.9");
    page.text.BeginText();
    page.text.SelectFont(PdfFont::Helvetica, 9);
    page.text.SetHorizontalScale(100);
    page.lines.SetLineWidth(0);
    if (page.number >= 2) page.text.ShowFieldText(kLeft, top - 9, kSpecWidth, "str." + std::to_string(page.number), 1);
    for (double y : {tableTop, headerBottom}) {
      page.lines.MoveTo(kLeft, y);
      page.lines.LineTo(kSpecRight, y);
    }
    page.y = headerBottom;
  };
  auto finish = [&](SpecPage& page, double rowsBottom) {
    page.text.EndText();
    page.lines.MoveTo(kLeft, rowsBottom);
    page.lines.LineTo(kLeft, tableTop);
    for (int i = 0; i < 8; ++i) {
      page.lines.MoveTo(c.right[i], rowsBottom);
      page.lines.LineTo(c.right[i], i == 6 ? headerBottom : tableTop);
    }
    page.lines.Stroke();
    // Text is painted in the fill colour, so black must return before the text follows in the same
    // stream, or the rows would take the shading's grey.
    page.fill.SetGray("0");
    PdfPage stream(0);
    // The fills go first so that the shading lies under the lines and the text.
    stream.Assign(page.fill).Assign(page.lines).Assign(page.text);
    const std::uint16_t streams[2] = {headerStream, pdf.AddContentStream(stream)};
    pdf.AddPageOfStreams(streams, 2);
  };

  auto page = std::make_unique<SpecPage>();
  start(*page);
  // The rows: every line of an invoice; of a correction each changed item's
  // line before and, starred, after it.
  struct SpecRow {
    const InvLine* line;
    const InvLine* before;  // the starred row's line before
    // The item's place in its document, from 1; a starred row holds 0 and prints the star instead.
    int ordinal;
  };
  std::vector<SpecRow> specRows;
  if (correction) {
    for (std::size_t i = 0; i < correction->items.size(); ++i) {
      const CorrItem& item = correction->items[i];
      // Skipped items keep their place in the numbering: with the first and third of three
      // corrected, the rows read 1, *, 3, *. In an advance correction an unchanged item is
      // compared with itself, so it adds nothing to the totals.
      if (!item.Corrected() && !correction->IsAdvanceType()) continue;
      specRows.push_back({&item.before, nullptr, static_cast<int>(i) + 1});
      specRows.push_back({item.Corrected() ? &item.after : &item.before, &item.before, 0});
    }
  } else {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) specRows.push_back({&doc.lines[i], nullptr, static_cast<int>(i) + 1});
  }
  // A sale below the purchase value gives a zero margin, not a negative one, so one line's loss
  // does not reduce the margin of the others.
  auto marginOf = [](const InvLine& l) {
    const CAmount purchase = l.PurchaseValue(), sale = l.Value();
    return sale < purchase ? CAmount() : sale - purchase;
  };
  // The printed texts of a line by column. Index 0 stays empty for the caller's number or star,
  // and index 7 unless the tax is reckoned by item.
  auto cells = [&](const InvLine& l) {
    std::vector<std::string> out(8);
    out[1] = money(l.PurchasePrice());
    out[2] = l.QuantityAsAmount().FormatEx(true, p.quantityDecimals, true, false, true);
    out[3] = money(l.PurchaseValue());
    out[4] = money(l.Value());
    out[5] = money(marginOf(l));
    out[6] = VatRateText(l.rateCode, doc.rateSet);
    if (doc.taxByItem) {
      const CRatio r = VatRateForCode(l.rateCode, doc.rateSet);
      CAmount vat = marginOf(l);
      // The margin includes its VAT, so the tax is taken out of it rather than added: with a rate
      // value of 2300, a margin of 123 gives 123 * 2300 / 12300 = 23.
      vat.MulDiv(r.GetValue(), static_cast<std::uint16_t>(10000 + r.GetValue())).Round(2);
      out[7] = money(vat);
    }
    return out;
  };
  CAmount purchases, margins;
  int shaded = 0;
  bool starred = false;
  for (const SpecRow& row : specRows) {
    // A row takes 12 points and may end exactly on kBottom: at y = 27 it still fits, below that a
    // new page begins.
    if (page->y < kBottom + 12) {
      const int n = page->number;
      finish(*page, page->y);
      page = std::make_unique<SpecPage>();
      page->number = n + 1;
      start(*page);
    }
    const double rowTop = page->y;
    const double base = rowTop - 9;
    const InvLine& line = *row.line;
    // The first row is shaded, then every second one; the count runs on over page breaks.
    if (shading && shaded % 2 == 0) {
      page->fill.Rectangle(kLeft, rowTop - 12, kSpecWidth, 12);
      page->fill.Fill();
    }
    ++shaded;
    // Taken after the page break above, since replacing the page destroys the old buffers.
    PdfPage& t = page->text;
    const std::vector<std::string> now = cells(line);
    if (row.before) {
      starred = true;
      t.ShowFieldText(c.textX[0], base, kSpecWidths[0], "*", 1);
      const std::vector<std::string> old = cells(*row.before);
      for (int i = 1; i < 8; ++i) {
        // Compared as printed, so a difference lost in formatting counts as unchanged.
        if (now[static_cast<std::size_t>(i)] == old[static_cast<std::size_t>(i)]) {
          // The ditto mark of an unchanged cell.
          const double a = c.textX[i], width = kSpecWidths[i], m = a + width / 2, y = base + 3;
          // A rule with a gap around the middle and two ticks in the gap. In column 1 (a = 48, m =
          // 90) it runs from 48 to 87 and from 94 to 132, with ticks at 89 and 92.
          page->lines.MoveTo(a, y);
          page->lines.LineTo(m - 3, y);
          page->lines.MoveTo(m + 4, y);
          page->lines.LineTo(a + width, y);
          page->lines.MoveTo(m - 1, y - 2);
          page->lines.LineTo(m - 1, y + 2);
          page->lines.MoveTo(m + 2, y - 2);
          page->lines.LineTo(m + 2, y + 2);
        } else {
          t.ShowFieldText(c.textX[i], base, kSpecWidths[i], now[static_cast<std::size_t>(i)], 1);
        }
      }
      // A correction totals only the change: a purchase value going from 100 to 120 adds 20. The
      // row before is therefore left out of the sums below.
      purchases += line.PurchaseValue() - row.before->PurchaseValue();
      margins += marginOf(line) - marginOf(*row.before);
    } else {
      t.ShowFieldText(c.textX[0], base, kSpecWidths[0], std::to_string(row.ordinal), 1);
      for (int i = 1; i < 8; ++i)
        if (!now[static_cast<std::size_t>(i)].empty())
          t.ShowFieldText(c.textX[i], base, kSpecWidths[i], now[static_cast<std::size_t>(i)], 1);
      if (!correction) {
        purchases += line.PurchaseValue();
        margins += marginOf(line);
      }
    }
    page->y = rowTop - 12;
  }
  std::vector<int> codes;
  for (int code = 0; code < 12; ++code)
    if (!p.rows[static_cast<std::size_t>(code)].value.IsZero() || !p.rows[static_cast<std::size_t>(code)].vat.IsZero())
      codes.push_back(code);
  // Room for the totals row, a row per rate and the closing texts, kept together on one page. Two
  // rates need 15 + 36 + 21 = 72, which puts the net sale's baseline exactly on kBottom; a
  // purchase document takes 12 more.
  const double need = kBottom + 12.0 * (static_cast<double>(codes.size()) + 1) + 21 + (doc.purchaseDoc.empty() ? 0 : 12);
  if (page->y < need) {
    const int n = page->number;
    finish(*page, page->y);
    page = std::make_unique<SpecPage>();
    page->number = n + 1;
    start(*page);
  }
  const double lastRow = page->y;
  PdfPage& t = page->text;
  page->lines.MoveTo(kLeft, lastRow);
  page->lines.LineTo(kSpecRight, lastRow);
  double y = lastRow - 9;
  t.ShowFieldText(c.textX[2], y, kSpecWidths[2], correction ? "Korekta:" : "Razem:", 1);
  t.ShowFieldText(c.textX[3], y, kSpecWidths[3], money(purchases), 1);
  t.ShowFieldText(c.textX[4], y, kSpecWidths[4], money(p.gross), 1);
  t.ShowFieldText(c.textX[5], y, kSpecWidths[5], margins.FormatEx(true, 2, true, false, true), 1);
  // A total over several rates has no single rate, so that cell is crossed out.
  Cross(page->lines, c.right[5], lastRow, c.right[6], lastRow - 12);
  double bottom = lastRow - 12;
  page->lines.MoveTo(c.right[0], bottom);
  page->lines.LineTo(kSpecRight, bottom);
  CAmount vatPln, netSale;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const RateRow& r = p.rows[static_cast<std::size_t>(codes[i])];
    y -= 12;
    if (i == 0) t.ShowFieldText(c.textX[2], y, kSpecWidths[2], "w tym:", 1);
    t.ShowFieldText(c.textX[4], y, kSpecWidths[4], money(r.value), 1);
    t.ShowFieldText(c.textX[6], y, kSpecWidths[6], VatRateText(static_cast<std::uint8_t>(codes[i]), doc.rateSet), 1);
    t.ShowFieldText(c.textX[7], y, kSpecWidths[7], money(r.vat), 1);
    vatPln += r.vatPln;
    // Net here is the whole sale less the VAT on the margin: a purchase of 377 sold for 500 has a
    // margin of 123, VAT of 23 and a net sale of 477.
    netSale += r.value - r.vat;
  }
  if (!codes.empty()) {
    // Known only after the loop, so it is written back on the totals row.
    t.ShowFieldText(c.textX[7], lastRow - 9, kSpecWidths[7], money(vatPln), 1);
    const double rowsBottom = bottom - 12.0 * static_cast<double>(codes.size());
    // Purchase value and margin are not split by rate; their cells beside the rate rows are
    // crossed out as one box each.
    Cross(page->lines, c.right[2], bottom, c.right[3], rowsBottom);
    Cross(page->lines, c.right[4], bottom, c.right[5], rowsBottom);
    bottom = rowsBottom;
    page->lines.MoveTo(c.right[0], bottom);
    page->lines.LineTo(kSpecRight, bottom);
  }
  // finish draws its separators only down to lastRow, so the totals need their own.
  for (int i = 1; i <= 7; ++i) {
    page->lines.MoveTo(c.right[i], bottom);
    page->lines.LineTo(c.right[i], lastRow);
  }
  // The star's legend fits in the 21 points left above the net sale line; the font goes back to 9
  // for the texts after it.
  if (starred) {
    t.ShowFieldText(c.textX[0], bottom - 9, kSpecWidths[0], "*", 1);
    t.SelectFont(PdfFont::Helvetica, 7);
    t.ShowText(c.right[0], bottom - 9, "pozycja po korekcie");
    t.SelectFont(PdfFont::Helvetica, 9);
  }
  t.ShowText(kLeft, bottom - 21, std::string(correction ? "Korekta wartości sprzedaży netto: " : "Wartość sprzedaży netto: ") +
                                     netSale.FormatEx(true, 2, true, false, true));
  if (!doc.purchaseDoc.empty()) t.ShowText(kLeft, bottom - 33, "Dokument nabycia: " + doc.purchaseDoc);
  finish(*page, lastRow);
}

}  // namespace invoiceprint
