/*
 * Builds an invoice PDF from ready models: the title, dates, seller, buyer and verification codes
 * go into one header stream, while the item table is drawn elsewhere and joined to it per copy.
 * PrintInvoices does the work; the single-model and period entry points only prepare a job and
 * hand it over. For each invoice the totals and the layout are settled first, then the header,
 * then the table, because the header decides the height at which the table starts. Points are
 * counted from the bottom of an 842-point page, so y falls as the drawing proceeds. The source of
 * verification codes is one process-wide callback.
 */
#include "invoicing/print/invoiceprint.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <utility>

#include "bank/banks/bankrecord.h"
#include "bank/currency/ratetext.h"
#include "base/amount/amount.h"
#include "base/amount/amountrange.h"
#include "base/app/apphelpers.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/validators/bankaccount.h"
#include "base/validators/countries.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/pdf/pdfdocument.h"
#include "documents/record/doccodes.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "firms/periods.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/print/pagelayout.h"
#include "invoicing/print/printrun.h"
#include "invoicing/print/printsettings.h"
#include "shell/web/producedfiles.h"

using namespace invoiceprint;

namespace {

// Type is tested before typex, since typex changes meaning with it: 1 is an order under type -1
// but an advance invoice under type 0. Only a document with none of these cases takes its wording
// from the firm, which depends on the year, the margin procedure and reverse charge.
std::string InvoiceTitle(const ClipInvoice& doc, const FirmRecord& firm, const std::string& series) {
  std::string title;
  if (doc.type == -1)
    title = doc.typex == 1 ? "ZAMÓWIENIE nr" : "PRO FORMA nr";
  else if (doc.type == 1)
    title = firm.BillTitle();
  else if (doc.typex == 1)
    title = "Faktura zaliczkowa nr";
  else if (doc.typex == 2)
    title = "Faktura rozliczeniowa nr";
  else
    title = firm.GetInvoiceTitle(0, doc.issueDate.year() < 2013, doc.marginKind != 0, doc.reverseCharge != 0);
  return title + " " + std::to_string(doc.number) + AppendSlashPart(doc.suffix, series);
}

// Where the title landed. PrintInvoices passes its end and baseline on to AddCopyPages together
// with the streams.
struct Header {
  double titleX = 0;
  double titleBaseline = 0;
  double titleEnd = 0;
};

// Holds the one installed callback for both the setter and the getter below. It is created empty
// on first use, which counts as no source.
InvoiceQrSource& QrSource() {
  static InvoiceQrSource source;
  return source;
}

}  // namespace

// Must be called outside a text object, because it opens and closes its own for each caption.
// Returns the lower edge of what was drawn, 81 points below top, or top itself when no code could
// be drawn.
double invoiceprint::DrawQrCodes(PdfPage& h, const std::vector<InvoiceQrCode>& codes, double top,
                                 double R) {
  constexpr double kSize = 72;    // an inch
  constexpr double kCaption = 6;  // points of the caption's font
  double x = R - 99;
  double bottom = top;
  // Walks the codes backwards while x moves left by 98 points, so on paper they read left to right
  // in the order of the vector. A code that fails to draw still uses up its place, as the step
  // runs on continue too.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it, x -= kSize + 26) {
    if (!h.DrawQrCode(x, top - kSize, kSize, it->link)) continue;
    h.BeginText();
    h.SelectFont(PdfFont::Helvetica, kCaption);
    h.SetHorizontalScale(100);
    const double w = h.TextWidth(it->caption);
    h.ShowText(x + (kSize - w) / 2, top - kSize - kCaption - 1, it->caption);
    h.EndText();
    bottom = top - kSize - kCaption - 3;
  }
  return bottom;
}

