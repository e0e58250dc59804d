/*
 * Holds the steps around the table pages of a printout: choosing the column layout and text
 * scales, adding the logo, repeating finished page streams for each copy, and turning PDF write
 * errors into messages.
 */
#include "invoicing/print/printrun.h"

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "docgen/pdf/pdfdocument.h"
#include "firms/firmrecord.h"

namespace invoiceprint {

// p.rows must be filled before the call, as its amounts decide numberScale. Without the VAT
// columns numberScale keeps its earlier value.
void SetTableLayout(InvoicePrint& p, Layout layout, bool vatColumns, bool wideLines) {
  p.vatColumns = vatColumns;
  p.layout = layout;
  p.cols = MakeColumns(p.layout);
  p.codeScale = p.vatColumns ? 87 : 100;
  p.descriptionScale = p.vatColumns ? 83 : 100;
  if (p.vatColumns) {
    bool big = wideLines;
    for (const RateRow& r : p.rows)
      big |= !(r.value < CAmount::FromParts(100000000, 0)) ||
             !(r.vatPln < CAmount::FromParts(10000000, 0));
    p.numberScale = big ? 83 : 100;
  }
}

int AddLogoImage(PdfDocument& pdf, const FirmRecord& firm, const InvoiceLogo& logo) {
  // Missing or empty image bytes also give -1, even when the firm prints a logo.
  if (!firm.PrintLogo() || !logo.bytes || logo.bytes->empty()) return -1;
  return pdf.AddJpegImage(logo.bytes->data(), logo.bytes->size(), logo.width, logo.height);
}

void AddCopyPages(PdfDocument& pdf, const std::vector<CopyEntry>& copies, double titleEnd,
                  double titleBaseline, double right, std::optional<std::uint16_t> header,
                  const std::vector<std::uint16_t>& pages) {
  for (const CopyEntry& copy : copies) {
    std::optional<std::uint16_t> label;
    if (!copy.label.empty()) {
      PdfPage text(1024);
      text.BeginText();
      text.SelectFont(PdfFont::Helvetica, 10);
      text.SetHorizontalScale(83);
      text.ShowFieldText(titleEnd + 6, titleBaseline, right - (titleEnd + 6), copy.label, 0);
      text.EndText();
      label = pdf.AddContentStream(text);
    }
    // Copies refer to the same streams by number instead of drawing them again: three table pages
    // in two copies make six PDF pages from three table streams. Label and header go on the first
    // page of each copy only.
    for (int c = 0; c < copy.copies; ++c)
      for (std::size_t i = 0; i < pages.size(); ++i) {
        std::vector<std::uint16_t> streams;
        if (i == 0) {
          if (label) streams.push_back(*label);
          if (header) streams.push_back(*header);
        }
        streams.push_back(pages[i]);
        pdf.AddPageOfStreams(streams.data(), static_cast<int>(streams.size()));
      }
  }
}

bool WritePdfTelling(const std::function<bool()>& write) {
  try {
    // A false from write passes through without a message, and exceptions of other types go on to
    // the caller.
    return write();
  } catch (const pdf::overflow&) {
    MsgBox("Z powodu nadmiaru stron nie można utworzyć PDF", MB_OK);
  } catch (const pdf::file_error& e) {
    ShowFileException(FileError::FromErrno(e.error(), e.path()));
  }
  return false;
}

}  // namespace invoiceprint
