#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/pdf/pdfpage.h"

class PdfDocument;

// The pages of a declaration form the program draws itself (VAT-27(2),
// VAT-UE(4) and (5), VAT-UEK(4) and (5)): A4 portrait, three layers per page
// (grey fills, texts, lines; joined in that order so fills stay under the
// texts), a footer box with the form's name and "page/pages" alternating
// sides, the line about electronic filing and the tax portal's address at
// the top of every page, and the print credit at the foot. The layout runs
// twice: the first pass only counts the pages, the second draws them with
// the total known.
class FormPages {
 public:
  struct Frame {
    std::string formName;  // the footer's name, bold 12: "VAT-UE"
    std::string edition;   // beside it: "(5)"
    double footerOddX = 461;
    double footerEvenX = 29;
    double footerWidth = 107;
    // Texts printed at the top of every page, left at x 32 (8 points), and
    // whether the tax portal's address is printed at the right.
    std::vector<std::string> topLines;
    bool portal = true;
    double topY = 807;
    double contentTop = 802;  // where a further page starts
    double left = 29;
    double right = 568;
  };

  FormPages(Frame frame, bool drawing, int pages, PdfDocument* document);

  PdfPage shade;
  PdfPage text;
  PdfPage lines;
  double y = 0;

  int Page() const { return page_; }
  int Pages() const { return pages_; }
  bool Drawing() const { return drawing_; }
  const Frame& GetFrame() const { return frame_; }
  // The "Backlite" setting: grey fills while below 10.
  int Backlite() const { return backlite_; }
  bool Shading() const { return backlite_ < 10; }
  // The grey of fills: "0.9" for 0, "0.9<d>" for 1 to 9.
  std::string Gray() const;

  // Ends the page (with a closing rule at y when asked) and begins the next:
  // its top lines drawn and y at the content top.
  void Break(bool closingRule = true);
  // Ends the last page.
  void End();

  // Drawing helpers (texts in the sans-serif font).
  void Text(double x, double y, double size, bool bold, std::string_view s, int scale = 100);
  void TextRight(double rightX, double y, double size, bool bold, std::string_view s);
  void TextCentered(double x, double width, double y, double size, bool bold, std::string_view s);
  // A text squeezed to 83 % when wider than the width.
  void TextFitted(double x, double y, double width, double size, bool bold, std::string_view s);
  void Rule(double x1, double y1, double x2, double y2, double width = 0.5);
  // A framed box; shaded boxes are filled grey while shading is on.
  void Box(double x, double y, double width, double height, bool shaded);
  // A white field inside a shaded box.
  void Field(double x, double y, double width, double height);
  void CheckBox(double x, double y, bool checked);

 private:
  void BeginPage();
  void FinishPage();

  Frame frame_;
  bool drawing_;
  int pages_;
  int page_ = 1;
  int backlite_ = 10;
  PdfDocument* document_;
  std::string portal_;
  std::string credit_;
};

// Runs the layout twice and writes the PDF: the logged-in user as author,
// the firm's PDF password as both passwords, opened under the stem; the
// finished file joins the produced files with the title and description.
// False after a told failure ("Błąd pliku" for a file error).
bool DrawFormPdf(const std::string& stem, std::int32_t firmId, const std::string& title,
                 const std::string& description, const FormPages::Frame& frame,
                 const std::function<void(FormPages&)>& layout);
