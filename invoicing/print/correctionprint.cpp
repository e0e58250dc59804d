/*
 * Prints a correction document to PDF: each printed item appears as the row before, shaded, and a
 * starred row after it in which unchanged cells carry ditto strokes. PrintInvoiceCorrection
 * prepares a ClipInvoice view and an InvoicePrint, then works inside one callback. There it draws
 * the header of page 1, the item pairs, the closing part and finally the copies. InvoicePrint is
 * the state the drawing helpers share, so its title, columns and flags must be set before the
 * first of them runs. Page.y is the vertical cursor: it falls as rows are added, because PDF
 * coordinates grow upwards.
 */
#include "invoicing/print/correctionprint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bank/currency/ratetext.h"
#include "base/amount/amountrange.h"
#include "base/app/apphelpers.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/validators/euvat.h"
#include "docgen/pdf/pdfdocument.h"
#include "documents/record/doccodes.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/print/pagelayout.h"
#include "invoicing/print/printrun.h"
#include "invoicing/print/printsettings.h"
#include "invoicing/print/textblocks.h"
#include "shell/app/makerinfo.h"
#include "shell/web/producedfiles.h"
#include "vatrates/rates/vatrates.h"

using namespace invoiceprint;

namespace {

// The document type is tested before typex, so an order (-1) or a type 3 document keeps its own
// title whatever typex holds. The firm's own wording replaces only the type 3 default; the general
// case leaves the choice to the firm record, told whether the correction was issued before 2013.
std::string CorrectionTitle(const CorrectionDoc& c, const FirmRecord& firm) {
  std::string title;
  if (c.type == -1)
    title = "ZAMÓWIENIE KORYGUJĄCE nr";
  else if (c.type == 3)
    title = firm.docNameRK.empty() ? std::string("RACHUNEK KORYGUJĄCY") : firm.docNameRK;
  else if (c.typex == 1)
    title = "Faktura zaliczkowa korygująca nr";
  else if (c.typex == 2)
    title = "Faktura rozliczeniowa korygująca nr";
  else
    title = firm.GetCorrectionTitle(c.issueDate.year() < 2013, c.marginKind != 0, c.reverseCharge != 0);
  return title + " " + std::to_string(c.number) + AppendSlashPart(c.suffix, c.series);
}

// The correction as the table helpers read a document.
ClipInvoice TableView(const CorrectionDoc& c) {
  // Only header fields and advances are copied, not the items, so the row figures reach the
  // helpers through InvoicePrint instead. Types are folded: 3 becomes 1, -1 stays, and others, 2
  // included, become 0. Code that needs to tell type 2 must therefore ask the CorrectionDoc, not
  // this view.
  ClipInvoice v;
  v.type = c.type == 3 ? 1 : c.type == -1 ? -1 : 0;
  v.typex = c.type == -1 ? 1 : c.typex;
  v.grossPricing = c.grossPricing;
  v.taxByItem = c.taxByItem;
  v.rateSet = c.rateSet;
  v.currency = c.currency;
  v.marginKind = c.marginKind;
  v.reverseCharge = c.reverseCharge;
  v.number = c.number;
  v.suffix = c.suffix;
  v.series = c.series;
  v.issueDate = c.issueDate;
  v.notes = c.notes;
  v.signatory = c.signatory;
  v.receiverSigns = c.receiverSigns;
  v.issuerSigns = c.issuerSigns;
  v.advances = c.advances;
  v.purchaseDoc = c.purchaseDoc;
  return v;
}

// Where the title ended on page 1; AddCopyPages needs both values once the pages are finished.
struct CorrHeader {
  double titleBaseline = 0;
  double titleEnd = 0;
};

// The header of page 1, drawn into the page's text (the logo into its fills).
CorrHeader DrawCorrectionHeader(Page& page, InvoicePrint& p, const CorrectionDoc& c,
                                const InvoicePrintJob& job, bool euNip, int logoImage,
                                const std::vector<InvoiceQrCode>& codes) {
  PdfPage& h = page.text;
  const FirmRecord& firm = *p.firm;
  const double R = p.cols.R, W = p.cols.W;
  CorrHeader out;
  const bool logo = firm.PrintLogo() != 0 && logoImage >= 0;
  if (logo) {
    // Points per millimetre. The logo position is kept from the top of the 842-point page, while
    // PDF places an image by its lower edge: a logo 10 mm down and 20 mm high gets 842 - 30 * 72 /
    // 25.4, about 757.
    const double k = 72 / 25.4;
    page.fill.PlaceImage(firm.LogoX() * k, 842 - (firm.LogoY() + firm.LogoCy()) * k, firm.LogoCx() * k,
                         firm.LogoCy() * k, logoImage);
  }
  h.SelectFont(PdfFont::Helvetica, 9);
  h.SetHorizontalScale(83);
  // A logo whose right edge is at most 130 mm leaves the right-hand side free, so the dates may
  // start at the settings margin. A wider one pushes them down to the firm's text offset. For
  // example, x 20 and width 60 end at 80 and count as narrow.
  const double dateTop = logo && firm.LogoX() + firm.LogoCx() <= 130 ? p.settingsTop : p.textTop;
  auto right = [&](double y, const std::string& text) { h.ShowFieldText(kLeft, y, W, text, 1); };
  double dy = dateTop - 12;
  right(dy, "Data wystawienia: " + c.issueDate.Format(true));
  dy -= 24;
  const char* of = c.type == -1 ? "zamówienia" : c.type == 3 ? "rachunku" : "faktury";
  right(dy, std::string("Korekta ") + of + " " + std::to_string(c.applyNumber) + AppendSlashPart(c.applySuffix, c.series));
  dy -= 12;
  right(dy, "z dnia: " + c.applyDate.Format(true));
  dy -= 12;
  if (c.type == -1) {
    right(dy, "Termin realizacji: " + c.shipDate.Format(true));
  } else if (c.shipMonthly) {
    right(dy, "Miesiąc sprzedaży: " + static_cast<const CMonth&>(c.shipDate).Format(true));
  } else if (!c.shipDate.IsNull()) {
    // The wording follows the date of the corrected document, not of the correction: a 2014
    // correction of a 2013 invoice still says "Data sprzedaży: ".
    const std::string label =
        c.applyDate.year() < 2014 ? std::string("Data sprzedaży: ")
                                  : std::string(ShipDateKindLabel(c.shipDateKind)) + " ";
    right(dy, label + c.shipDate.Format(true));
  }
  h.SetHorizontalScale(100);
  // The page top stands for "no codes": 842 - 12 = 830 is then too high to lower y in the min
  // further down.
  double qrBottom = 842;
  if (!codes.empty()) {
    // The codes are drawn outside the PDF text object, so it is closed and reopened around them.
    // It must be open again on return, because the caller ends it; the font is selected anew as
    // well.
    h.EndText();
    qrBottom = DrawQrCodes(h, codes, dy - 4, R);
    h.BeginText();
    h.SelectFont(PdfFont::Helvetica, 9);
  }

  double y;
  if (firm.PrintSeller()) {
    y = DrawSellerBlock(h, firm, SellerOf(c, job, true, euNip), p.textTop - 9, R) - 24;
  } else {
    // Without a seller block the title still has to clear the dates on the right, hence the lower
    // of the two positions.
    y = std::min(p.textTop, dy) - 12;
  }
  // The title and the buyer begin below the codes.
  y = std::min(y, qrBottom - 12);
  h.SelectFont(PdfFont::HelveticaBold, 10);
  h.SetHorizontalScale(100);
  const double tw = std::trunc(h.TextWidth(p.title));
  // Two fifths of the free width go to the left of the title, which puts it a little left of
  // centre: W 520 and title width 270 give (1040 - 540) / 5 = 100, where centring would give 125.
  const double titleX = kLeft + static_cast<int>((2 * W - 2 * tw) / 5);
  out.titleBaseline = y;
  out.titleEnd = titleX + tw;
  h.ShowText(titleX, y, p.title);
  h.SelectFont(PdfFont::Helvetica, 9);
  if (IsForeignCurrency(c.currency.Code())) {
    y -= 11;
    std::string line = "w walucie obcej " + c.currency.Code();
    if (p.vatColumns || c.type == 3) line += " " + FormatRateInPln(c.currency);
    h.ShowText(titleX, y, line);
  }
  if (!c.ksefNumber.empty() && (!firm.demo2 || firm.demo2pdf)) {
    y -= 11;
    h.SetHorizontalScale(83);
    h.ShowText(titleX, y, (firm.demo2 ? "Nr KSeF-demo: " : "Nr KSeF: ") + c.ksefNumber);
    h.SetHorizontalScale(100);
  }
  if (c.issueDate.year() >= 2013) {
    // The VAT period is looked up for the month of the corrected document, although the year test
    // above uses the correction's issue date.
    const int kind = GetVatPeriodKind(p.firmId, c.applyDate.year(), c.applyDate.month());
    DrawTitleMarks(h, titleX, y, c.marginKind, c.reverseCharge != 0, false, kind == 3 || kind == 4,
                   firm.HasFlag(firmflag::kSelfBilling));
  }
  if (c.issueDate >= CDate(2020, 10, 1)) {
    // One bit per group, bit gtu - 1, so repeated groups merge: lines with groups 3, 7 and 3 give
    // 4 | 64 = 68. Values outside 1..13 set nothing. The loop covers the items that are not
    // printed as pairs too.
    std::int32_t groups = 0;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const InvLine& l = c.LineAt(i);
      if (l.gtu >= 1 && l.gtu <= 13) groups |= 1 << (l.gtu - 1);
    }
    y -= 10;
    DrawJpkMarksLine(h, titleX, y, W, c.docType, c.proc, c.marginKind, c.issueDate.year(), groups);
  }
  if (job.duplicate) {
    y -= 12;
    h.ShowText(titleX, y, "DUPLIKAT z dnia " + FormatPackedDate(job.duplicateDate, true));
  }
  BuyerBlock buyer;
  buyer.type = c.type == 3 ? 1 : 0;
  buyer.issueYear = c.issueDate.year();
  buyer.name = c.name;
  buyer.address = c.address;
  buyer.nip = c.nip;
  buyer.regon = c.regon;
  if (c.type == 2) {
    buyer.recipientName = c.recipientName;
    buyer.recipientAddress = c.recipientAddress;
  }
  y = DrawBuyerBlock(h, buyer, y, R);
  if (!c.reason.empty()) {
    h.SelectFont(PdfFont::Helvetica, 9);
    h.SetHorizontalScale(83);
    h.ShowFieldText(kLeft, y, W, "Przyczyna korekty: " + c.reason, 1);
    h.SetHorizontalScale(100);
  }
  y -= 16;
  if (c.IsAdvanceType()) {
    h.SelectFont(PdfFont::HelveticaBold, 9);
    h.SetHorizontalScale(83);
    h.ShowText(kLeft, y - 9, "Zamówienie:");
    h.SetHorizontalScale(100);
    y -= 11;
  }
  h.SelectFont(PdfFont::Helvetica, 8);
  // The table start leaves through p rather than the returned struct; it depends on how many
  // optional lines were printed above.
  p.tableTop = y;
  return out;
}

