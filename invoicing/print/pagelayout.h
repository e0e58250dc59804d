#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docgen/pdf/pdfpage.h"

#include "bank/currency/currencyrate.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/zwbases.h"

class FirmRecord;
struct CorrectionDoc;
struct InvoiceQrCode;
class PdfDocument;
class PdfPage;

// The geometry and state shared by the pages of one printed invoice.
namespace invoiceprint {

inline constexpr double kLeft = 24;
inline constexpr double kBottom = 15;
inline constexpr int kSlots = 10;

// Millimetres as points, rounded to whole points.
int MmToPoints(int mm);

enum class Layout { kWithVat, kMargin, kWithoutVat };

struct Columns {
  std::array<double, kSlots> width{};
  std::array<double, kSlots> textX{};  // where a present slot's text box begins
  std::array<double, kSlots> right{};  // its right edge
  double R = 0;
  double W = 0;
  bool Present(int slot) const { return width[static_cast<std::size_t>(slot)] > 0; }
};
Columns MakeColumns(Layout layout);

struct InvoicePrint {
  const ClipInvoice* doc = nullptr;
  const FirmRecord* firm = nullptr;
  std::int32_t firmId = 0;
  Layout layout = Layout::kWithVat;
  Columns cols;
  bool vatColumns = false;
  bool advanceType = false;
  VatRateTable rates{};
  CAmount gross, net, art100;
  RateSummary rows{};
  int quantityDecimals = 0;
  CAmount amountDue;
  std::string title;  // with the number
  ZwBases bases;
  double settingsTop = 827;
  double textTop = 827;
  double tableTop = 0;  // where the table of page 1 starts (end of the header)
  int numberScale = 100;
  int codeScale = 100;
  int descriptionScale = 100;
  // The correction printout: its continuation line, an unshaded header band,
  // the code header chosen by the corrected document's date, its footer.
  bool correction = false;
  bool shadeHeader = true;
  CDate codeDate;
  bool codeOneLine = false;  // "CN lub PKWiU" on one line
  std::string footer;        // after "druk: " (the program's name when empty)
};

// The three buffers of one table page: fills, text and lines.
struct Page {
  PdfPage fill{32768};
  PdfPage text{32768};
  PdfPage lines{32768};
  double top = 0;
  double y = 0;
  int number = 1;
};

std::string Money(CAmount a, int decimals = 2);
// Lines up to the last non-empty description line (at least 1).
int DescrLines(const InvLine& line);
void Rule(Page& page, double x1, double x2, double y);
// The classification column is printed.
bool CodeColumn(const InvoicePrint& p);
// The page's start: the continuation line from page 2, the header band.
void StartPage(Page& page, const InvoicePrint& p);
void ColumnHeader(Page& page, const InvoicePrint& p);
// The footer, borders and separators; the page written as one stream.
std::uint16_t FinishPage(PdfDocument& pdf, Page& page, const InvoicePrint& p, double rowsBottom, double tableTop);
// Unless the lines (12 points each) fit above the bottom margin, the page is
// finished into the streams and the next one begun (tableTop its table's top).
void BreakPageUnlessFits(PdfDocument& pdf, std::unique_ptr<Page>& page, const InvoicePrint& p, int lines,
                         double& tableTop, std::vector<std::uint16_t>& streams);
// One item's row (its exemption basis added to p.bases).
void ItemRow(Page& page, InvoicePrint& p, const InvLine& line, int ordinal);
int NonEmptyRates(const InvoicePrint& p);
// The summary by rate from p.rows; returns its bottom.
double RateSummaryBlock(Page& page, const InvoicePrint& p, double top);
// A list of exemption bases in a box, shaded or outlined, at a scale (0: its
// own), with a tag at the right of its first line.
double ExemptionBlock(Page& page, const InvoicePrint& p, double y, const ZwBases& bases, bool outlined, int scale,
                      const char* tag);
int ExemptionScale(PdfPage& t, const InvoicePrint& p, const ZwBases& bases);
double AdvancesBlock(Page& page, const InvoicePrint& p, double y);
void SignatureBlock(Page& page, const InvoicePrint& p, double notesBottom);

// The seller block from its first line's baseline: name, description,
// address, NIP (or REGON alone), bank and account; returns its last line.
struct SellerBlock {
  bool showNip = true;
  bool euNip = false;
  std::string bankAccount;
  std::string buyerNip;
  CurrencyRate currency;
  const std::string* bankName = nullptr;  // both given: they replace the lookup
  const std::string* bankBic = nullptr;
};
double DrawSellerBlock(PdfPage& h, const FirmRecord& firm, const SellerBlock& in, double top, double R);

// The document's verification codes at the right below top, each with its
// caption centred under it; the lowest point they take (top for none).
double DrawQrCodes(PdfPage& h, const std::vector<InvoiceQrCode>& codes, double top, double R);

// The buyer and recipient blocks below y; returns their last line.
struct BuyerBlock {
  int type = 0;
  int issueYear = 0;
  std::string name, address, nip, regon;
  std::string recipientName, recipientAddress;
};
double DrawBuyerBlock(PdfPage& h, const BuyerBlock& in, double y, double R);

// Draws the item table over pages, each written as one content stream;
// returns the stream numbers in page order.
std::vector<std::uint16_t> DrawInvoiceTablePages(PdfDocument& pdf, InvoicePrint& p);

// The breakdown pages of a margin-procedure invoice, or of a correction
// (each changed item's row before and its starred row after).
void AddMarginBreakdownPages(PdfDocument& pdf, const InvoicePrint& p, bool euNip,
                                 const CorrectionDoc* correction = nullptr);

}  // namespace invoiceprint
