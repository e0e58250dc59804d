#include "docgen/pdf/pdfpage.h"

#include <cmath>

#include "docgen/pdf/fontmetrics.h"
#include "docgen/pdf/pdfsyntax.h"
#include "docgen/text/polish.h"

namespace {

constexpr std::size_t kMaxFieldChars = 255;

// The font encoding's code of a character: Windows-1250, and the codes
// 0x81 and 0x83 it leaves undefined for the superscripts of m² and m³; -1
// for none.
int PageCode(char32_t ch) {
  if (ch == U'\u00B2') return 0x81;
  if (ch == U'\u00B3') return 0x83;
  return platform::win::UnicodeToByte(ch, platform::win::CodePage::Windows1250);
}

// Text converted for showing: the font encoding's bytes with control
// characters as blanks and '?' for what it cannot hold.
std::string PageTextBytes(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = platform::win::DecodeUtf8(utf8, pos);
    const int code = ch == platform::win::kInvalidUtf8 ? -1 : ch < 0x20 ? ' ' : PageCode(ch);
    bytes.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return bytes;
}

}  // namespace

char32_t FirstCharPageCannotShow(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = platform::win::DecodeUtf8(utf8, pos);
    if (ch == platform::win::kInvalidUtf8) return U'\uFFFD';
    if (PageCode(ch) < 0) return ch;
  }
  return 0;
}

PdfPage::PdfPage(std::size_t capacity) : PdfBuffer(capacity) {}

void PdfPage::BeginText() {
  BeginOperator();
  content_ += "BT\n";
}

void PdfPage::EndText() {
  BeginOperator();
  content_ += "ET\n";
}

void PdfPage::SetGray(const std::string& level) {
  BeginOperator();
  content_ += level;
  content_ += " g\n";
}

void PdfPage::SelectFont(bool proportional, bool bold, bool italic, double size) {
  SelectFont(static_cast<PdfFont>((proportional ? 4 : 0) + (italic ? 2 : 0) + (bold ? 1 : 0)),
             size);
}

void PdfPage::SelectFont(PdfFont font, double size) {
  font_ = static_cast<int>(font);
  size_ = size;
  fonts_ |= 1u << font_;
  BeginOperator();
  content_ += "/F";
  content_ += static_cast<char>('0' + font_);
  content_ += ' ';
  quorin::AppendOperator(content_, {size}, "Tf");
}

void PdfPage::SetHorizontalScale(int percent) {
  if (percent == scale_) return;
  scale_ = percent;
  BeginOperator();
  AppendInt(percent);
  content_ += " Tz\n";
}

void PdfPage::ShowText(double x, double y, std::string_view text) {
  ShowBytes(x, y, PageTextBytes(text));
}

void PdfPage::ShowFieldText(double x, double y, double width, std::string_view text,
                            int alignment) {
  std::string bytes = PageTextBytes(text);
  if (bytes.size() > kMaxFieldChars) bytes.resize(kMaxFieldChars);
  if (alignment == 0) {
    double used = 0;
    std::size_t keep = 0;
    for (; keep < bytes.size(); ++keep) {
      double w = BytesWidth(std::string_view(bytes).substr(keep, 1));
      if (used + w > width) break;
      used += w;
    }
    bytes.resize(keep);
    ShowBytes(x, y, bytes);
    return;
  }
  double free = width - BytesWidth(bytes);
  if (alignment == 1) {
    ShowBytes(x + free, y, bytes);
  } else {
    ShowBytes(x + std::trunc(free / 2), y, bytes);
  }
}

double PdfPage::TextWidth(std::string_view text) const {
  return BytesWidth(PageTextBytes(text));
}

double PdfPage::BytesWidth(std::string_view bytes) const {
  if (font_ < 0) return 0;
  long units = 0;
  if (font_ < 4) {
    units = static_cast<long>(bytes.size()) * quorin::kCourierWidth;
  } else {
    const std::uint16_t* widths =
        (font_ & 1) ? quorin::kHelveticaBoldWidths : quorin::kHelveticaWidths;
    for (char c : bytes) units += widths[static_cast<unsigned char>(c)];
  }
  return units * size_ / 1000.0 * scale_ / 100.0;
}

void PdfPage::ShowBytes(double x, double y, std::string_view bytes) {
  BeginOperator();
  quorin::AppendOperator(content_, {1, 0, 0, 1, x, y}, "Tm");
  quorin::AppendLiteral(content_, bytes);
  content_ += " Tj\n";
}

void PdfPage::SetLineWidth(double width) {
  BeginOperator();
  quorin::AppendOperator(content_, {width}, "w");
}

void PdfPage::MoveTo(double x, double y) {
  BeginOperator();
  quorin::AppendOperator(content_, {x, y}, "m");
}

void PdfPage::LineTo(double x, double y) {
  BeginOperator();
  quorin::AppendOperator(content_, {x, y}, "l");
}

void PdfPage::Rectangle(double x, double y, double width, double height) {
  BeginOperator();
  quorin::AppendOperator(content_, {x, y, width, height}, "re");
}

void PdfPage::Stroke() {
  BeginOperator();
  content_ += "S\n";
}

void PdfPage::Fill() {
  BeginOperator();
  content_ += "f\n";
}

void PdfPage::PlaceImage(double x, double y, double width, double height, int image) {
  BeginOperator();
  content_ += "q ";
  quorin::AppendOperator(content_, {width, 0, 0, height, x, y}, "cm");
  content_ += "/Im";
  AppendInt(image);
  content_ += " Do Q\n";
  UseImage(image);
}

void PdfPage::UseImage(int image) {
  for (int i : images_) {
    if (i == image) return;
  }
  images_.push_back(image);
}

PdfPage& PdfPage::Assign(const PdfPage& other) {
  BeginOperator();
  content_ += other.content_;
  fonts_ |= other.fonts_;
  for (int image : other.images_) UseImage(image);
  font_ = other.font_;
  size_ = other.size_;
  scale_ = other.scale_;
  return *this;
}