namespace {

// The header of one invoice, drawn into its own stream.
Header DrawHeader(PdfPage& h, const InvoicePrint& p, const InvoicePrintJob& job, bool euNip,
                  int logoImage, const std::vector<InvoiceQrCode>& codes) {
  // The order of the steps matters here: y is a running baseline that each block lowers for the
  // next one, and the final value becomes the top of the table.
  const ClipInvoice& doc = *p.doc;
  const FirmRecord& firm = *p.firm;
  const double R = p.cols.R, W = p.cols.W;
  Header out;
  auto label = [&](double width, double y, const std::string& text) {
    h.SetHorizontalScale(83);
    h.ShowFieldText(kLeft, y, width, text, 1);
    h.SetHorizontalScale(100);
  };
  const bool logo = firm.PrintLogo() != 0 && logoImage >= 0;
  if (logo) {
    // The logo is kept in millimetres from the top left corner, while PDF counts points from the
    // bottom. Its lower edge is therefore 842 less the offset and the height, both converted.
    const double k = 72 / 25.4;
    h.PlaceImage(firm.LogoX() * k, 842 - (firm.LogoY() + firm.LogoCy()) * k, firm.LogoCx() * k, firm.LogoCy() * k,
                 logoImage);
  }
  h.BeginText();
  h.SelectFont(PdfFont::Helvetica, 9);
  h.SetHorizontalScale(100);
  // A logo that ends within 130 mm of the left edge leaves the right side free, so the dates may
  // stay at the general margin. A wider one, or none, puts them at the height of the firm's text.
  const double dateTop = logo && firm.LogoX() + firm.LogoCx() <= 130 ? p.settingsTop : p.textTop;
  const std::string issued = doc.issueDate.Format(true);
  const double w = std::ceil(h.TextWidth(issued));
  const double dateX = R - w;
  const double labelWidth = std::trunc(W - w - 4.248);
  h.ShowText(dateX, dateTop - 9, issued);
  label(labelWidth, dateTop - 9, "Data wystawienia:");
  // Documents issued before 2014 may name just the month of sale. Otherwise the full date is
  // printed, and no second line appears when it is null.
  if (doc.issueDate.year() < 2014 && doc.shipMonthly) {
    label(labelWidth, dateTop - 21, "Miesiąc sprzedaży:");
    h.ShowText(dateX, dateTop - 21, static_cast<const CMonth&>(doc.shipDate).Format(true));
  } else if (!doc.shipDate.IsNull()) {
    std::string text;
    if (doc.type == -1 && doc.typex == 1)
      text = "Termin realizacji:";
    else if (doc.issueDate.year() >= 2014)
      text = ShipDateKindLabel(doc.shipDateKind);
    else
      text = "Data sprzedaży:";
    label(labelWidth, dateTop - 21, text);
    h.ShowText(dateX, dateTop - 21, doc.shipDate.Format(true));
  }

  // The page top stands for "no codes": the min further down then leaves y to the seller block or
  // the dates.
  double qrBottom = 842;
  if (!codes.empty()) {
    // A text object cannot contain another or hold graphics, so it is closed around the codes. The
    // font is selected again because the captions changed it.
    h.EndText();
    qrBottom = DrawQrCodes(h, codes, dateTop - 28, R);
    h.BeginText();
    h.SelectFont(PdfFont::Helvetica, 9);
  }

  double y;
  if (firm.PrintSeller()) {
    y = DrawSellerBlock(h, firm, SellerOf(doc, job, doc.type != -1, euNip), p.textTop - 9, R);
    y -= 24;
  } else {
    // Without the seller block the title still has to clear the second date line, which lies 21
    // points under dateTop.
    y = std::min(p.textTop, dateTop - 21) - 12;
  }
  // The title and the buyer begin below the codes.
  y = std::min(y, qrBottom - 12);

  h.SelectFont(PdfFont::HelveticaBold, 10);
  h.SetHorizontalScale(100);
  const double tw = std::trunc(h.TextWidth(p.title));
  // Puts 14/25 of the free width to the left of the title, slightly right of centre. With 400
  // points free it starts 224 points in (400 * 14 / 25).
  out.titleX = kLeft + static_cast<int>((W - tw) * 14) / 25;
  out.titleBaseline = y;
  out.titleEnd = out.titleX + tw;
  h.ShowText(out.titleX, y, p.title);
  h.SelectFont(PdfFont::Helvetica, 9);
  if (IsForeignCurrency(doc.currency.Code())) {
    y -= 11;
    std::string line = "w walucie obcej " + doc.currency.Code();
    // The rate in PLN is added only when the table has VAT columns.
    if (p.vatColumns) line += " " + FormatRateInPln(doc.currency);
    h.ShowText(out.titleX, y, line);
  }
  // For a demo2 firm the number is printed only with demo2pdf set, and then under the demo label.
  if (!doc.ksefNumber.empty() && (!firm.demo2 || firm.demo2pdf)) {
    y -= 11;
    h.SetHorizontalScale(83);
    h.ShowText(out.titleX, y, (firm.demo2 ? "Nr KSeF-demo: " : "Nr KSeF: ") + doc.ksefNumber);
    h.SetHorizontalScale(100);
  }
  if (doc.type < 1 && doc.issueDate.year() >= 2013) {
    const int kind = GetVatPeriodKind(p.firmId, doc.issueDate.year(), doc.issueDate.month());
    DrawTitleMarks(h, out.titleX, y, doc.marginKind, doc.reverseCharge != 0, (doc.proc & 1) != 0,
                   kind == 3 || kind == 4, firm.HasFlag(firmflag::kSelfBilling));
  }
  if (doc.issueDate >= CDate(2020, 10, 1)) {
    // Packs the goods groups of all lines into one mask, group n at bit n - 1: groups 1 and 3 give
    // binary 101. A group repeated on several lines sets the same bit, and the range test keeps
    // the shift between 0 and 12.
    std::int32_t groups = 0;
    for (const InvLine& l : doc.lines)
      if (l.gtu >= 1 && l.gtu <= 13) groups |= 1 << (l.gtu - 1);
    y -= 10;
    DrawJpkMarksLine(h, out.titleX, y, W, doc.docType, doc.proc, doc.type != 1 ? doc.marginKind : 0,
                     doc.issueDate.year(), groups);
  }
  if (job.duplicate) {
    y -= 12;
    h.ShowText(out.titleX, y, "DUPLIKAT z dnia " + FormatPackedDate(job.duplicateDate, true));
  }

  // Buyer.
  BuyerBlock buyer;
  buyer.type = doc.type;
  buyer.issueYear = doc.issueDate.year();
  buyer.name = doc.name;
  buyer.address = doc.address;
  buyer.nip = doc.nip;
  buyer.regon = doc.regon;
  buyer.recipientName = doc.recipientName;
  buyer.recipientAddress = doc.recipientAddress;
  y = DrawBuyerBlock(h, buyer, y, R);
  if (p.advanceType) {
    y -= 16;
    h.SelectFont(PdfFont::HelveticaBold, 9);
    h.SetHorizontalScale(83);
    h.ShowText(kLeft, y - 9, "Zamówienie");
    h.SelectFont(PdfFont::Helvetica, 9);
    h.ShowText(69, y - 9, "nr " + std::to_string(doc.applyNumber) + AppendSlashPart(doc.applySuffix, doc.series) +
                              " z dnia " + doc.applyDate.Format(true) + ":");
    h.SetHorizontalScale(100);
    y -= 11;
  } else {
    y -= 16;
  }
  h.EndText();
  // StartPage reads tableTop for the first page, so this must be set before DrawInvoiceTablePages
  // runs. The object behind the const reference is a plain local of PrintInvoices, which makes the
  // write well defined.
  const_cast<InvoicePrint&>(p).tableTop = y;
  return out;
}

}  // namespace

