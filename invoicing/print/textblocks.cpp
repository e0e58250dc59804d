#include "invoicing/print/textblocks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/amount/amountwords.h"
#include "base/msgbox/msgbox.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "docgen/pdf/pdfpage.h"
#include "documents/record/doccodes.h"
#include "documents/record/docrecord.h"

namespace {

// The characters of a text (UTF-8), so cuts never split one.
std::vector<std::string> Chars(std::string_view text) {
  std::vector<std::string> out;
  for (char32_t c : ToCodePoints(text)) out.push_back(FromCodePoint(c));
  return out;
}

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
  return s;
}

}  // namespace

double DrawNotesBlock(PdfPage& page, double x, double y, double width, std::string_view notes, bool draw) {
  if (notes.empty()) return 0;
  if (draw) {
    page.SelectFont(PdfFont::HelveticaOblique, 8);
    page.SetHorizontalScale(100);
  }
  double pen = y - 8;
  std::vector<std::string_view> paragraphs;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = notes.find('\n', start);
    paragraphs.push_back(notes.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  static const std::string kBreaks = " ,.;?!:-";
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    pen -= 2;
    std::vector<std::string> rest = Chars(paragraphs[p]);
    while (!rest.empty()) {
      pen -= 8;
      std::size_t take = rest.size();
      if (page.TextWidth(Join(rest, 0, rest.size())) > width) {
        std::size_t low = 0, high = rest.size();
        while (low < high) {
          const std::size_t mid = (low + high + 1) / 2;
          const double w = page.TextWidth(Join(rest, 0, mid));
          if (w <= width) {
            low = mid;
            if (w == width) break;
          } else {
            high = mid - 1;
          }
        }
        const std::size_t fit = std::max<std::size_t>(low, 1);
        take = fit;
        for (std::size_t i = fit; i >= 1; --i)
          if (kBreaks.find(rest[i - 1]) != std::string::npos) {
            take = i;
            break;
          }
      }
      if (draw) page.ShowFieldText(x, pen, width, Join(rest, 0, take), 0);
      rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(take));
      while (!rest.empty() && rest.front() == " ") rest.erase(rest.begin());
    }
    if (y - pen > 200 && p + 1 < paragraphs.size()) {
      if (draw) MsgBox("Część uwag nie znajdzie się na wydruku, bo zajmują zbyt wiele linii.", MB_OK);
      break;
    }
  }
  return (y - pen) + 10;
}

void DrawAmountInWords(CAmount amount, std::string_view currency, PdfPage& text, PdfPage& lines, double x,
                       double& y, double width, double size) {
  text.SelectFont(PdfFont::Helvetica, size);
  text.SetHorizontalScale(83);
  const std::vector<std::string> all = Chars("słownie: " + AmountInWords(amount, currency));
  const double blank = text.TextWidth(" ");
  struct Line {
    std::string text;
    double measure;
  };
  std::vector<Line> out;
  std::size_t from = 0;
  const double whole = text.TextWidth(Join(all, 0, all.size()));
  if (whole <= width) {
    out.push_back({Join(all, 0, all.size()), whole + 2 * blank});
  } else {
    while (from < all.size() && out.size() < 16) {
      const std::string rest = Join(all, from, all.size());
      const double restWidth = text.TextWidth(rest);
      if (restWidth + 2 * blank <= width) {
        out.push_back({rest, restWidth + 2 * blank});
        break;
      }
      // The last blank whose prefix fits; a word wider than the line is cut
      // at the width instead of running past it.
      std::size_t cut = 0;
      for (std::size_t i = from; i < all.size(); ++i)
        if (all[i] == " " && text.TextWidth(Join(all, from, i)) + 2 * blank <= width) cut = i;
      std::size_t next;
      if (cut > from) {
        next = cut + 1;
      } else {
        cut = from + 1;
        while (cut < all.size() && text.TextWidth(Join(all, from, cut + 1)) + 2 * blank <= width) ++cut;
        next = cut;
      }
      const std::string piece = Join(all, from, cut);
      out.push_back({piece, text.TextWidth(piece) + 2 * blank});
      from = next;
    }
  }
  double widest = 0;
  for (const Line& l : out) widest = std::max(widest, l.measure);
  for (const Line& l : out) {
    y -= size;
    text.ShowText(x, y, l.text);
    if (out.size() > 1) {
      const double h = std::floor(y + size / 2);
      lines.MoveTo(x + l.measure - blank, h);
      lines.LineTo(x + widest, h);
      lines.Stroke();
    }
  }
}

void DrawJpkMarksLine(PdfPage& page, double x, double y, double W, std::uint8_t docType, std::int32_t proc,
                      int marginKind, int issueYear, std::int32_t gtuGroups) {
  std::vector<std::string> marks;
  if (const std::string t = SalesDocTypeName(docType); !t.empty()) marks.push_back(t);
  if (marginKind == 1) proc |= procmark::kMR_T;
  if (marginKind >= 2) proc |= procmark::kMR_UZ;
  NormalizeProcedureFlags(issueYear, 1, proc);
  for (const std::string& m : ProcedureMarkNames(proc, true)) marks.push_back(m);
  for (int n = 1; n <= 13; ++n)
    if (gtuGroups & (1 << (n - 1))) marks.push_back("GTU_" + FormatTwoDigits(n));
  const std::string joined = JoinStringList(marks);
  const std::string text = "oznaczenia JPK_V7: " + (joined.empty() ? std::string("brak") : joined);
  page.SetHorizontalScale(83);
  const double width = page.TextWidth(text);
  if (width > W / 2) page.SetHorizontalScale(static_cast<int>(W * 83 / (2 * width)));
  page.ShowText(x, y, text);
  page.SetHorizontalScale(100);
}

void DrawTitleMarks(PdfPage& page, double x, double& y, int marginKind, bool reverseCharge, bool splitPayment,
                    bool cashMethod, bool selfBilling) {
  static const char* const kMarginTexts[5] = {"", "procedura marży dla biur podróży",
                                              "procedura marży – towary używane", "procedura marży – dzieła sztuki",
                                              "procedura marży – przedmioty kolekcjonerskie i antyki"};
  std::vector<std::string> marks;
  if (marginKind >= 1 && marginKind <= 4)
    marks.push_back(kMarginTexts[marginKind]);
  else if (reverseCharge)
    marks.push_back("odwrotne obciążenie");
  else if (splitPayment)
    marks.push_back("mechanizm podzielonej płatności");
  if (cashMethod) marks.push_back("metoda kasowa");
  if (selfBilling) marks.push_back("samofakturowanie");
  std::string text;
  for (const std::string& m : marks) text += (text.empty() ? "" : ", ") + ("\"" + m + "\"");
  if (text.empty()) return;
  y -= 12;
  page.SetHorizontalScale(ToCodePoints(text).size() < 31 ? 100 : 83);
  page.ShowText(x, y, text);
  page.SetHorizontalScale(100);
}
