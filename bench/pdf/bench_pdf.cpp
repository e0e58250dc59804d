// Writes the same 1,000-page table report with the library's PDF writer and with
// Qt's QPdfWriter and prints the time and file size of each.
//
//   bench_pdf [pages] [runs]
//
// The report is drawn the way the report export draws it: a header of title,
// subtitle and column titles on every page, 58 rows of six columns (text,
// dates, amounts) with every other row on a gray band, and the table's lines.

#include <QApplication>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/qtruntime.h"
#include "docgen/callbacks.h"
#include "docgen/pdf/pdfdocument.h"

namespace {

// Positions are in PDF points from the left edge of the page.
struct Column {
  double left, width;
  int alignment;  // 0 left, 1 right
  const char* title;
};

// The columns touch: each left plus width is the next left, from 24 + 40 = 64 up to 474 + 110 =
// 584, which is kTableRight. The grid drawing relies on this, since it draws only left edges and
// closes the table with one extra line.
const Column kColumns[] = {
    {24, 40, 0, "Lp."},    {64, 60, 0, "Data"}, {124, 200, 0, "Kontrahent"},
    {324, 80, 1, "Netto"}, {404, 70, 1, "VAT"}, {474, 110, 1, "Brutto"},
};
constexpr int kRowsPerPage = 58;
// Heights count upwards from the bottom of the page, as in PDF, so 827 lies 15 points below the
// top of an 842-point A4 page.
constexpr double kTop = 827, kRowHeight = 12, kTableLeft = 24, kTableRight = 584;

// Makes the text of one cell from its position alone, so both writers get the same data. Rows are
// numbered through the whole report from 1: page index 2, row 0 is 2 * 58 + 0 + 1 = 117.
std::string Cell(int page, int row, int column) {
  int n = page * kRowsPerPage + row + 1;
  char buf[96];
  switch (column) {
    case 0:
      std::snprintf(buf, sizeof buf, "%d", n);
      break;
    case 1:
      // Days stop at 28, so the date exists in whichever month comes up: row 58 gives 03.11.2024.
      std::snprintf(buf, sizeof buf, "%02d.%02d.2024", n % 28 + 1, n % 12 + 1);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "Przedsiębiorstwo Usługowe „Żuraw” nr %d", n % 977);
      break;
    default: {
      // Gives a scattered amount below 100 000,00, worked out in hundredths: row 100 in column 3
      // gives 100 * 7919 * 6 = 4751400, printed as "47 514,00". The product is taken in long
      // because row 58000 in column 5 reaches 3,674,416,000, more than 32 bits hold.
      long grosze = (static_cast<long>(n) * 7919L * (column + 3)) % 10000000L;
      std::snprintf(buf, sizeof buf, "%ld %03ld,%02ld", grosze / 100000, grosze / 100 % 1000,
                    grosze % 100);
    }
  }
  return buf;
}

// Row 0 sits at 827 - 50 = 777 and the last row, 57, at 93; the value falls as the rows go down
// the page.
double RowBaseline(int row) { return kTop - 50 - row * kRowHeight; }

