// Writes the printed backgrounds of the stocktaking forms (spisy_ks.PDF for
// a firm keeping the tax book, spisy_ew.PDF for one keeping the lump-sum
// record) into the folder given; their .FRM files place the values.
#include <filesystem>
#include <iostream>
#include <string>

#include "docgen/callbacks.h"
#include "docgen/pdf/pdfdocument.h"

namespace {

// Millimetres from the top-left corner as PDF points.
double X(double mm) { return mm * 72 / 25.4; }
// PDF y grows upward from the bottom edge, so the distance from the top is taken off the A4 height
// of 842 points: Y(20) is 842 - 56.7, about 785.3.
double Y(double mm) { return 842 - mm * 72 / 25.4; }

// Draws one form as a single page, lets the document finish at its own path, then copies the
// result into the folder as name.PDF. The two forms differ only in their name and the line given
// in book.
bool Write(const std::string& folder, const std::string& name, const char* book) {
  PdfDocument doc("", "", "", false);
  if (!doc.Open(name)) return false;
  PdfPage page;
  page.SetLineWidth(0.5);
  page.BeginText();
  page.SelectFont(PdfFont::HelveticaBold, 14);
  page.ShowFieldText(0, Y(20), 595, "SPISY Z NATURY", 2);
  page.SelectFont(PdfFont::Helvetica, 9);
  page.ShowFieldText(0, Y(26), 595, book, 2);
  page.ShowText(X(20), Y(25) , "Rok podatkowy:");
  page.ShowText(X(20), Y(43.4), "Podatnik:");
  page.ShowText(X(20), Y(50.4), "Adres:");
  page.ShowText(X(20), Y(57.4), "NIP:");
  page.SelectFont(PdfFont::HelveticaBold, 9);
  page.ShowText(X(22), Y(73), "Termin dokonania spisu");
  page.ShowFieldText(X(130), Y(73), X(50), "Suma spisu (zł)", 1);
  page.SelectFont(PdfFont::Helvetica, 9);
  static const char* kSlots[13] = {"początek roku podatkowego", "koniec stycznia", "koniec lutego",
                                   "koniec marca", "koniec kwietnia", "koniec maja", "koniec czerwca",
                                   "koniec lipca", "koniec sierpnia", "koniec września",
                                   "koniec października", "koniec listopada", "koniec roku podatkowego"};
  // Each baseline lies 0.6 mm above the rule that closes its row: slot 0 at 83.4 over the rule at
  // 84, slot 12 at 179.4 over the one at 180.
  for (int i = 0; i < 13; ++i) page.ShowText(X(22), Y(83.4 + 8 * i), kSlots[i]);
  page.SelectFont(PdfFont::Helvetica, 7);
  page.ShowText(X(20), Y(200), "Wartość spisu ustala się według cen zakupu lub nabycia, albo cen rynkowych z dnia "
                               "sporządzenia spisu, jeżeli są niższe.");
  page.EndText();
  // The header's top rule is at 68 mm, the others run every 8 mm from 76 to 76 + 8 * 13 = 180,
  // enclosing 13 rows. The verticals below end at the same 180, so another number of slots changes
  // both loops.
  for (int i = 0; i <= 14; ++i) {
    const double y = i == 0 ? Y(68) : Y(76 + 8 * (i - 1));
    page.MoveTo(X(20), y);
    page.LineTo(X(185), y);
  }
  for (double x : {20.0, 125.0, 185.0}) {
    page.MoveTo(X(x), Y(68));
    page.LineTo(X(x), Y(180));
  }
  page.Stroke();
  const std::uint16_t stream = doc.AddPage(page);
  doc.AddOutline(&stream, 1);
  if (!doc.Finish()) return false;
  // With an error_code the file calls report failure as a value instead of throwing. The mode is
  // set after the copy, so it does not depend on that of the source file.
  std::error_code ec;
  const std::string target = folder + "/" + name + ".PDF";
  std::filesystem::copy_file(doc.GetPath(), target, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec)
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "makeforms <folder>\n";
    return 2;
  }
  // Both handlers are set before the first Write, so messages raised while a form is made go to
  // stderr.
  quorin::SetOpenFileHandler([](const std::string&) { return true; });
  quorin::SetMessageHandler([](const std::string& text, unsigned) {
    std::cerr << text << '\n';
    return 1;
  });
  std::filesystem::create_directories(argv[1]);
  // A failure of the first form skips the second; a failure of the second leaves the first in the
  // folder.
  const bool ok = Write(argv[1], "spisy_ks", "do księgi przychodów i rozchodów") &&
                  Write(argv[1], "spisy_ew", "do ewidencji przychodów");
  return ok ? 0 : 1;
}