// The texts of the after-row cells that may differ from the row before.
struct CellTexts {
  // Indexed by column slot. Slots 0 and 1 stay empty, since PairRows handles the ordinal and the
  // description itself.
  std::string cell[kSlots];
};

// Both rows of a pair are formatted here and compared as text, so a difference that formatting
// hides counts as no change.
CellTexts TextsOf(const InvoicePrint& p, const InvLine& line) {
  CellTexts t;
  const ClipInvoice& doc = *p.doc;
  if (CodeColumn(p) && p.cols.Present(2)) t.cell[2] = line.Classification();
  t.cell[3] = line.Unit();
  t.cell[4] = Money(line.price, AmountDecimals(line.price, 2));
  t.cell[5] = Money(line.QuantityAsAmount(), p.quantityDecimals);
  const CAmount value = line.Value();
  if (p.vatColumns) {
    // The line value is gross or net depending on the pricing, so it goes to slot 9 or 6; the
    // opposite amount is derived below only when tax is counted by item.
    t.cell[doc.grossPricing ? 9 : 6] = Money(value);
    if (doc.taxByItem) {
      const CRatio r = VatRateForCode(line.rateCode, doc.rateSet);
      CAmount vat = value;
      if (doc.grossPricing) {
        // Takes the VAT out of a gross value, with the rate in ten-thousandths: at 23% the value
        // 123.00 gives 123.00 * 2300 / 12300 = 23.00, leaving 100.00 net. Net is obtained by
        // subtraction, so the two printed parts add up to the gross after rounding.
        vat.MulDiv(r.GetValue(), static_cast<std::uint16_t>(10000 + r.GetValue())).Round(2);
        t.cell[6] = Money(value - vat);
      } else {
        vat.MulRatio(r).Round(2);
        t.cell[9] = Money(value + vat);
      }
      t.cell[8] = Money(vat);
    }
    t.cell[7] = VatRateText(line.rateCode, doc.rateSet);
  } else {
    t.cell[9] = Money(value);
  }
  return t;
}