// Expects an open text object and returns the baseline of the last row printed, from which the
// caller measures its gap. Every row is 12 points high, and rows without data are left out, so the
// height varies with the firm.
double invoiceprint::DrawSellerBlock(PdfPage& h, const FirmRecord& firm, const SellerBlock& in, double top, double R) {
  auto label = [&](double width, double y, const std::string& text) {
    h.SetHorizontalScale(83);
    h.ShowFieldText(kLeft, y, width, text, 1);
    h.SetHorizontalScale(100);
  };
  double y = top;
  // Keeps 127.44 points at the right for the dates printed at the same height. With R at 583 the
  // name and the address get 381 points.
  const double box = std::trunc(R - 74 - 127.44);
  h.SelectFont(PdfFont::HelveticaBold, 9);
  label(46, y, "Sprzedawca:");
  h.SelectFont(PdfFont::Helvetica, 9);
  h.ShowFieldText(74, y, box, firm.fullName, 0);
  if (!firm.Descr1().empty()) {
    y -= 12;
    h.ShowText(74, y, firm.Descr1());
  }
  y -= 12;
  label(46, y, "adres:");
  h.ShowFieldText(74, y, box, firm.FormatAddress(), 0);
  // With a NIP row the REGON shares it, further to the right; without one it takes a row of its
  // own.
  if (!in.showNip) {
    if (!firm.Regon().empty()) {
      y -= 12;
      label(46, y, "REGON:");
      h.ShowText(74, y, firm.Regon());
    }
  } else {
    y -= 12;
    label(46, y, "NIP:");
    h.ShowText(74, y, in.euNip ? MakeVatIdWithPrefix(firm.Nip()) : firm.Nip());
    if (!firm.Regon().empty()) {
      h.SetHorizontalScale(83);
      h.ShowFieldText(164, y, 30, "REGON:", 1);
      h.SetHorizontalScale(100);
      h.ShowText(198, y, firm.Regon());
    }
  }
  if (!in.bankAccount.empty()) {
    std::string bankText, bic;
    // The given name and BIC count only as a pair. If either pointer is null both values come from
    // the lookup by account number.
    if (in.bankName && in.bankBic) {
      bankText = *in.bankName;
      bic = *in.bankBic;
    } else {
      bankText = LookupBankName(in.bankAccount, &bic);
    }
    const bool foreign = IsForeignBuyer(in.buyerNip);
    std::string country, account;
    std::string shown = in.bankAccount;
    // A valid account is shown as grouped digits. Failing that, the text is tried as an account
    // joined with a BIC, and if that fails too it is printed just as entered.
    if (ValidateIban(in.bankAccount, &country, nullptr, &account, foreign || !in.currency.IsHome()))
      shown = GroupAccountDigits(account);
    else if (std::string splitCountry, splitBic, splitAccount;
             SplitAccountAndBic(in.bankAccount, &splitCountry, &splitBic, &splitAccount)) {
      shown = splitAccount;
      country = splitCountry;
    }
    // The BIC is added for a foreign buyer or an account outside Poland, even when the bank's name
    // is empty. The SEPA mark is considered only when this branch is not taken, and needs the euro
    // and European countries on both sides; the buyer's is read from the first two characters of
    // the NIP.
    if (foreign || (!country.empty() && country != "PL")) {
      if (!bic.empty()) bankText += " (BIC: " + bic + ")";
    } else if (in.currency.Code() == "EUR" && (GetCountryFlags(in.buyerNip.substr(0, 2)) & kCountryEurope) &&
               (GetCountryFlags(country) & kCountryEurope)) {
      bankText += " (SEPA)";
    }
    if (!bankText.empty()) {
      y -= 12;
      label(46, y, "Bank:");
      h.ShowText(74, y, bankText);
    }
    y -= 12;
    label(46, y, "Nr rachunku:");
    h.ShowText(74, y, shown);
  }
  return y;
}

