/*
 * Turns receipt XML into entries and prints them as one PDF. Add keeps the fields that DrawEntry
 * later places, PrintAll adds the static form to the document once and composes each page from
 * that shared stream plus one stream of values. The coordinates in DrawUpoForm and DrawEntry
 * therefore belong together: moving a box in one means moving its text in the other. Receipts
 * gathered through AddUpoToPrintList wait in the process-wide list until PrintPendingUpos, while
 * PrintUpoOfRow works on a list of its own.
 */
#include "edeclarations/upo/upolist.h"

#include "base/app/apphelpers.h"
#include "base/dict/dict.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "base/xml/xmldom.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdferrors.h"
#include "docgen/pdf/pdfpage.h"
#include "shell/app/apphelpers.h"
#include "shell/web/producedfiles.h"

void UPOList::Add(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                  std::string_view symbol, const PackedDate* firstDay, const PackedDate* lastDay,
                  std::string_view receipt) {
  // Prefixes dropped: the receipt's signature elements come with either prefix.
  const XmlElemRef upo = ParseXml(receipt, "Potwierdzenie", true);
  // Nothing tells the caller that the text was rejected; the list merely stays as it was, so
  // PrintAll on an otherwise empty list returns an empty path.
  if (!upo || upo.GetName() != "Potwierdzenie") return;
  UpoEntry e;
  e.owner = owner;
  e.id = id;
  e.symbol = std::string(Utf8PrefixBytes(symbol, 12));
  // A null day is kept as 0, so an entry never points into the caller's row.
  e.firstDay = firstDay ? *firstDay : 0;
  e.lastDay = lastDay ? *lastDay : 0;
  e.displayName = displayName;
  e.receiver = upo.GetDescendantText("NazwaPodmiotuPrzyjmujacego");
  e.referenceNumber = upo.GetDescendantText("NumerReferencyjny");
  e.documentDigest = upo.GetDescendantText("SkrotDokumentu");
  e.structureDigest = upo.GetDescendantText("SkrotZlozonejStruktury");
  e.structureName = upo.GetDescendantText("NazwaStrukturyLogicznej");
  e.received = upo.GetDescendantText("DataWplyniecia");
  e.nip1 = upo.GetDescendantText("NIP1");
  // PESEL is read only when the NIP is empty, so an entry holds at most one of the two for each
  // party. DrawEntry picks its label and value by that rule.
  if (e.nip1.empty()) e.pesel1 = upo.GetDescendantText("PESEL1");
  e.nip2 = upo.GetDescendantText("NIP2");
  if (e.nip2.empty()) e.pesel2 = upo.GetDescendantText("PESEL2");
  e.timeStamp = upo.GetDescendantText("StempelCzasu");
  e.signingTime = upo.GetDescendantText("SigningTime");
  e.taxOffice = LookupCodeText("US", upo.GetDescendantText("KodUrzedu"), true);
  entries_.push_back(std::move(e));
}

