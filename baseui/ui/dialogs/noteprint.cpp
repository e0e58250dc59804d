/*
 * Writes a note's lines to a PDF, page by page, with a heading and an outline entry for each page.
 * One index runs through the lines across pages, and failures end in a result of 0.
 */
#include "baseui/ui/dialogs/noteprint.h"

#include <cstdint>

#include "base/app/apphelpers.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdferrors.h"

namespace {

constexpr double kNoteLeft = 80;
constexpr double kNoteTopLine = 827;
constexpr double kNoteFirstLine = 784;
// Lines run from 784 down by 12 while y is at least 15: the 65th stands at 784 - 64 * 12 = 16, and
// a 66th opens page 2.
constexpr double kNoteLineStep = 12;
constexpr double kNoteBottomLine = 15;
constexpr std::size_t kNoteMaxLineChars = 255;

}  // namespace

int PrintNoteLines(const std::string& name, const std::vector<std::string>& lines) {
  if (lines.empty()) return 0;
  int pages = 0;
  try {
    PdfDocument doc(GetLoggedUserName(), "", "", false);
    if (!doc.Open("Notka")) return 0;
    std::size_t next = 0;
    while (next < lines.size()) {
      ++pages;
      PdfPage page(32768);
      page.BeginText();
      page.SelectFont(true, true, true, 9);
      page.ShowText(kNoteLeft, kNoteTopLine - 19, name);
      // The width must be taken while the name's font is still selected, since the heading starts
      // where the name ends.
      const double after = kNoteLeft + page.TextWidth(name);
      page.SelectFont(true, true, false, 9);
      page.SetHorizontalScale(100);
      std::string heading = " - adnotacje";
      if (pages > 1) heading += " str." + std::to_string(pages);
      page.ShowText(after, kNoteTopLine - 19, heading);
      page.SelectFont(true, false, false, 9);
      for (double y = kNoteFirstLine; y >= kNoteBottomLine && next < lines.size();
           y -= kNoteLineStep) {
        const std::u32string chars = ToCodePoints(lines[next++]);
        // The cut to 255 counts code points, not bytes, so a multi-byte letter is not split.
        page.ShowText(kNoteLeft, y, FromCodePoints(chars.substr(0, kNoteMaxLineChars)));
      }
      page.EndText();
      std::uint16_t stream = doc.AddPage(page);
      const std::string title = name + heading;
      doc.AddOutline(&stream, 1, title.c_str());
    }
    // The page count is returned after Finish succeeds; until then the pages do not count as
    // written.
    if (!doc.Finish()) return 0;
  } catch (const pdf::file_error& e) {
    ShowFileException(FileError::FromErrno(e.error(), e.path()));
    return 0;
  } catch (const pdf::overflow&) {
    MsgBox(pdf::kTooLargeText, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return pages;
}
