#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "docgen/export.h"
#include "docgen/pdf/pdfbuffer.h"

// The eight base fonts, numbered as SelectFont numbers them.
enum class PdfFont {
  Courier,
  CourierBold,
  CourierOblique,
  CourierBoldOblique,
  Helvetica,
  HelveticaBold,
  HelveticaOblique,
  HelveticaBoldOblique,
};

// The first character of UTF-8 text a page cannot show, 0 when it shows them
// all: the pages show Windows-1250 and the superscript two and three.
QUORIN_API char32_t FirstCharPageCannotShow(std::string_view utf8);

// The drawing of one content stream of a page. Coordinates are points from the
// bottom-left corner of the page; texts are UTF-8 and are shown through the
// library's font encoding (Windows-1250 with ² and ³ at two of the codes it
// leaves undefined; characters it cannot hold print as '?').
class QUORIN_API PdfPage : public PdfBuffer {
 public:
  explicit PdfPage(std::size_t capacity = 32768);

  void BeginText();  // "BT"
  void EndText();    // "ET"
  // Fill gray level as text, such as "0.9" or "0.0".
  void SetGray(const std::string& level);
  // Base font number proportional * 4 + italic * 2 + bold: Courier, Courier-Bold,
  // Courier-Oblique, Courier-BoldOblique, Helvetica, Helvetica-Bold,
  // Helvetica-Oblique, Helvetica-BoldOblique.
  void SelectFont(bool proportional, bool bold, bool italic, double size);
  void SelectFont(PdfFont font, double size);
  // Horizontal text scaling in percent; written only when it changes.
  void SetHorizontalScale(int percent);
  // Shows the text with its baseline starting at (x, y).
  void ShowText(double x, double y, std::string_view text);
  // Shows at most 255 characters in a box of the width from x: alignment 0 left,
  // the text cut before the first character that would pass the box; 1 right,
  // ending at x + width; any other value centred (half the free width, truncated).
  void ShowFieldText(double x, double y, double width, std::string_view text, int alignment);
  // Width in points in the current font, size and horizontal scale.
  double TextWidth(std::string_view text) const;

  void SetLineWidth(double width);  // "w"
  void MoveTo(double x, double y);  // "m"
  void LineTo(double x, double y);  // "l"
  void Rectangle(double x, double y, double width, double height);  // "re"
  void Stroke();  // "S"
  void Fill();    // "f"

  // Draws an image of PdfDocument::AddJpegImage scaled into the rectangle.
  void PlaceImage(double x, double y, double width, double height, int image);
  // Draws the text as a QR code, a black square of the size with its bottom-left
  // corner at (x, y) (no quiet zone). False when the text cannot be encoded.
  bool DrawQrCode(double x, double y, double size, std::string_view text);

  // Appends the other page's content to this one and takes over its text state
  // (font, size, horizontal scale); the fonts and images used are combined.
  PdfPage& Assign(const PdfPage& other);
  PdfPage& AppendPage(const PdfPage& other) { return Assign(other); }

  int CurrentFont() const { return font_; }
  double CurrentSize() const { return size_; }
  int CurrentScale() const { return scale_; }

 private:
  // Width of Windows-1250 bytes in the current font, size and scale.
  double BytesWidth(std::string_view bytes) const;
  void ShowBytes(double x, double y, std::string_view bytes);
  void UseImage(int image);

  int font_ = -1;
  double size_ = 0;
  int scale_ = 100;
};
