#pragma once

#include <array>
#include <string>

#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/zwbases.h"

class FirmRecord;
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
};

// Draws the item table over pages, each written as one content stream;
// returns the stream numbers in page order.
std::vector<std::uint16_t> DrawInvoiceTablePages(PdfDocument& pdf, InvoicePrint& p);

// The specification pages of a margin-procedure invoice.
void AddMarginSpecificationPages(PdfDocument& pdf, const InvoicePrint& p, bool euNip);

}  // namespace invoiceprint
