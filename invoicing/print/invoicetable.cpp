/*
 * Draws the item table of an invoice over one or more pages and the closing blocks under it, and
 * returns the numbers of the page streams. Each page collects shading, text and lines in three
 * separate buffers that are joined only when it is finished, so blocks may add to them in any
 * order. The cursor page.y moves down as rows are added. Before going on, the loop asks whether
 * the next row, or after the last item the whole closing part, still fits. Rows also gather the
 * legal bases of exempt items in p.bases, so the closing part can be measured only after the last
 * row.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdfpage.h"
#include "firms/firmrecord.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/print/pagelayout.h"
#include "invoicing/print/textblocks.h"
#include "vatrates/rates/vatrates.h"

namespace invoiceprint {

std::string Money(CAmount a, int decimals) { return a.FormatEx(true, decimals, true, false, true); }

namespace {

// Both helpers count code points, so a multi-byte character is never cut in half. A text shorter
// than the limit comes back whole.
std::string Prefix(std::string_view text, std::size_t chars) {
  const std::u32string cps = ToCodePoints(text);
  return FromCodePoints(std::u32string_view(cps).substr(0, chars));
}
std::string Suffix(std::string_view text, std::size_t from) {
  const std::u32string cps = ToCodePoints(text);
  // Tested beforehand because substr throws when the start lies beyond the end.
  return from >= cps.size() ? std::string() : FromCodePoints(std::u32string_view(cps).substr(from));
}

}  // namespace

// ItemRow and the page-break check both use this count, so the space reserved for a row agrees
// with the space it takes.
int DescrLines(const InvLine& line) {
  ItemDescription d;
  for (int i = 0; i < 6; ++i) d[static_cast<std::size_t>(i)] = line.DescriptionLine(i);
  return DescrLineCount(d);
}

// Only adds to the path; nothing is visible until the page's lines are stroked.
void Rule(Page& page, double x1, double x2, double y) {
  page.lines.MoveTo(x1, y);
  page.lines.LineTo(x2, y);
}

// Types of 2 and above and margin documents below type 1 have no code column. ItemRow also checks
// that the layout gave the column a width.
bool CodeColumn(const InvoicePrint& p) {
  return (p.doc->type < 1 && p.doc->marginKind == 0) || p.doc->type == 1;
}

namespace {
bool CodeHeaderBefore2020(const InvoicePrint& p) {
  // An explicit codeDate takes precedence over the issue date, and 1 July 2020 itself already gets
  // the newer heading.
  return (p.codeDate.IsNull() ? p.doc->issueDate : p.codeDate) < CDate(2020, 7, 1);
}
}  // namespace

void ColumnHeader(Page& page, const InvoicePrint& p) {
  const Columns& c = p.cols;
  const ClipInvoice& doc = *p.doc;
  const double top = page.y;
  Rule(page, kLeft, c.R, top);
  auto at = [&](int slot, double y, const char* text, int align) {
    page.text.ShowFieldText(c.textX[static_cast<std::size_t>(slot)], y, c.width[static_cast<std::size_t>(slot)], text,
                            align);
  };
  // Baseline of the lowest heading line. The header ends 3 points under it, so it is 12 points
  // high with one line and 20 with two; FinishPage relies on the 20.
  double last = top - 9;
  if (p.vatColumns) {
    last = top - 17;
    at(4, top - 9, "Cena jedn.", 1);
    at(6, top - 9, "Wartość", 1);
    // One heading centred over both the rate and the tax amount columns, including the gap between
    // them.
    page.text.ShowFieldText(c.textX[7], top - 9, c.width[7] + 4.248 + c.width[8], "Podatek", 2);
    at(9, top - 9, "Wartość", 1);
    at(4, last, doc.grossPricing ? "brutto" : "netto", 1);
    at(6, last, "netto", 1);
    page.text.ShowText(c.textX[7], last, "Stawka");
    // The tax column of a foreign currency invoice is headed in PLN because the rate summary
    // prints the tax there from vatPln.
    at(8, last, doc.currency.IsHome() ? "Kwota" : "Kwota PLN", 1);
    at(9, last, "brutto", 1);
  } else {
    at(4, last, "Cena jednostkowa", 1);
    at(9, last, "Wartość", 1);
  }
  at(0, last, "Lp.", 1);
  at(1, last, "Nazwa", 0);
  at(3, last, "J.m.", 0);
  at(5, last, "Ilość", 1);
  if (CodeColumn(p)) {
    if (CodeHeaderBefore2020(p)) {
      at(2, last, "PKWiU", 0);
    } else if (doc.type == 1 || p.codeOneLine) {
      at(2, last, "CN lub PKWiU", 0);
    } else {
      at(2, last + 8, "CN lub", 0);
      at(2, last, "PKWiU", 0);
    }
  }
  if (p.shadeHeader) {
    page.fill.Rectangle(kLeft, last - 3, c.W, top - (last - 3));
    page.fill.Fill();
  }
  Rule(page, kLeft, c.R, last - 3);
  page.y = last - 3;
}

void StartPage(Page& page, const InvoicePrint& p) {
  // Opens the text object that FinishPage closes and sets the light grey used by every shaded box
  // of the page. A line width of 0 is the thinnest line the device can draw.
  page.fill.SetGray("0.9");
  page.text.BeginText();
  page.text.SelectFont(PdfFont::Helvetica, 8);
  page.text.SetHorizontalScale(100);
  page.lines.SetLineWidth(0);
  // Continuation pages carry no invoice header, so they repeat the title, date and seller with the
  // page number and start near the top margin.
  if (page.number >= 2) {
    const std::string line = p.title + " z dnia " + p.doc->issueDate.Format(true) + ", sprzedawca: " + p.firm->fullName;
    if (p.correction) {
      // A correction's continuation line is cut to the width, at full scale.
      page.text.ShowFieldText(kLeft, p.settingsTop - 8, p.cols.W, line, 0);
      page.text.ShowFieldText(kLeft, p.settingsTop - 8, p.cols.W, "str." + std::to_string(page.number), 1);
      page.y = p.settingsTop - 8;
    } else {
      page.text.SetHorizontalScale(83);
      page.text.ShowText(kLeft, p.settingsTop - 8, line);
      page.text.ShowFieldText(kLeft, p.settingsTop - 8, p.cols.W, "str." + std::to_string(page.number), 1);
      page.text.SetHorizontalScale(100);
      page.y = p.settingsTop - 16;
    }
  } else {
    // The first page begins where DrawHeader stopped.
    page.y = p.tableTop;
  }
  // Kept before the column header moves y, as the vertical lines are later drawn from this height.
  page.top = page.y;
  ColumnHeader(page, p);
  page.top = page.top;
  page.text.SelectFont(PdfFont::Helvetica, 9);
  // The header was drawn at full width; the rows start from the layout's own scale for numbers.
  page.text.SetHorizontalScale(p.numberScale);
}

// The left border and the separators of the present columns over the rows,
// the footer, and the page written as one stream.
std::uint16_t FinishPage(PdfDocument& pdf, Page& page, const InvoicePrint& p, double rowsBottom, double tableTop) {
  // The footer is left out when the content reaches within 72 points of the bottom limit. It looks
  // at page.y, so that must already lie under the closing blocks, not just under the rows.
  if (page.y >= kBottom + 72) {
    page.text.SelectFont(PdfFont::Helvetica, 7);
    page.text.SetHorizontalScale(100);
    page.text.ShowFieldText(kLeft, 25, p.cols.W, "druk: " + (p.footer.empty() ? GetApplicationName() : p.footer), 2);
  }
  page.text.EndText();
  Rule(page, kLeft, kLeft, tableTop);
  page.lines.LineTo(kLeft, rowsBottom);
  // Absent columns are skipped; their right edge equals that of the column before and would draw
  // the same line twice.
  for (int s = 0; s < kSlots; ++s) {
    if (!p.cols.Present(s)) continue;
    const double x = p.cols.right[static_cast<std::size_t>(s)];
    // The line between rate and tax amount starts under the 20-point header, so it does not cut
    // through the heading shared by both columns.
    page.lines.MoveTo(x, s == 7 ? tableTop - 20 : tableTop);
    page.lines.LineTo(x, rowsBottom);
  }
  page.lines.Stroke();
  // Last entry of the shading buffer: the text that follows would otherwise be painted in the
  // light grey, since PDF fills glyphs with the same colour as shapes.
  page.fill.SetGray("0");
  PdfPage stream(0);
  // Shading goes first so that it lies beneath the text, whatever the order in which the blocks
  // were drawn.
  stream.Assign(page.fill).Assign(page.text).Assign(page.lines);
  return pdf.AddContentStream(stream);
}

// Draws one item; returns the row's bottom.
void ItemRow(Page& page, InvoicePrint& p, const InvLine& line, int ordinal) {
  // The row's bottom is left in page.y. Its height comes from the description alone, so no other
  // cell may use more lines than that.
  const Columns& c = p.cols;
  const ClipInvoice& doc = *p.doc;
  PdfPage& t = page.text;
  const double base = page.y - 12;
  const int lines = DescrLines(line);
  auto slot = [&](int s, double y, const std::string& text, int align) {
    t.ShowFieldText(c.textX[static_cast<std::size_t>(s)], y, c.width[static_cast<std::size_t>(s)], text, align);
  };
  t.SetHorizontalScale(p.numberScale);
  slot(0, base, std::to_string(ordinal), 1);
  if (CodeColumn(p) && c.Present(2)) {
    const std::string code = line.Classification();
    const double w2 = c.width[2];
    t.SetHorizontalScale(p.codeScale);
    const double width = std::ceil(t.TextWidth(code));
    const bool pkob = code.rfind("PKOB ", 0) == 0;
    // The code is printed on one line when it fits or when the table has no VAT columns. Too wide
    // a code is squeezed if it has under 11 characters; a longer one is split after the ninth
    // character, but only when the description has a second line to make room for it.
    if (!p.vatColumns || width <= w2) {
      slot(2, base, code, 0);
    } else if (!pkob) {
      if (ToCodePoints(code).size() < 11) {
        t.SetHorizontalScale(84);
        slot(2, base, code, 0);
      } else if (lines >= 2) {
        slot(2, base, Prefix(code, 9), 0);
        slot(2, base - 12, Suffix(code, 9), 0);
      } else {
        t.SetHorizontalScale(64);
        slot(2, base, code, 0);
      }
    } else if (lines == 1) {
      // Scales the code down to the column and takes one more percent off for rounding. A code 52
      // points wide at scale 83 in a column of 39 gives 62 - 1 = 61.
      t.SetHorizontalScale(static_cast<int>(std::lround(w2 * p.codeScale / width)) - 1);
      slot(2, base, code, 0);
    } else {
      slot(2, base, "PKOB", 0);
      // Skips the five characters of "PKOB ", already printed on the line above without its space.
      slot(2, base - 12, Suffix(code, 5), 0);
    }
  }
  const std::string unit = line.Unit();
  t.SetHorizontalScale(p.codeScale);
  // Rounded up to a whole point. A unit wider than its column is narrowed in proportion: 24 points
  // at scale 83 in a column of 18 gives 62.
  const double unitWidth = std::trunc(t.TextWidth(unit) + 1);
  if (unitWidth > c.width[3]) t.SetHorizontalScale(static_cast<int>(std::lround(p.codeScale * c.width[3] / unitWidth)));
  slot(3, base, unit, 0);
  t.SetHorizontalScale(p.numberScale);
  slot(4, base, Money(line.price, AmountDecimals(line.price, 2)), 1);
  slot(5, base, Money(line.QuantityAsAmount(), p.quantityDecimals), 1);
  const CAmount value = line.Value();
  if (p.vatColumns) {
    // The entered value belongs in the gross or the net column, depending on how the invoice is
    // priced. The opposite column and the tax are filled only when tax is counted per item.
    slot(doc.grossPricing ? 9 : 6, base, Money(value), 1);
    if (doc.taxByItem) {
      const CRatio r = VatRateForCode(line.rateCode, doc.rateSet);
      CAmount vat = value;
      if (doc.grossPricing) {
        // Takes the tax out of a gross value, with the rate in hundredths of a percent: 123.00 at
        // 2300 is 123.00 * 2300 / 12300 = 23.00, leaving 100.00 net.
        vat.MulDiv(r.GetValue(), static_cast<std::uint16_t>(10000 + r.GetValue())).Round(2);
        slot(6, base, Money(value - vat), 1);
      } else {
        // Adds the tax to a net value: 100.00 at 23% gives 23.00, so 123.00 gross.
        vat.MulRatio(r).Round(2);
        slot(9, base, Money(value + vat), 1);
      }
      slot(8, base, Money(vat), 1);
    }
    t.SetHorizontalScale(p.codeScale);
    slot(7, base, VatRateText(line.rateCode, doc.rateSet), 1);
  } else {
    slot(9, base, Money(value), 1);
  }
  t.SetHorizontalScale(p.descriptionScale);
  for (int i = 0; i < lines; ++i) slot(1, base - 12 * i, line.DescriptionLine(i), 0);
  t.SetHorizontalScale(p.numberScale);
  // A one-line row is 16 points high, and each further description line adds 12.
  page.y = base - 12 * (lines - 1) - 4;
  Rule(page, kLeft, c.R, page.y);
  // Collected while drawing, since ClosingLines and ExemptionBlock need the full set once the last
  // item is done.
  if (line.rateCode == 3 && doc.type != 1) p.bases.Add(line.exemptKind, line.ExemptText());
}

int NonEmptyRates(const InvoicePrint& p) {
  int n = 0;
  // The same test by which RateSummaryBlock skips a row, so the height reserved matches the rows
  // printed.
  for (const RateRow& r : p.rows) n += !r.value.IsZero() || !r.vatPln.IsZero();
  return n;
}

// The height of the closing blocks, in whole 12-point lines.
int ClosingLines(InvoicePrint& p, PdfPage& measure) {
  // Only measures, drawing nothing on the real page. The terms follow the blocks drawn after the
  // last item, so a change of height in one of those has to be repeated here.
  const ClipInvoice& doc = *p.doc;
  const bool advance = doc.type == 0 && doc.typex == 1;
  // The 24 points between the two values are the payment method and the due date, which
  // AmountBlock omits when nothing is due or the document is an advance invoice.
  double v = (p.amountDue.IsZero() || advance) ? 19 : 43;
  if (p.advanceType) v += 12;
  const int rates = p.vatColumns ? NonEmptyRates(p) : 0;
  const double s = rates ? 12.0 * rates + 4 : 0;
  // The amount and the rate summary stand side by side, so only the taller one counts.
  double h = (p.advanceType ? 12 : 0) + std::max(v, s);
  if (!p.bases.Empty()) h += 10.0 * static_cast<double>(p.bases.Texts().size()) + 16;
  if (p.advanceType) h += 12.0 * static_cast<double>(doc.advances.size()) + 24;
  // The height of the notes depends on the font, so it has to be selected on the scratch page
  // before they are measured.
  measure.SelectFont(PdfFont::HelveticaOblique, 8);
  measure.SetHorizontalScale(100);
  h += DrawNotesBlock(measure, kLeft, 0, p.cols.W, doc.notes, false);
  if (doc.receiverSigns || doc.issuerSigns) h += 46;
  // Rounded up to whole lines, the unit BreakPageUnlessFits works in: 43 points need 4 lines.
  return static_cast<int>(std::ceil(h / 12));
}

// The rate summary; returns its bottom (its top when it has no row).
double RateSummaryBlock(Page& page, const InvoicePrint& p, double top) {
  const Columns& c = p.cols;
  const ClipInvoice& doc = *p.doc;
  PdfPage& t = page.text;
  double y = top;
  double first = 0;
  int printed = 0;
  for (int code = 0; code < 12; ++code) {
    const RateRow& r = p.rows[static_cast<std::size_t>(code)];
    // A row whose value is zero is still printed if it has tax in PLN.
    if (r.value.IsZero() && r.vatPln.IsZero()) continue;
    y -= 12;
    if (!printed) first = y;
    ++printed;
    // The row's value is gross or net according to the pricing, and the other one is derived from
    // it with the tax in the document's currency. The tax column prints the PLN amount instead.
    const CAmount netValue = doc.grossPricing ? r.value - r.vat : r.value;
    const CAmount grossValue = doc.grossPricing ? r.value : r.value + r.vat;
    t.SetHorizontalScale(p.numberScale);
    t.ShowFieldText(c.textX[6], y, c.width[6], Money(netValue), 1);
    t.ShowFieldText(c.textX[8], y, c.width[8], Money(r.vatPln), 1);
    t.ShowFieldText(c.textX[9], y, c.width[9], Money(grossValue), 1);
    t.SetHorizontalScale(p.codeScale);
    t.ShowFieldText(c.textX[7], y, c.width[7], VatRateText(static_cast<std::uint8_t>(code), doc.rateSet), 1);
  }
  // With no row printed there are no borders either, and returning top makes the block take no
  // height.
  if (!printed) return top;
  Rule(page, c.right[5], c.R, top);
  // A small arrow pointing left, level with the first rate row, beside the words "w tym:".
  const double x1 = std::trunc(c.textX[5] + 12.744);
  const double x2 = std::trunc(x1 + 8.496);
  page.lines.MoveTo(x1, first + 3);
  page.lines.LineTo(x2, first + 3);
  page.lines.MoveTo(x1, first + 3);
  page.lines.LineTo(x1 + 3, first + 6);
  page.lines.MoveTo(x1, first + 3);
  page.lines.LineTo(x1 + 3, first);
  t.SetHorizontalScale(83);
  t.ShowFieldText(c.textX[5], first, c.width[5], "w tym:", 1);
  const double bottom = y - 4;
  Rule(page, c.right[5], c.R, bottom);
  for (int s = 5; s <= 9; ++s) {
    page.lines.MoveTo(c.right[static_cast<std::size_t>(s)], bottom);
    page.lines.LineTo(c.right[static_cast<std::size_t>(s)], top);
  }
  // On an advance or settlement invoice the caller sets the block 12 points lower; dashed lines
  // bridge that gap up to the item rows.
  if (p.advanceType) {
    // A dash pattern applies to a whole path when it is stroked, so the solid lines collected so
    // far are painted first. The pattern is reset afterwards for the rest of the page.
    page.lines.Stroke();
    page.lines.AppendString("[1 2] 2 d\n");
    for (int s = 5; s <= 9; ++s) {
      page.lines.MoveTo(c.right[static_cast<std::size_t>(s)], top);
      page.lines.LineTo(c.right[static_cast<std::size_t>(s)], top + 12);
    }
    page.lines.Stroke();
    page.lines.AppendString("[] 0 d\n");
  }
  return bottom;
}

// The amount due, in words, and the payment; returns the lowest line.
double AmountBlock(Page& page, const InvoicePrint& p, double top) {
  const ClipInvoice& doc = *p.doc;
  PdfPage& t = page.text;
  const std::string code = doc.currency.Code();
  double y = top - 12;
  // Returns the width of the text, which later gives the left edge of the label. It changes font
  // and scale, so callers set their own before printing the value.
  auto label = [&](double at, const std::string& text) {
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(83);
    t.ShowFieldText(kLeft, at, 68, text, 1);
    return t.TextWidth(text);
  };
  auto currencyAfter = [&](double x, double at) {
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(83);
    t.ShowText(x + t.TextWidth(" "), at, code);
  };
  // The value of the whole order comes first here, because the amount due below is only the
  // advance.
  if (p.advanceType) {
    label(y, "Zamówienie brutto:");
    t.SetHorizontalScale(100);
    const std::string gross = Money(p.gross);
    t.ShowText(96, y, gross);
    currencyAfter(96 + t.TextWidth(gross), y);
    y -= 12;
  }
  const bool advance = doc.type == 0 && doc.typex == 1;
  const double labelWidth = label(y, advance ? "Otrzymana zaliczka:" : "Należność ogółem:");
  t.SelectFont(PdfFont::HelveticaBold, 10);
  t.SetHorizontalScale(120);
  const std::string due = Money(p.amountDue);
  t.ShowText(96, y, due);
  // Measured while the bold, widened font is still selected; currencyAfter switches to another
  // one.
  const double dueEnd = 96 + t.TextWidth(due);
  currencyAfter(dueEnd, y);
  // The label ends 68 points from the margin, so this is where its first letter stands, and the
  // words begin right under it.
  const double wordsX = std::ceil(kLeft + 68 - labelWidth);
  double words = y - 2;
  // Moves words down to the last line it wrote, from which the payment rows continue.
  DrawAmountInWords(p.amountDue, code, t, page.lines, wordsX, words, p.cols.textX[5] + 12.744 - wordsX, 5);
  y = words;
  if (!p.amountDue.IsZero() && !advance) {
    y -= 12;
    label(y, "Sposób zapłaty:");
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(100);
    t.ShowText(96, y, PaymentMethodName(doc.payment));
    y -= 12;
    label(y, "Termin zapłaty:");
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(100);
    // The paid mark is never shown on orders and pro formas, whose type is -1.
    t.ShowText(96, y, doc.dueDate.Format(true) + (doc.paid && doc.type >= 0 ? " [ZAPŁACONO]" : ""));
  }
  return y;
}

// Returns y unchanged when there are no bases, so the block takes no room. A scale above 0 is used
// as given; otherwise it is computed so that the longest text fits.
double ExemptionBlock(Page& page, const InvoicePrint& p, double y, const ZwBases& bases, bool outlined, int scale,
                      const char* tag) {
  if (bases.Empty()) return y;
  PdfPage& t = page.text;
  t.SetGray("0.5");
  t.SelectFont(PdfFont::HelveticaBoldOblique, 8);
  t.SetHorizontalScale(100);
  t.ShowText(26, y - 16, "Podstawa prawna zwolnienia od podatku - " + bases.KindLabel());
  if (tag) {
    t.SelectFont(PdfFont::Helvetica, 7);
    t.ShowFieldText(kLeft, y - 16, p.cols.W - (outlined ? 2 : 3), tag, 1);
  }
  // Back to black, or the heading's grey would colour all later text of the page.
  t.SetGray("0");
  t.SelectFont(PdfFont::HelveticaOblique, 8);
  t.SetHorizontalScale(scale > 0 ? scale : ExemptionScale(t, p, bases));
  const auto& texts = bases.Texts();
  double line = y - 16;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    line -= 10;
    t.ShowText(26, line, "- " + texts[i] + (i + 1 < texts.size() ? "," : "."));
  }
  t.SetHorizontalScale(100);
  if (outlined) {
    page.lines.Rectangle(kLeft, line - 4, p.cols.W, (y - 8) - (line - 4));
  } else {
    // Filled after the text was written, yet it ends up beneath it because FinishPage puts the
    // shading buffer first.
    page.fill.Rectangle(kLeft, line - 4, p.cols.W, (y - 8) - (line - 4));
    page.fill.Fill();
  }
  return line - 4;
}

int ExemptionScale(PdfPage& t, const InvoicePrint& p, const ZwBases& bases) {
  t.SelectFont(PdfFont::HelveticaOblique, 8);
  t.SetHorizontalScale(100);
  double widest = 0;
  // Every text is measured with a comma, although the last one ends with a full stop.
  for (const std::string& s : bases.Texts()) widest = std::max(widest, std::ceil(t.TextWidth("- " + s + ",")));
  // Narrows the text to the width less 4 points, minus one percent for rounding: 600 points in a
  // width of 559 give 92 - 1 = 91.
  if (widest + 4 > p.cols.W) return static_cast<int>((p.cols.W - 4) * 100 / widest) - 1;
  return 100;
}

double AdvancesBlock(Page& page, const InvoicePrint& p, double y) {
  if (!p.advanceType) return y;
  PdfPage& t = page.text;
  // The shaded heading lies 12 to 24 points below y. Each advance adds a 12-point row, matching
  // the 24 + 12 * n counted in ClosingLines; with none, a sentence fills the heading.
  page.fill.Rectangle(kLeft, y - 12 - 12, p.cols.W, 12);
  page.fill.Fill();
  t.SelectFont(PdfFont::Helvetica, 8);
  t.SetHorizontalScale(100);
  const auto& advances = p.doc->advances;
  if (advances.empty()) {
    t.ShowText(26, y - 21, "Nie ma poprzednich faktur zaliczkowych");
    return y - 24;
  }
  t.ShowText(26, y - 21, "Numery poprzednich faktur zaliczkowych");
  t.ShowText(281, y - 21, "Numery KSeF");
  double row = y - 24;
  t.SelectFont(PdfFont::Helvetica, 9);
  for (const PrevAdvance& a : advances) {
    t.ShowText(26, row - 9, a.fullNumber);
    t.ShowText(281, row - 9, a.ksefNumber);
    row -= 12;
    Rule(page, kLeft, 583, row);
  }
  for (double x : {24.0, 279.0, 583.0}) {
    page.lines.MoveTo(x, y - 12);
    page.lines.LineTo(x, row);
  }
  return row;
}

void SignatureBlock(Page& page, const InvoicePrint& p, double notesBottom) {
  const ClipInvoice& doc = *p.doc;
  // Leaves 36 points above the line for the signature itself. Each side is printed only if its
  // flag is set, but both keep to the same height.
  const double s = notesBottom - 36;
  PdfPage& t = page.text;
  t.SetHorizontalScale(100);
  if (doc.receiverSigns) {
    t.SelectFont(PdfFont::Helvetica, 5);
    t.ShowText(kLeft, s - 9, "osoba uprawniona do otrzymania");
    t.SelectFont(PdfFont::Helvetica, 9);
    t.ShowText(kLeft, s, doc.signatory);
    Rule(page, kLeft, 291, s - 4);
  }
  if (doc.issuerSigns) {
    const double x = p.cols.R - 267;
    t.SelectFont(PdfFont::Helvetica, 5);
    t.ShowFieldText(x, s - 9, 267, "osoba uprawniona do wystawienia", 1);
    t.SelectFont(PdfFont::Helvetica, 9);
    t.ShowFieldText(x, s, 267, GetLoggedUserName(), 1);
    Rule(page, x, p.cols.R, s - 4);
  }
  // Moved below the captions so that the footer test in FinishPage takes the signatures into
  // account.
  page.y = s - 9;
}

// 720 / 254 is 72 points per 25.4 mm. A height of 297 mm gives 842, the page height used in the
// printout.
int MmToPoints(int mm) { return static_cast<int>(std::lround(mm * 720.0 / 254.0)); }

// A width of 0 marks an absent column. The rows of the table are picked by the numeric value of
// Layout, so they have to stay in the order of that enum.
Columns MakeColumns(Layout layout) {
  static constexpr double kWidths[3][kSlots] = {
      {13, 174, 39, 18, 45, 46, 58, 16, 52, 58},
      {13, 210, 0, 23, 85, 66, 0, 0, 0, 122},
      {13, 207, 63, 23, 70, 66, 0, 0, 0, 77},
  };
  Columns c;
  double x = kLeft;
  for (int s = 0; s < kSlots; ++s) {
    const double w = kWidths[static_cast<int>(layout)][s];
    c.width[static_cast<std::size_t>(s)] = w;
    if (w > 0) {
      c.textX[static_cast<std::size_t>(s)] = x + 2;
      // Every present column gets 2 points of padding on each side. The widths of each row add up
      // to 519, so the first, with ten columns, gives W = 559, and the others 543 and 547.
      x += w + 4;
    }
    // An absent column repeats the edge of the one before, so code reading a neighbour's edge
    // still gets a usable position.
    c.right[static_cast<std::size_t>(s)] = x;
  }
  c.R = x;
  c.W = x - kLeft;
  return c;
}

void BreakPageUnlessFits(PdfDocument& pdf, std::unique_ptr<Page>& page, const InvoicePrint& p, int lines,
                         double& tableTop, std::vector<std::uint16_t>& streams) {
  // The lines need 12 points each plus 4 above the bottom limit. When they fit, neither the page
  // nor tableTop is touched.
  if (!(page->y < kBottom + 12.0 * lines + 4)) return;
  const int number = page->number;
  // The finished page is stored before its object is replaced. The new page has its own top, so
  // tableTop must follow it or the vertical lines would start at the wrong height.
  streams.push_back(FinishPage(pdf, *page, p, page->y, tableTop));
  page = std::make_unique<Page>();
  page->number = number + 1;
  StartPage(*page, p);
  tableTop = page->top;
}

std::vector<std::uint16_t> DrawInvoiceTablePages(PdfDocument& pdf, InvoicePrint& p) {
  std::vector<std::uint16_t> streams;
  const std::vector<InvLine>& items = p.doc->lines;
  auto page = std::make_unique<Page>();
  StartPage(*page, p);
  double tableTop = page->top;
  PdfPage measure(0);
  // An invoice without items still makes one pass: no row is drawn, but the closing part is
  // checked against the page.
  for (std::size_t i = 0; i <= items.size(); ++i) {
    if (i < items.size()) ItemRow(*page, p, items[i], static_cast<int>(i) + 1);
    // What comes next must fit, else the page ends here.
    int next;
    if (i + 1 < items.size()) {
      next = DescrLines(items[i + 1]);
    } else if (i + 1 == items.size() || items.empty()) {
      // Called after the last row is drawn, when p.bases is complete. If the closing part does not
      // fit, it moves as a whole to a new page under a repeated column header.
      next = ClosingLines(p, measure);
    } else {
      break;
    }
    BreakPageUnlessFits(pdf, page, p, next, tableTop, streams);
    if (i + 1 >= items.size()) break;
  }
  // The summary and the amount both hang from this edge, and the column separators stop here,
  // above the closing blocks.
  const double rowsBottom = page->y;
  double summaryBottom = rowsBottom;
  if (p.vatColumns) summaryBottom = RateSummaryBlock(*page, p, rowsBottom - (p.advanceType ? 12 : 0));
  const double amountBottom = AmountBlock(*page, p, rowsBottom);
  // The next block starts under the lower of the two. Without VAT columns there is no summary, and
  // the amount decides.
  double y = std::min(amountBottom, summaryBottom);
  y = ExemptionBlock(*page, p, y, p.bases, false, 0, nullptr);
  y = AdvancesBlock(*page, p, y);
  const double notes = DrawNotesBlock(page->text, kLeft, y, p.cols.W, p.doc->notes, true);
  // DrawNotesBlock returns a height, unlike the blocks above, which return a position.
  page->y = y - notes;
  if (p.doc->receiverSigns || p.doc->issuerSigns) SignatureBlock(*page, p, page->y);
  streams.push_back(FinishPage(pdf, *page, p, rowsBottom, tableTop));
  return streams;
}

}  // namespace invoiceprint