namespace {

// Font and scale are set on every call, so a stretched label (110 or 120) does not affect the next
// one.
void Label(PdfPage& p, bool bold, double size, double x, double y, std::string_view text,
           int scale = 100) {
  p.SelectFont(bold ? PdfFont::HelveticaBold : PdfFont::Helvetica, size);
  p.SetHorizontalScale(scale);
  p.ShowText(x, y, text);
}

// Extends the current path without painting it. The current point ends at (x2, y2), which lets a
// following LineTo continue the same line.
void Line(PdfPage& p, double x1, double y1, double x2, double y2) {
  p.MoveTo(x1, y1);
  p.LineTo(x2, y2);
}

// Draws the values of one receipt and no frame or captions; those come from the form stream
// painted beneath.
void DrawEntry(PdfPage& p, const UpoEntry& e) {
  p.BeginText();
  p.SelectFont(PdfFont::HelveticaBoldOblique, 10);
  p.SetHorizontalScale(100);
  p.SelectFont(PdfFont::HelveticaBold, 10);
  // A party with neither number gets no label. With a PESEL alone the label is "PESEL", and the
  // same test on the NIP selects the value below.
  if (!e.nip1.empty() || !e.pesel1.empty()) p.ShowText(55, 376, e.nip1.empty() ? "PESEL" : "NIP");
  if (!e.nip2.empty() || !e.pesel2.empty()) p.ShowText(313, 376, e.nip2.empty() ? "PESEL" : "NIP");
  // Sets the font but leaves the horizontal scale alone, which the structure name below relies on.
  auto boxed = [&p](double size, double x, double y, double w, const std::string& text, int align) {
    p.SelectFont(PdfFont::HelveticaBold, size);
    p.ShowFieldText(x, y, w, text, align);
  };
  boxed(13, 50, 675, 515, e.receiver, 2);
  boxed(13, 120, 374, 188, e.nip1.empty() ? e.pesel1 : e.nip1, 2);
  boxed(13, 382, 374, 188, e.nip2.empty() ? e.pesel2 : e.nip2, 2);
  boxed(14, 50, 575, 258, e.referenceNumber, 2);
  boxed(11, 308, 576, 258, e.received, 2);
  boxed(11, 50, 525, 515, e.documentDigest, 2);
  boxed(11, 50, 479, 515, e.structureDigest, 2);
  boxed(11, 50, 332, 515, e.taxOffice, 2);
  boxed(11, 55, 294, 510, e.timeStamp, 0);
  boxed(11, 215, 203, 350, e.signingTime, 2);
  // A name of 91 characters or more is narrowed to 83 percent to fit its box. Code points are
  // counted because Polish letters take two bytes in UTF-8 and a byte count would narrow too
  // early.
  if (ToCodePoints(e.structureName).size() > 90) p.SetHorizontalScale(83);
  boxed(11, 50, 439, 515, e.structureName, 2);
  p.SetHorizontalScale(100);
  p.SelectFont(PdfFont::HelveticaBold, 6);
  // The small line at y 184 lies just under the frame, whose lower edge is at 190.
  p.ShowText(29, 184,
             e.symbol + " za " + FormatPeriod(e.firstDay, e.lastDay) + ", " + e.displayName);
  p.EndText();
}

}  // namespace

// Paints in layers: grey panels, white fields over them, then black lines and captions. A fill
// moved after the strokes would cover them.
void DrawUpoForm(PdfPage& p) {
  p.SetGray("0.9");
  p.Rectangle(29, 658, 536, 64);
  p.Rectangle(29, 190, 536, 466);
  p.Fill();
  p.SetGray("1");
  p.Rectangle(50, 658, 515, 43);
  p.Rectangle(50, 190, 515, 418);
  p.Fill();
  p.SetGray("0");
  p.SetLineWidth(1);
  // Fill has used up the earlier path, so the two outer frames are added again for the stroke.
  p.Rectangle(29, 658, 536, 64);
  p.Rectangle(29, 190, 536, 466);
  // With the LineTo that follows, this traces the left and top edges of the white field: up from
  // (50, 658) to (50, 701), then right to 565.
  Line(p, 50, 658, 50, 701);
  p.LineTo(565, 701);
  Line(p, 29, 631, 565, 631);
  Line(p, 50, 190, 50, 608);
  p.LineTo(564, 608);
  Line(p, 308, 560, 308, 608);
  for (double y : {560, 512, 465, 416, 366, 319, 232}) Line(p, 50, y, 565, y);
  Line(p, 308, 366, 308, 416);
  p.Rectangle(445, 152, 120, 18);
  Line(p, 517, 152, 517, 170);
  p.Stroke();
  p.BeginText();
  Label(p, true, 12, 274, 778, "INFORMACJA O");
  Label(p, true, 16, 160, 754, "URZĘDOWYM POŚWIADCZENIU ODBIORU");
  Label(p, true, 14, 206, 731, "DOKUMENTU ELEKTRONICZNEGO");
  Label(p, true, 12, 40, 707, "A. NAZWA PEŁNA PODMIOTU, KTÓREMU DORĘCZONO DOKUMENT ELEKTRONICZNY");
  Label(p, true, 12, 40, 639, "B. INFORMACJA O DOKUMENCIE");
  Label(p, true, 13, 463, 156, "UPO", 110);
  Label(p, false, 10, 55, 618,
        "Dokument został zarejestrowany w systemie teleinformatycznym Ministerstwa Finansów");
  Label(p, false, 10, 55, 597, "Identyfikator dokumentu:");
  Label(p, false, 10, 319, 597, "Dnia (data, czas):");
  Label(p, false, 10, 55, 549,
        "Skrót złożonego dokumentu - identyczny z wartością użytą do podpisu dokumentu:");
  Label(p, false, 10, 55, 501,
        "Skrót dokumentu w postaci otrzymanej przez system (łącznie z podpisem elektronicznym):");
  Label(p, false, 10, 55, 454,
        "Dokument zweryfikowano pod względem zgodności ze strukturą logiczną:");
  Label(p, false, 10, 55, 406, "Identyfikator podatkowy podmiotu występującego jako");
  Label(p, false, 10, 55, 395, "pierwszy na dokumencie:");
  Label(p, false, 10, 312, 406, "Identyfikator podatkowy podmiotu występującego jako");
  Label(p, false, 10, 312, 395, "drugi na dokumencie:");
  Label(p, false, 10, 55, 356, "Urząd skarbowy, do którego został złożony dokument:");
  Label(p, false, 10, 55, 309, "Stempel czasu:");
  Label(p, false, 10, 55, 222,
        "Dokument wystawiony automatycznie przez system teleinformatyczny Ministerstwa Finansów");
  Label(p, false, 10, 55, 203, "Data i czas wystawienia dokumentu:");
  Label(p, false, 11, 539, 156, "1");
  Label(p, false, 5, 494, 156, "(6)", 120);
  Label(p, false, 5, 545, 156, "/1", 120);
  // The last label leaves the scale at 120; it is put back before the stream ends.
  p.SetHorizontalScale(100);
  p.EndText();
}