// Takes the last baseline above the block and returns the baseline of its own last row. It needs
// an open text object, like the seller block.
double invoiceprint::DrawBuyerBlock(PdfPage& h, const BuyerBlock& in, double y, double R) {
  auto label = [&](double width, double at, const std::string& text) {
    h.SetHorizontalScale(83);
    h.ShowFieldText(kLeft, at, width, text, 1);
    h.SetHorizontalScale(100);
  };
  // The length is counted in code points, so Polish letters that take two bytes in UTF-8 count
  // once. Names of 60 characters or more get a gap of 20 points instead of 12.
  y -= ToCodePoints(in.name).size() >= 60 ? 20 : 12;
  h.SelectFont(PdfFont::HelveticaBold, 9);
  label(46, y, "Nabywca:");
  h.SelectFont(PdfFont::Helvetica, 9);
  // From 2013 on a buyer without a name is reduced to the NIP in the name's place. Earlier
  // documents keep the full set of rows even with the name empty.
  if (in.issueYear < 2013 || !in.name.empty()) {
    h.ShowFieldText(74, y, R - 74, in.name, 0);
    if (!in.address.empty()) {
      y -= 12;
      label(46, y, "adres:");
      h.ShowFieldText(74, y, R - 74, in.address, 0);
    }
    // Only types from 1 up drop the NIP row when the number is empty; the others print the label
    // with nothing after it. REGON follows this choice and moves to its own row when there is no
    // NIP row to share.
    const bool nipLine = !(in.type >= 1 && in.nip.empty());
    if (nipLine) {
      y -= 12;
      label(46, y, "NIP:");
      h.ShowText(74, y, in.nip);
    }
    if (!in.regon.empty()) {
      if (nipLine) {
        h.SetHorizontalScale(83);
        h.ShowFieldText(164, y, 30, "REGON:", 1);
        h.SetHorizontalScale(100);
        h.ShowText(198, y, in.regon);
      } else {
        y -= 12;
        label(46, y, "REGON:");
        h.ShowText(74, y, in.regon);
      }
    }
  } else if (!in.nip.empty()) {
    h.ShowText(74, y, "NIP " + in.nip);
  }
  // A recipient block needs a recipient: without a name it would print an
  // empty "Odbiorca:" on every invoice whose address is not repeated.
  if (!in.recipientName.empty() && (in.recipientName != in.name || in.recipientAddress != in.address)) {
    y -= 12;
    h.SelectFont(PdfFont::HelveticaBold, 9);
    label(46, y, "Odbiorca:");
    h.SelectFont(PdfFont::Helvetica, 9);
    h.ShowFieldText(74, y, R - 74, in.recipientName, 0);
    if (!in.recipientAddress.empty()) {
      y -= 12;
      label(46, y, "adres:");
      h.ShowFieldText(74, y, R - 74, in.recipientAddress, 0);
    }
  }
  return y;
}