// Returns the size of the finished file, or 0 when the document can't be opened or finished, which
// main counts as a missed target. The header is built once before the page loop, and the pages
// refer to it by its stream number.
std::size_t WithLibrary(int pages, const std::string& copyTo) {
  PdfDocument doc("Bench", "", "", false);
  if (!doc.Open("bench")) return 0;
  PdfPage header(4096);
  header.BeginText();
  header.SelectFont(true, true, true, 10);
  header.ShowText(kTableLeft, kTop - 10, "Rejestr sprzedaży VAT – zestawienie za rok 2024");
  header.SelectFont(true, true, false, 8);
  header.SetHorizontalScale(83);
  header.ShowText(kTableLeft, kTop - 20, "Firma: Zakład Ślusarski Łęcki i Wspólnicy");
  for (const Column& c : kColumns)
    header.ShowFieldText(c.left + 2, kTop - 36, c.width - 4, c.title, c.alignment);
  header.EndText();
  header.SetLineWidth(0);
  header.Rectangle(kTableLeft, kTop - 38, kTableRight - kTableLeft, 10);
  header.Stroke();
  // Added to the document a single time; the page loop reuses this number instead of writing the
  // header again for each page.
  std::uint16_t headerStream = doc.AddPage(header);

  for (int p = 0; p < pages; ++p) {
    PdfPage background(4096);
    background.SetGray("0.9");
    for (int r = 0; r < kRowsPerPage; r += 2) {
      // The band reaches 2 points below the baseline and 10 above it, so row 0 covers 775 to 787.
      // The 29 rectangles of a page are filled by one Fill.
      background.Rectangle(kTableLeft, RowBaseline(r) - 2, kTableRight - kTableLeft, kRowHeight);
    }
    background.Fill();
    // A gray level stays in force until it is changed, so it goes back to black once the bands are
    // filled.
    background.SetGray("0.0");
    PdfPage page(32768);
    page.BeginText();
    page.SelectFont(true, false, false, 9);
    for (int r = 0; r < kRowsPerPage; ++r) {
      for (int c = 0; c < 6; ++c) {
        const Column& col = kColumns[c];
        // Leaves 2 points free on each side of the column: Netto text starts at 326 and
        // right-aligned amounts end at 402.
        page.ShowFieldText(col.left + 2, RowBaseline(r), col.width - 4, Cell(p, r, c),
                           col.alignment);
      }
    }
    page.EndText();
    page.SetLineWidth(0);
    double bottom = RowBaseline(kRowsPerPage - 1) - 4;
    for (const Column& c : kColumns) {
      page.MoveTo(c.left, kTop - 38);
      page.LineTo(c.left, bottom);
    }
    // The loop drew the left edges only, so the right edge of the last column and the bottom line
    // are added here, and one Stroke draws the whole grid.
    page.MoveTo(kTableRight, kTop - 38);
    page.LineTo(kTableRight, bottom);
    page.MoveTo(kTableLeft, bottom);
    page.LineTo(kTableRight, bottom);
    page.Stroke();
    background.Assign(page);
    std::uint16_t streams[2] = {doc.AddPage(background), headerStream};
    // Every hundredth page gets a title ("Strona 1", "Strona 101") and the others pass null. The
    // temporary string behind the pointer lives until the call returns, so the pointer must not be
    // kept beyond it.
    doc.AddOutline(streams, 2,
                   p % 100 == 0 ? ("Strona " + std::to_string(p + 1)).c_str() : nullptr);
  }
  if (!doc.Finish()) return 0;
  // An empty copyTo means no copy. With a path, the copying falls within the time BestSeconds
  // measures.
  if (!copyTo.empty())
    std::filesystem::copy_file(doc.GetPath(), copyTo,
                               std::filesystem::copy_options::overwrite_existing);
  return std::filesystem::file_size(doc.GetPath());
}