// Three entries give four streams (the form and three sets of values) and three composed pages.
// When Open refuses, the entries stay in the list; past that point the list is emptied whether or
// not the file could be written.
std::string UPOList::PrintAll() {
  if (entries_.empty()) return {};
  std::string path;
  try {
    PdfDocument doc(GetLoggedUserName(), "", "", false);
    if (!doc.Open("UPO")) return {};
    PdfPage form(32768);
    DrawUpoForm(form);
    const std::uint16_t formStream = doc.AddPage(form);
    for (const UpoEntry& e : entries_) {
      PdfPage page(32768);
      DrawEntry(page, e);
      // The form must come first: its white fills would otherwise hide the values.
      const std::uint16_t streams[2] = {formStream, doc.AddPage(page)};
      doc.ComposePage(streams, 2);
    }
    if (doc.Finish()) {
      path = doc.GetPath();
      const UpoEntry& first = entries_.front();
      bool oneObject = true;
      for (const UpoEntry& e : entries_)
        oneObject = oneObject && e.owner == first.owner && e.id == first.id;
      const std::string title =
          entries_.size() == 1
              ? "UPO " + first.symbol + " za " + FormatPeriod(first.firstDay, first.lastDay)
              : std::to_string(entries_.size()) + " UPO";
      // Receipts of different owners or ids belong to no single object, so such a file is printed
      // but not recorded.
      if (oneObject) AddProducedFile(first.owner ? 1 : 0, first.id, path, title, "UPO");
    }
  } catch (const pdf::file_error& e) {
    ShowFileException(FileError::FromErrno(e.error(), e.path()));
  } catch (const pdf::overflow&) {
    MsgBox(pdf::kTooLargeText, MB_OK | MB_ICONEXCLAMATION);
  }
  entries_.clear();
  return path;
}

UPOList& PendingUpos() {
  static UPOList list;
  return list;
}

void AddUpoToPrintList(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                       std::string_view symbol, PackedDate firstDay, PackedDate lastDay,
                       std::string_view receipt) {
  PendingUpos().Add(displayName, owner, id, symbol, &firstDay, &lastDay, receipt);
}

bool HasPendingUpos() { return !PendingUpos().IsEmpty(); }
std::string PrintPendingUpos() { return PendingUpos().PrintAll(); }

// The local list keeps receipts waiting in the process-wide one out of this print.
std::string PrintUpoOfRow(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                          std::string_view symbol, PackedDate firstDay, PackedDate lastDay,
                          std::string_view receipt) {
  UPOList list;
  list.Add(displayName, owner, id, symbol, &firstDay, &lastDay, receipt);
  return list.PrintAll();
}