// Returns the previous source so that a caller can put it back later. Passing an empty function
// removes the installed one.
InvoiceQrSource SetInvoiceQrSource(InvoiceQrSource source) {
  return std::exchange(QrSource(), std::move(source));
}

// Cleared first, so a reused vector keeps no codes of another document when no source is
// installed. Having no source is a success with no codes.
bool GetInvoiceQrCodes(const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes) {
  codes.clear();
  return !QrSource() || QrSource()(request, codes);
}

bool PrintInvoices(const InvoicePrintJob& job) {
  const InvoicePrintSettings settings = ReadInvoicePrintSettings();
  // The margin never comes closer than 15 points to the top of the page. A setting of 5 mm is 14
  // points and would give 828, so 827 is used; 10 mm gives 814.
  const double settingsTop = std::min(827, 842 - MmToPoints(settings.topMargin));
  const FirmRecord& firm = *job.firm;
  // A firm's own text offset replaces the general margin for the text, without that limit. Zero
  // means it is not set.
  const double textTop = firm.TextOffset() != 0 ? 842 - MmToPoints(firm.TextOffset()) : settingsTop;
  const std::string password = job.many ? GetFirmPdfPassword(job.firmId) : std::string();
  auto pdf = std::make_unique<PdfDocument>(GetLoggedUserName(), password, password, false);
  const std::string name =
      job.invoices.size() == 1 ? job.invoices.front()->FullNumber() : "Faktury";
  const std::string title = (job.invoices.size() == 1 ? "Faktura " : "Faktury ") + name;
  // Every invoice's codes before anything is drawn: a refusal stops the
  // whole printout.
  std::vector<std::vector<InvoiceQrCode>> codes(job.invoices.size());
  for (std::size_t i = 0; i < job.invoices.size(); ++i)
    if (!GetInvoiceQrCodes({job.firmId, &firm, job.invoices[i], nullptr}, codes[i])) return false;
  const PrintoutNet net;
  std::string path;
  const bool written = WritePdfTelling([&] {
    if (!pdf->Open(job.invoices.size() < 2 ? "Faktura" : "Faktury")) return false;
    const std::vector<CopyEntry> copies = BuildCopyEntries(settings);
    const int logoImage = AddLogoImage(*pdf, firm, job.logo);
    for (std::size_t i = 0; i < job.invoices.size(); ++i) {
      const ClipInvoice* doc = job.invoices[i];
      InvoicePrint p;
      p.doc = doc;
      p.firm = &firm;
      p.firmId = job.firmId;
      p.settingsTop = settingsTop;
      p.textTop = textTop;
      p.rates = VatRatesOfSet(doc->rateSet);
      // Needs the rates chosen just above, and fills the gross, the rows per rate and the quantity
      // decimals that the amount due and the table are built from.
      doc->ComputeTotals(p.rates, p.gross, p.net, p.rows, p.art100, &p.quantityDecimals);
      p.advanceType = doc->IsAdvanceOrSettlement();
      p.amountDue = p.advanceType ? doc->advanceAmount : p.gross;
      p.title = InvoiceTitle(*doc, firm, job.seriesText);
      // The first match wins: a document of type 1 or more has no VAT columns whatever its margin
      // kind, and a margin document is laid out as such even with reverse charge set.
      const Layout layout = doc->type >= 1         ? Layout::kWithoutVat
                            : doc->marginKind != 0 ? Layout::kMargin
                            : doc->reverseCharge   ? Layout::kWithoutVat
                                                   : Layout::kWithVat;
      bool widePrice = false;
      // One unit price of a million or more is enough to ask for the wide price column in the
      // whole table.
      for (const InvLine& l : doc->lines) widePrice |= !(l.price < CAmount::FromParts(1000000, 0));
      SetTableLayout(p, layout, doc->type < 1 && doc->marginKind == 0 && !doc->reverseCharge,
                     widePrice);
      const bool euNip = IsValidEuVatNumber(doc->nip, false) &&
                         IsVatUeMonthInForce(job.firmId, doc->issueDate.year(), doc->issueDate.month());
      PdfPage header(32768);
      // Drawn before the table, since it measures where the table may begin.
      const Header h = DrawHeader(header, p, job, euNip, logoImage, codes[i]);
      const std::uint16_t headerStream = pdf->AddContentStream(header);
      const std::vector<std::uint16_t> pages = DrawInvoiceTablePages(*pdf, p);
      // Header and table pages exist once as content streams; the copies are put together from
      // their numbers, with the title's end and baseline passed along.
      AddCopyPages(*pdf, copies, h.titleEnd, h.titleBaseline, p.cols.R, headerStream, pages);
      if (doc->marginKind != 0 && doc->type <= 0 && !firm.HasFlag(firmflag::kNoMarginBreakdown))
        AddMarginBreakdownPages(*pdf, p, euNip);
    }
    // Whole is asked first, so a printout it rejects is not finished. The path is taken only after
    // Finish has succeeded.
    if (!net.Whole(title) || !pdf->Finish()) return false;
    path = pdf->GetPath();
    return true;
  });
  if (!written) return false;
  // Reached only with a finished document, so a failed run leaves no entry among the produced
  // files.
  AddProducedFile(0, job.firmId, path, title, name);
  return true;
}