std::size_t WithQt(int pages, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // At 72 dots per inch one unit is one point, so the report's coordinates can be used unchanged
  // apart from the flipped height.
  writer.setResolution(72);
  writer.setCreator("Bench");
  QPainter painter(&writer);
  const double height = 842;  // Qt draws from the top, the report is laid out from the bottom
  // Turns a height from the bottom into one from the top: the first row's baseline 777 becomes 65.
  auto y = [&](double pdfY) { return height - pdfY; };
  QFont regular("Helvetica", 9);
  // The pixel size replaces the point size given to the constructor; at this resolution the two
  // are equal.
  regular.setPixelSize(9);
  QFont bold("Helvetica", 8);
  bold.setPixelSize(8);
  bold.setBold(true);
  QFont title = bold;
  title.setPixelSize(10);
  title.setItalic(true);
  for (int p = 0; p < pages; ++p) {
    // The painter starts on the first page by itself, so a new page is asked for only from the
    // second one on.
    if (p > 0) writer.newPage();
    for (int r = 0; r < kRowsPerPage; r += 2) {
      // Qt wants the top edge of the rectangle, so the band's height is added before flipping: row
      // 0 runs from 55 to 67, the same band the library draws. Bands come first so the text lies
      // on top of them.
      painter.fillRect(QRectF(kTableLeft, y(RowBaseline(r) - 2 + kRowHeight),
                              kTableRight - kTableLeft, kRowHeight),
                       QColor(230, 230, 230));
    }
    painter.setFont(title);
    painter.drawText(QPointF(kTableLeft, y(kTop - 10)),
                     QString::fromUtf8("Rejestr sprzedaży VAT – zestawienie za rok 2024"));
    painter.setFont(bold);
    painter.drawText(QPointF(kTableLeft, y(kTop - 20)),
                     QString::fromUtf8("Firma: Zakład Ślusarski Łęcki i Wspólnicy"));
    for (const Column& c : kColumns) {
      painter.drawText(QRectF(c.left + 2, y(kTop - 36) - 9, c.width - 4, 12),
                       (c.alignment ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                       QString::fromUtf8(c.title));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(QRectF(kTableLeft, y(kTop - 28), kTableRight - kTableLeft, 10));
    painter.setFont(regular);
    for (int r = 0; r < kRowsPerPage; ++r) {
      for (int c = 0; c < 6; ++c) {
        const Column& col = kColumns[c];
        // The box starts 9 above the baseline and is 12 high, which leaves 3 below it for
        // descenders when the text is aligned to the bottom.
        painter.drawText(QRectF(col.left + 2, y(RowBaseline(r)) - 9, col.width - 4, 12),
                         (col.alignment ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                         QString::fromStdString(Cell(p, r, c)));
      }
    }
    double bottom = RowBaseline(kRowsPerPage - 1) - 4;
    for (const Column& c : kColumns)
      painter.drawLine(QPointF(c.left, y(kTop - 38)), QPointF(c.left, y(bottom)));
    painter.drawLine(QPointF(kTableRight, y(kTop - 38)), QPointF(kTableRight, y(bottom)));
    painter.drawLine(QPointF(kTableLeft, y(bottom)), QPointF(kTableRight, y(bottom)));
  }
  // Completes the PDF on disk, so it must come before the size is read.
  painter.end();
  return std::filesystem::file_size(path);
}

// Keeps the shortest time over the runs but the size from the last one. With no runs the size
// stays at the caller's 0.
template <typename F>
double BestSeconds(int runs, F&& f, std::size_t& size) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    size = f();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  // Qt picks its platform plugin when QApplication is constructed, so this must be set before
  // then; offscreen lets the benchmark run without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  bench::ScopedQtRuntimeDir runtime;
  QApplication app(argc, argv);
  // The handler reports success and opens nothing.
  quorin::SetOpenFileHandler([](const std::string&) { return true; });
  std::string dir = std::filesystem::temp_directory_path().string();
  std::string keep = std::getenv("BENCH_PDF_KEEP") ? dir + "/bench_quorin.pdf" : "";

  std::size_t oursSize = 0, qtSize = 0;
  double ours = BestSeconds(
      runs, [&] { return WithLibrary(pages, keep); }, oursSize);
  std::string qtPath = dir + "/bench_qpdfwriter.pdf";
  double qt = BestSeconds(
      runs, [&] { return WithQt(pages, qtPath); }, qtSize);
  if (!std::getenv("BENCH_PDF_KEEP")) std::filesystem::remove(qtPath);

  std::printf("%d-page table report, best of %d runs\n", pages, runs);
  std::printf("%-12s %10s %14s\n", "writer", "time [ms]", "size [bytes]");
  std::printf("%-12s %10.1f %14zu\n", "quorin", ours * 1000, oursSize);
  std::printf("%-12s %10.1f %14zu\n", "QPdfWriter", qt * 1000, qtSize);
  // A size of 0 marks a failed writer and so never counts as met. Otherwise the library must win
  // on both time and size, and the exit code carries the verdict to a calling script.
  const bool met = oursSize && qtSize && ours < qt && oursSize < qtSize;
  std::printf("quorin: %.1fx faster, %.1fx smaller (target: faster and smaller): %s\n", qt / ours,
              static_cast<double>(qtSize) / oursSize, met ? "met" : "NOT met");
  return met ? 0 : 1;
}
