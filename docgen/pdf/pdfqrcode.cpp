#include <qrencode.h>

#include <memory>

#include "docgen/pdf/pdfpage.h"
#include "docgen/pdf/pdfsyntax.h"

bool PdfPage::DrawQrCode(double x, double y, double size, std::string_view text) {
  if (text.empty() || size <= 0) return false;
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!code) return false;
  const int n = code->width;
  const double module = size / n;
  // Whole module units under a scaling matrix, so neighbouring modules meet exactly.
  BeginOperator();
  content_ += "q 0 g ";
  quorin::AppendOperator(content_, {module, 0, 0, module, x, y}, "cm");
  for (int row = 0; row < n; ++row) {
    const unsigned char* line = code->data + row * n;
    for (int col = 0; col < n;) {
      if (!(line[col] & 1)) {
        ++col;
        continue;
      }
      int run = col;
      while (run < n && (line[run] & 1)) ++run;
      quorin::AppendOperator(content_, {double(col), double(n - 1 - row), double(run - col), 1}, "re");
      col = run;
    }
  }
  content_ += "f Q\n";
  return true;
}