bool PrintInvoiceModel(const ClipInvoice& model, const InvoicePrintJob& job) {
  // Works on a copy, so the caller's job keeps its list. Clearing many also means that this PDF
  // gets no password.
  InvoicePrintJob one = job;
  one.invoices = {&model};
  one.many = false;
  return PrintInvoices(one);
}

bool PrintInvoicesOfPeriod(std::int32_t firmId, const FirmRecord& firm, const InvoicePrintJob& job,
                           const std::string& series, const CDate& first, const CDate& last) {
  // Owns the loaded invoices. The job below holds bare pointers to them, so this vector has to
  // outlive the call to PrintInvoices.
  std::vector<std::unique_ptr<ClipInvoice>> models;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return false;
  namespace dao = platform::dao;
  dao::CdbDatabase& db = *ref.GetDatabase();
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("DateNr");
    dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable, dao::dbReadOnly);
    sesh.SetIndex("sesh_no");
    dao::CdbRecordset prevAdv = db.OpenRecordset("prev_adv", dao::dbOpenTable, dao::dbReadOnly);
    prevAdv.SetIndex("ord");
    // Starts at the first entry of the series dated first or later; the index orders by series and
    // then by date.
    rs.Seek(">=", {dao::Variant(series), dao::Variant::Date(first.ToOleDateValue())});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::string s;
      CDate date;
      std::int16_t type = 0;
      std::uint8_t typex = 0;
      ReadFieldString(rs, "series", &s);
      GetDateField(rs, "DocDate", date);
      // Thanks to that order, the first row of another series or past the last day ends the walk.
      // An invoice dated on the last day itself is still included.
      if (s != series || date > last) break;
      ReadFieldAsShort(rs, "Type", &type);
      ReadFieldByte(rs, "typex", &typex);
      if ((type == 1 && typex == 0) || type == 2 || type == 3) continue;
      auto model = std::make_unique<ClipInvoice>();
      // One invoice that cannot be loaded gives up the whole printout rather than leaving a gap in
      // the series.
      if (!model->Load(rs, &sesh, &prevAdv, false)) return false;
      models.push_back(std::move(model));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const std::bad_alloc&) {
    MsgBoxId(65306, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (models.empty()) {
    MsgBox("Nie znaleziono faktur w zadanym okresie", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  InvoicePrintJob all = job;
  all.firmId = firmId;
  all.firm = &firm;
  all.many = true;
  all.invoices.clear();
  for (const auto& m : models) all.invoices.push_back(m.get());
  return PrintInvoices(all);
}