bool DescriptionsDiffer(const InvLine& a, const InvLine& b) {
  for (int i = 0; i < InvLine::kDescriptionLines; ++i)
    if (a.DescriptionLine(i) != b.DescriptionLine(i)) return true;
  return false;
}

// Adds two dashes with a pair of short upright strokes between them, 3 points above the baseline.
// With a = 100 and width 40 the dashes run 100-117 and 124-140, the strokes stand at 119 and 122.
// Only the path is built here; nothing is stroked.
void Ditto(Page& page, const Columns& c, int slot, double baseline) {
  const double a = c.textX[static_cast<std::size_t>(slot)];
  const double width = c.width[static_cast<std::size_t>(slot)];
  const double m = a + width / 2;
  const double y = baseline + 3;
  page.lines.MoveTo(a, y);
  page.lines.LineTo(m - 3, y);
  page.lines.MoveTo(m + 4, y);
  page.lines.LineTo(a + width, y);
  page.lines.MoveTo(m - 1, y - 2);
  page.lines.LineTo(m - 1, y + 2);
  page.lines.MoveTo(m + 2, y - 2);
  page.lines.LineTo(m + 2, y + 2);
}

// The item's pair: the row before, shaded, and the starred row after.
void PairRows(Page& page, InvoicePrint& p, const CorrItem& item, int ordinal) {
  const Columns& c = p.cols;
  // Taken before ItemRow moves page.y, because the shading must reach from here down to 9 points
  // above the after row's baseline.
  const double top = page.y;
  ItemRow(page, p, item.before, ordinal);
  const double base = page.y - 12 + 4;  // the after row's baseline: 12 below the before row's last line
  page.fill.Rectangle(kLeft, base + 9, c.W, top - (base + 9));
  page.fill.Fill();
  // An item without a correction is compared with itself, so its second row consists of dittos.
  // This happens for advance types, which print every item.
  const InvLine& after = item.Corrected() ? item.after : item.before;
  PdfPage& t = page.text;
  t.SelectFont(PdfFont::Helvetica, 9);
  t.SetHorizontalScale(p.numberScale);
  t.ShowFieldText(c.textX[0], base, c.width[0], "*", 1);
  const CellTexts before = TextsOf(p, item.before);
  const CellTexts now = TextsOf(p, after);
  const bool descriptions = DescriptionsDiffer(item.before, after);
  int lines = 1;
  if (descriptions) {
    lines = DescrLines(after);
    t.SetHorizontalScale(p.descriptionScale);
    for (int i = 0; i < lines; ++i)
      t.ShowFieldText(c.textX[1], base - 12 * i, c.width[1], after.DescriptionLine(i), 0);
  } else {
    Ditto(page, c, 1, base);
  }
  // Changed values sit on the first line of the after row, however many description lines follow.
  for (int s = 2; s < kSlots; ++s) {
    if (!c.Present(s)) continue;
    if (before.cell[s] == now.cell[s]) {
      Ditto(page, c, s, base);
      continue;
    }
    t.SetHorizontalScale(s == 2 || s == 3 || s == 7 ? p.codeScale : p.numberScale);
    t.ShowFieldText(c.textX[static_cast<std::size_t>(s)], base, c.width[static_cast<std::size_t>(s)], now.cell[s],
                    s == 2 || s == 3 ? 0 : 1);
  }
  t.SetHorizontalScale(p.numberScale);
  // The row ends 3 points below its last description line: base 677 with three lines gives 677 -
  // 24 - 3 = 650.
  page.y = base - 12 * (lines - 1) - 3;
  Rule(page, kLeft, c.R, page.y);
}

