#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "docgen/pdf/pdfdocument.h"
#include "docgen_testing.h"
#include "platform/testing/tempdir.h"

namespace {

// A black-and-white rendering of the first page at 72 dots per inch (one pixel a point).
class Bitmap {
 public:
  explicit Bitmap(const std::string& pdf) {
    kalder::testing::TempDir dir;
    docgen_testing::RunCommand("pdftoppm -r 72 -mono -f 1 -l 1 -singlefile " + docgen_testing::Quote(pdf) +
                        " " + docgen_testing::Quote(dir.file("page")));
    std::string pbm = kalder::testing::ReadFile(dir.file("page.pbm"));
    int consumed = 0;
    if (std::sscanf(pbm.c_str(), "P4 %d %d%n", &width_, &height_, &consumed) == 2) {
      bits_ = pbm.substr(static_cast<std::size_t>(consumed) + 1);
    }
  }
  bool Black(int x, int y) const {
    std::size_t row = static_cast<std::size_t>((width_ + 7) / 8);
    std::size_t at = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x / 8);
    return at < bits_.size() && (static_cast<unsigned char>(bits_[at]) >> (7 - x % 8)) & 1;
  }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::string bits_;
};

}  // namespace

TEST(PdfPage, QrCodeIsDrawnUprightWithItsThreeFinderPatterns) {
  docgen_testing::ScopedLibraryHooks hooks;
  const double x = 100, y = 300, module = 4;
  const int modules = 21;  // version 1 holds this text at level M
  PdfDocument doc("", "", "", false);
  ASSERT_TRUE(doc.Open("qr"));
  PdfPage page;
  EXPECT_FALSE(page.DrawQrCode(x, y, 84, ""));
  ASSERT_TRUE(page.DrawQrCode(x, y, modules * module, "KSeF 1234"));
  std::uint16_t s = doc.AddPage(page);
  doc.AddOutline(&s, 1);
  ASSERT_TRUE(doc.Finish());
  ASSERT_TRUE(docgen_testing::QpdfCheck(doc.GetPath()));

  Bitmap bitmap(doc.GetPath());
  ASSERT_EQ(bitmap.height(), 842);
  // Module (row, col) from the code's top-left corner, sampled at its centre.
  auto module_black = [&](int row, int col) {
    int px = static_cast<int>(x + col * module + module / 2);
    int py = static_cast<int>(842 - (y + modules * module) + row * module + module / 2);
    return bitmap.Black(px, py);
  };
  auto finder_at = [&](int top, int left) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 7; ++c) {
        bool ring = r == 0 || r == 6 || c == 0 || c == 6;
        bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
        if (module_black(top + r, left + c) != (ring || centre)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(finder_at(0, 0));
  EXPECT_TRUE(finder_at(0, modules - 7));
  EXPECT_TRUE(finder_at(modules - 7, 0));
  EXPECT_FALSE(finder_at(modules - 7, modules - 7));
}