// The height of a pair in lines, for the page break test. It has to follow the same choices as
// PairRows, or a pair could run past the space reserved: a two-line description changed to three
// lines needs 5, an unchanged one 2 + 1 = 3.
int PairLines(const CorrItem& item) {
  const InvLine& after = item.Corrected() ? item.after : item.before;
  return DescrLines(item.before) + (DescriptionsDiffer(item.before, after) ? DescrLines(after) : 1);
}

}  // namespace

bool PrintInvoiceCorrection(const CorrectionDoc& c, const InvoicePrintJob& job) {
  const InvoicePrintSettings settings = ReadInvoicePrintSettings();
  const double settingsTop = std::min(827, 842 - MmToPoints(settings.topMargin));
  const FirmRecord& firm = *job.firm;
  // A firm offset of 0 means none is set and the margin from the settings applies; that margin is
  // capped so that at least 15 points stay free at the top.
  const double textTop = firm.TextOffset() != 0 ? 842 - MmToPoints(firm.TextOffset()) : settingsTop;
  const ClipInvoice view = TableView(c);
  const CorrectionTotals totals = c.ComputeTotals();
  std::vector<InvoiceQrCode> codes;
  // Done before a PDF is opened, so a failure here returns without having started a document.
  if (!GetInvoiceQrCodes({job.firmId, &firm, nullptr, &c}, codes)) return false;

  InvoicePrint p;
  // p keeps a pointer to the local view, which therefore has to outlive all drawing.
  p.doc = &view;
  p.firm = &firm;
  p.firmId = job.firmId;
  p.settingsTop = settingsTop;
  p.textTop = textTop;
  p.rates = VatRatesOfSet(c.rateSet);
  p.rows = totals.rows;
  p.quantityDecimals = totals.quantityDecimals;
  p.amountDue = totals.receivable;
  p.gross = totals.receivable;
  p.advanceType = c.IsAdvanceType();
  p.title = CorrectionTitle(c, firm);
  // A margin scheme takes precedence over reverse charge and type 3 when several apply.
  const Layout layout = c.marginKind != 0                  ? Layout::kMargin
                        : (c.type == 3 || c.reverseCharge) ? Layout::kWithoutVat
                                                           : Layout::kWithVat;
  // One large line on either side of a correction switches the whole table: a price from 1,000,000
  // or a value from 100,000,000.
  bool wideLines = false;
  for (const CorrItem& item : c.items)
    for (const InvLine* l : {&item.before, &item.after})
      wideLines |= !(l->price < CAmount::FromParts(1000000, 0)) ||
                   !(l->Value() < CAmount::FromParts(100000000, 0));
  SetTableLayout(p, layout, (c.type == -1 || c.type == 2) && c.marginKind == 0 && !c.reverseCharge,
                 wideLines);
  p.correction = true;
  p.shadeHeader = false;
  p.codeDate = c.applyDate;
  p.codeOneLine = c.reverseCharge || c.type == 3;
  p.footer = GetLinkAddress("MakerHome");

  // The two lists of exemption bases, printed only when they differ.
  ZwBases before, after;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    const InvLine& b = c.items[i].before;
    const InvLine& a = c.LineAt(i);
    if (b.rateCode == 3) before.Add(b.exemptKind, b.ExemptText());
    if (a.rateCode == 3) after.Add(a.exemptKind, a.ExemptText());
  }
  const bool basesDiffer = !before.Equals(after) && c.type != 3;

  auto pdf = std::make_unique<PdfDocument>(GetLoggedUserName(), std::string(), std::string(), false);
  const std::string name = c.FullNumber();
  const PrintoutNet net;
  std::string path;
  const bool written = WritePdfTelling([&] {
    if (!pdf->Open("Korekta")) return false;
    const std::vector<CopyEntry> copies = BuildCopyEntries(settings);
    const int logoImage = AddLogoImage(*pdf, firm, job.logo);
    // The number must be valid and the EU VAT registration in force in the correction's own issue
    // month, not the month of the corrected document.
    const bool euNip = IsValidEuVatNumber(c.nip, false) &&
                       IsVatUeMonthInForce(job.firmId, c.issueDate.year(), c.issueDate.month());

    // Collects the finished pages' content streams in order; AddCopyPages needs the complete list,
    // so the last page is finished first.
    std::vector<std::uint16_t> streams;
    auto page = std::make_unique<Page>();
    page->text.BeginText();
    const CorrHeader header = DrawCorrectionHeader(*page, p, c, job, euNip, logoImage, codes);
    page->text.EndText();
    StartPage(*page, p);
    double tableTop = page->top;
    PdfPage measure(0);
    measure.SelectFont(PdfFont::HelveticaOblique, 8);
    // A dry run on a scratch page: the same function draws the notes later, so the reserved height
    // comes from the same layout.
    const double notesHeight = DrawNotesBlock(measure, kLeft, 0, p.cols.W, c.notes, false);
    const int rateRows = p.vatColumns ? NonEmptyRates(p) : 0;
    // Estimates the height of everything after the rows, to keep it together on one page. Three
    // rates need 21 + 36 + 4 = 61 points, while one needs 37 and is raised to 43. The sum is
    // turned into 12-point lines, rounded up, because the break test counts lines: 61 plus 46 for
    // signatures is 107, so 9 lines.
    double closing = std::max(43.0, 21.0 + 12.0 * rateRows + 4);
    if (basesDiffer)
      closing += 10.0 * static_cast<double>(before.Texts().size() + after.Texts().size()) + 40;
    if (p.advanceType) closing += 12.0 * static_cast<double>(c.advances.size()) + 24;
    closing += notesHeight + ((c.receiverSigns || c.issuerSigns) ? 46 : 0);
    const int closingLines = static_cast<int>(std::ceil(closing / 12));

    // Holds indexes, not items, so a printed pair keeps its position in the document: if only
    // items 2 and 5 changed, the ordinals are 2 and 5.
    std::vector<std::size_t> printed;
    for (std::size_t i = 0; i < c.items.size(); ++i)
      if (c.items[i].Corrected() || c.IsAdvanceType()) printed.push_back(i);
    for (std::size_t k = 0; k < printed.size(); ++k) {
      const int need = PairLines(c.items[printed[k]]);
      BreakPageUnlessFits(*pdf, page, p, need, tableTop, streams);
      PairRows(*page, p, c.items[printed[k]], static_cast<int>(printed[k]) + 1);
    }
    BreakPageUnlessFits(*pdf, page, p, closingLines, tableTop, streams);
    const double rowsBottom = page->y;
    // Bound only after the last possible page break, since BreakPageUnlessFits receives the owning
    // pointer and a reference taken earlier might belong to a finished page.
    PdfPage& t = page->text;
    if (!printed.empty()) {
      t.SelectFont(PdfFont::Helvetica, 9);
      t.SetHorizontalScale(100);
      t.ShowFieldText(p.cols.textX[0], rowsBottom - 9, p.cols.width[0], "*", 1);
      t.SelectFont(PdfFont::Helvetica, 7);
      t.ShowText(p.cols.right[0], rowsBottom - 9, "pozycja po korekcie");
    }
    double summaryBottom = rowsBottom - 9;
    if (p.vatColumns) summaryBottom = RateSummaryBlock(*page, p, rowsBottom - 9);
    // The change of the amount due, right-anchored at slot 4.
    const double lineY = rowsBottom - 21;
    // The line is laid out from right to left: code, amount, label. Each width must be measured
    // under the font and scale the text is drawn with, so the order of the font calls matters.
    // With the right edge at 400, a code 16 wide starts at 384; a space of 2 and an amount 50 wide
    // put the amount at 332.
    const std::string code = c.currency.Code();
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(83);
    const double codeWidth = t.TextWidth(code);
    const double space = t.TextWidth(" ");
    const double codeX = p.cols.right[4] - codeWidth;
    t.ShowText(codeX, lineY, code);
    t.SelectFont(PdfFont::HelveticaBold, 10);
    t.SetHorizontalScale(120);
    const std::string amount = Money(totals.receivable);
    const double amountX = codeX - space - t.TextWidth(amount);
    t.ShowText(amountX, lineY, amount);
    t.SelectFont(PdfFont::Helvetica, 9);
    t.SetHorizontalScale(83);
    const std::string label = c.type == 2 && c.typex == 1 ? "Korekta zaliczki:" : "Korekta należności:";
    const double labelX = amountX - 4.248 - t.TextWidth(label);
    t.ShowText(labelX, lineY, label);
    double words = lineY - 2;
    DrawAmountInWords(totals.receivable, code, t, page->lines, labelX, words, p.cols.textX[5] + 12.744 - labelX, 5);
    // The amount in words and the rate summary share the same band of the page, so what follows
    // starts below the lower one.
    double y = std::min(words, summaryBottom);
    if (basesDiffer) {
      // The smaller scale serves both lists, so that they fit and look alike.
      const int scale = std::min(ExemptionScale(t, p, before), ExemptionScale(t, p, after));
      y = ExemptionBlock(*page, p, y, before, false, scale, "przed korektą");
      y = ExemptionBlock(*page, p, y - 8, after, true, scale, "po korekcie");
    }
    y = AdvancesBlock(*page, p, y);
    const double notes = DrawNotesBlock(page->text, kLeft, y, p.cols.W, c.notes, true);
    page->y = y - notes;
    if (c.receiverSigns || c.issuerSigns) SignatureBlock(*page, p, page->y);
    streams.push_back(FinishPage(*pdf, *page, p, rowsBottom, tableTop));

    AddCopyPages(*pdf, copies, header.titleEnd, header.titleBaseline, p.cols.R, std::nullopt,
                 streams);
    if (c.marginKind != 0 && !firm.HasFlag(firmflag::kNoMarginBreakdown))
      AddMarginBreakdownPages(*pdf, p, euNip, &c);
    if (!net.Whole("Korekta " + name) || !pdf->Finish()) return false;
    path = pdf->GetPath();
    return true;
  });
  // The file is registered only after a successful write, so a failed or refused run adds no
  // entry.
  if (!written) return false;
  AddProducedFile(0, job.firmId, path, "Korekta " + name, name);
  return true;
}
