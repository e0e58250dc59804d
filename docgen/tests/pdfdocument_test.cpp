#include "docgen/pdf/pdfdocument.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>

#include "base/msgbox/msgbox.h"
#include "docgen/pdf/pdfoptions.h"
#include "docgen_testing.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/win/processspace.h"

using docgen_testing::PdfText;
using docgen_testing::QpdfCheck;
using docgen_testing::ScopedLibraryHooks;

namespace {

const char kPolish[] = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A one-page document with the Polish letters in every base font.
std::string WritePolishDocument(PdfDocument& doc) {
  EXPECT_TRUE(doc.Open("polskie"));
  PdfPage page(32768);
  page.BeginText();
  for (int f = 0; f < 8; ++f) {
    page.SelectFont(static_cast<PdfFont>(f), 11);
    page.ShowText(40, 780 - f * 20, std::string("F") + std::to_string(f) + " " + kPolish);
  }
  page.EndText();
  std::uint16_t stream = doc.AddPage(page);
  EXPECT_NE(stream, 0);
  EXPECT_EQ(doc.AddOutline(&stream, 1, "Strona pierwsza – ąę"), 1);
  EXPECT_TRUE(doc.Finish());
  return doc.GetPath();
}

}  // namespace

TEST(PdfDocument, PolishTextInEveryBaseFontComesBack) {
  ScopedLibraryHooks hooks;
  PdfDocument doc("Jan Kowalski", "", "", false);
  std::string path = WritePolishDocument(doc);
  ASSERT_TRUE(Exists(path));
  EXPECT_TRUE(QpdfCheck(path));
  std::string text = PdfText(path);
  for (int f = 0; f < 8; ++f) {
    EXPECT_NE(text.find(std::string("F") + std::to_string(f) + " " + kPolish), std::string::npos)
        << text;
  }
  EXPECT_TRUE(hooks.messages.empty());
  ASSERT_EQ(hooks.opened.size(), 1u);
  EXPECT_EQ(hooks.opened[0], path);
}

TEST(PdfDocument, EncryptedDocumentNeedsItsPassword) {
  ScopedLibraryHooks hooks;
  SetPdfTempMode(true);
  PdfDocument doc("Jan", "Usługi Łąka", "Usługi Łąka", false);
  std::string path = WritePolishDocument(doc);
  SetPdfTempMode(false);
  EXPECT_TRUE(doc.IsEncrypted());
  EXPECT_FALSE(QpdfCheck(path));
  EXPECT_TRUE(QpdfCheck(path, "Usługi Łąka"));
  EXPECT_EQ(PdfText(path), "");
  EXPECT_NE(PdfText(path, "Usługi Łąka").find(kPolish), std::string::npos);
  // Protected files are not opened unless the option says so.
  EXPECT_TRUE(hooks.opened.empty());
}

namespace {

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of a page with their boxes (points from the top-left corner).
std::vector<Word> Words(const std::string& path, int page = 1) {
  std::string html = docgen_testing::RunCommand("pdftotext -enc UTF-8 -bbox -f " + std::to_string(page) +
                                         " -l " + std::to_string(page) + " " +
                                         docgen_testing::Quote(path) + " - 2>/dev/null");
  std::vector<Word> words;
  std::size_t pos = 0;
  while ((pos = html.find("<word xMin=\"", pos)) != std::string::npos) {
    Word w{};
    std::sscanf(html.c_str() + pos, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                &w.xMin, &w.yMin, &w.xMax, &w.yMax);
    std::size_t start = html.find('>', pos) + 1;
    std::size_t end = html.find("</word>", start);
    w.text = html.substr(start, end - start);
    words.push_back(w);
    pos = end;
  }
  return words;
}

const Word* FindWord(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

std::string ReadAll(const std::string& path) { return kalder::testing::ReadFile(path); }

}  // namespace

TEST(PdfPage, TextWidthUsesTheStandardMetricsSizeAndScale) {
  struct Case {
    PdfFont font;
    double size;
    int scale;
    const char* text;
    double width;
  } cases[] = {
      {PdfFont::Helvetica, 10, 100, "Hello", 22.78},
      {PdfFont::HelveticaOblique, 10, 50, "Hello", 11.39},
      {PdfFont::HelveticaBold, 10, 100, "łŁ", 2.78 + 6.11},
      {PdfFont::Courier, 12, 100, "Zażółć", 43.2},
      {PdfFont::CourierBoldOblique, 10, 83, "ab", 9.96},
  };
  for (const Case& c : cases) {
    PdfPage page;
    page.SelectFont(c.font, c.size);
    page.SetHorizontalScale(c.scale);
    EXPECT_NEAR(page.TextWidth(c.text), c.width, 1e-9) << c.text;
  }
}

// A coordinate as the writer first wrote every one: rounded to hundredths,
// printed with two decimals, trailing zeros and point dropped.
std::string CoordinateByDecimals(double value) {
  const double rounded = std::round(value * 100.0) / 100.0;
  if (rounded == 0.0) return "0";
  char buf[400];
  char* end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2).ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return std::string(buf, end);
}

TEST(PdfPage, CoordinatesAreWrittenAsRoundingToHundredthsPrintsThem) {
  std::vector<double> values = {
      0,         -0.0,  0.004, -0.004,          0.005, -0.005, 0.015,        0.125,     -0.125,
      1.005,     2.675, 12.5,  -12.5,           100,   827,    584.999,      0.1 + 0.2, 1e-300,
      99999.995, 1e10,  -1e10, 9.99999999999e9, 1e15,  -3e20,  123456789.125};
  std::mt19937_64 random(41);
  std::uniform_real_distribution<double> page(-1000, 1000), wide(-1e11, 1e11);
  std::uniform_int_distribution<long long> hundredths(-100000000, 100000000);
  for (int i = 0; i < 200000; ++i) {
    values.push_back(page(random));
    values.push_back(wide(random));
    values.push_back(static_cast<double>(hundredths(random)) / 100.0);
    values.push_back((static_cast<double>(hundredths(random)) + 0.5) / 100.0);
  }
  for (double v : values) {
    PdfPage page(64);
    page.MoveTo(v, 1);
    ASSERT_EQ(page.Content(), CoordinateByDecimals(v) + " 1 m\n") << v;
  }
}

TEST(PdfPage, FieldTextIsCutRightAlignedOrCentredInItsBox) {
  ScopedLibraryHooks hooks;
  PdfDocument doc("", "", "", false);
  ASSERT_TRUE(doc.Open("pola"));
  PdfPage page;
  page.BeginText();
  page.SelectFont(false, false, false, 10);  // Courier: 6 points a character
  page.ShowFieldText(100, 700, 20, "ABCDEFG", 0);
  page.SelectFont(true, true, false, 10);
  page.ShowFieldText(100, 650, 150, "12 345,67", 1);
  page.ShowFieldText(100, 600, 150, "Środek", 2);
  double centred = page.TextWidth("Środek");
  page.SelectFont(true, true, false, 2);
  page.ShowFieldText(100, 550, 300, std::string(300, 'x'), 1);
  page.EndText();
  std::uint16_t s = doc.AddPage(page);
  doc.AddOutline(&s, 1);
  ASSERT_TRUE(doc.Finish());
  ASSERT_TRUE(QpdfCheck(doc.GetPath()));

  std::vector<Word> words = Words(doc.GetPath());
  EXPECT_NE(FindWord(words, "ABC"), nullptr);
  const Word* amount = FindWord(words, "345,67");
  ASSERT_NE(amount, nullptr);
  EXPECT_NEAR(amount->xMax, 250, 0.1);
  const Word* middle = FindWord(words, "Środek");
  ASSERT_NE(middle, nullptr);
  EXPECT_NEAR(middle->xMin, 100 + static_cast<int>((150 - centred) / 2), 0.1);
  const Word* longest = FindWord(words, std::string(255, 'x'));
  ASSERT_NE(longest, nullptr);
  EXPECT_NEAR(longest->xMax, 400, 0.1);
}

TEST(PdfDocument, EmptyDocumentIsRefusedAndItsFileRemoved) {
  ScopedLibraryHooks hooks;
  PdfDocument doc("", "", "", false);
  ASSERT_TRUE(doc.Open("pusty"));
  std::string path = doc.GetPath();
  ASSERT_TRUE(Exists(path));
  PdfPage page;
  doc.AddPage(page);  // a stream that no page uses
  EXPECT_FALSE(doc.Finish());
  EXPECT_FALSE(Exists(path));
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_EQ(hooks.messages[0], "Dokument jest pusty");
  EXPECT_TRUE(hooks.opened.empty());
}

TEST(PdfDocument, MoreThan8191ObjectsOverflow) {
  ScopedLibraryHooks hooks;
  {
    PdfDocument doc("", "", "", false);
    ASSERT_TRUE(doc.Open("duzo"));
    PdfPage page;
    int written = 0;
    EXPECT_THROW(
        for (;;) {
          doc.AddPage(page);
          ++written;
        },
        pdf::overflow);
    EXPECT_EQ(written, 8191);
  }
  {
    // The objects Finish adds count too: it throws before writing any of them.
    PdfDocument doc("", "", "", false);
    ASSERT_TRUE(doc.Open("duzo"));
    PdfPage page;
    page.BeginText();
    page.SelectFont(true, false, false, 10);
    page.ShowText(10, 10, "x");
    page.EndText();
    std::uint16_t s = 0;
    for (int i = 0; i < 4100; ++i) {
      s = doc.AddPage(page);
      doc.AddOutline(&s, 1);
    }
    std::string path = doc.GetPath();
    EXPECT_THROW(doc.Finish(), pdf::overflow);
  }
}

TEST(PdfDocument, PagesOfStreamsWithOutlinesAndTwoColumnLayout) {
  ScopedLibraryHooks hooks;
  PdfDocument doc("", "", "", true);
  ASSERT_TRUE(doc.Open("strumienie"));
  PdfPage first, second;
  first.BeginText();
  first.SelectFont(true, false, false, 12);
  first.SetHorizontalScale(50);
  first.ShowText(50, 500, "Pierwszy");
  first.EndText();
  second.BeginText();
  second.SelectFont(true, false, false, 12);
  second.ShowText(300, 500, "Drugi");
  second.EndText();
  double secondWidth = second.TextWidth("Drugi");
  std::uint16_t streams[2] = {doc.AddPage(first), doc.AddPage(second)};
  std::uint16_t seventeen[17];
  for (std::uint16_t& s : seventeen) s = streams[0];
  EXPECT_EQ(doc.AddOutline(seventeen, 17, "za dużo"), 0);
  std::uint16_t notAStream = 999;
  EXPECT_EQ(doc.AddOutline(&notAStream, 1), 0);
  EXPECT_EQ(doc.AddOutline(streams, 2, "Zestawienie – część 1"), 1);
  EXPECT_EQ(doc.AddOutline(&streams[1], 1), 2);
  ASSERT_TRUE(doc.Finish(true, true));
  std::string path = doc.GetPath();
  ASSERT_TRUE(QpdfCheck(path));

  // The empty page comes first; the outline points at the page of two streams.
  EXPECT_EQ(docgen_testing::RunCommand("qpdf --show-npages " + docgen_testing::Quote(path)), "3\n");
  std::string json = docgen_testing::RunCommand("qpdf --json --json-key=outlines " + docgen_testing::Quote(path));
  EXPECT_NE(json.find("\"title\": \"Zestawienie – część 1\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"destpageposfrom1\": 2"), std::string::npos) << json;
  EXPECT_NE(ReadAll(path).find("/PageLayout /TwoColumnRight"), std::string::npos);
  EXPECT_NE(docgen_testing::RunCommand("pdfinfo " + docgen_testing::Quote(path)).find("842 x 595 pts"),
            std::string::npos);

  // Both streams are drawn, and the scale set in the first does not reach the second.
  std::vector<Word> words = Words(path, 2);
  ASSERT_NE(FindWord(words, "Pierwszy"), nullptr);
  const Word* drugi = FindWord(words, "Drugi");
  ASSERT_NE(drugi, nullptr);
  EXPECT_NEAR(drugi->xMax - drugi->xMin, secondWidth, 0.1);
}

TEST(PdfDocument, ProtectedDocumentGoesWhereTheUserChooses) {
  ScopedLibraryHooks hooks;
  kalder::testing::TempDir dir;
  std::vector<std::string> proposed;
  std::optional<std::string> answer = dir.file("wybrany.pdf");
  auto old = quorin::SetSaveFileHandler(
      [&](const std::string& name, const std::string& filter, const std::string&) {
        proposed.push_back(name + "|" + filter);
        return answer;
      });
  {
    PdfDocument doc("", "hasło", "", false);
    std::string path = WritePolishDocument(doc);
    EXPECT_EQ(path, dir.file("wybrany.pdf"));
    EXPECT_TRUE(QpdfCheck(path, "hasło"));
    EXPECT_TRUE(hooks.opened.empty());
  }
  EXPECT_TRUE(Exists(dir.file("wybrany.pdf")));
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_EQ(proposed[0], "polskie.pdf|Plik PDF (*.pdf)|*.pdf||");

  answer.reset();  // the user cancels
  PdfDocument cancelled("", "hasło", "", false);
  EXPECT_FALSE(cancelled.Open("polskie"));

  // With the temporary-file option the dialog is not shown; with the open option
  // the protected file is opened.
  SetPdfTempMode(true);
  SetPdfOpenAfter(true);
  {
    PdfDocument doc("", "hasło", "", false);
    std::string path = WritePolishDocument(doc);
    EXPECT_NE(path.find("polskie_"), std::string::npos);
    EXPECT_EQ(hooks.opened.size(), 1u);
  }
  SetPdfTempMode(false);
  SetPdfOpenAfter(false);
  EXPECT_EQ(proposed.size(), 2u);
  quorin::SetSaveFileHandler(std::move(old));
}

// A protected printout whose run is killed while its pages are written
// leaves the file the user chose as it was, with the half-written copy
// beside it; the next printout to that file removes that copy once its run
// is gone a minute.
TEST(PdfDocument, AProtectedPrintoutKilledMidwayLeavesAnAsideTheNextOneRemoves) {
  ScopedLibraryHooks hooks;
  kalder::testing::TempDir dir;
  const std::string chosen = dir.file("PIT-11 Kowalski.pdf");
  auto old = quorin::SetSaveFileHandler(
      [&](const std::string&, const std::string&, const std::string&) { return std::optional<std::string>(chosen); });
  {
    PdfDocument doc("", "hasło", "", false);
    WritePolishDocument(doc);
  }
  const std::string older = ReadFile(chosen);
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int) {
    PdfDocument doc("", "hasło", "", false);
    if (!doc.Open("polskie")) return 1;
    PdfPage page(32768);
    page.BeginText();
    page.SelectFont(static_cast<PdfFont>(0), 11);
    page.ShowText(40, 780, kPolish);
    page.EndText();
    doc.AddPage(page);
    ::kill(::getpid(), SIGKILL);
    return 2;
  });
  const pid_t dead = child.pid();
  ASSERT_EQ(child.Wait(), -SIGKILL);
  EXPECT_EQ(ReadFile(chosen), older);
  // The half-written copy and its work lock, which no one holds now.
  std::vector<std::string> asides;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path() != chosen) asides.push_back(e.path().filename().string());
  std::sort(asides.begin(), asides.end());
  ASSERT_EQ(asides.size(), 2u);
  EXPECT_EQ(asides[1].rfind(".PIT-11 Kowalski.pdf." + platform::win::ProcessSpaceTag() + "." + std::to_string(dead) + ".", 0), 0u) << asides[1];
  EXPECT_EQ(asides[0], "." + asides[1] + ".held");
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const std::string& name : asides) ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), aged, 0), 0);
  {
    PdfDocument doc("", "hasło", "", false);
    EXPECT_EQ(WritePolishDocument(doc), chosen);
  }
  EXPECT_TRUE(QpdfCheck(chosen, "hasło"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  quorin::SetSaveFileHandler(std::move(old));
}

// With no program for PDF files the printout is not lost in silence: the
// message names the file, and a temporary one may be saved elsewhere.
TEST(PdfDocument, WithoutAViewerTheUserLearnsWhereThePrintoutIsAndMayKeepIt) {
  ScopedLibraryHooks hooks(IDYES);
  hooks.openSucceeds = false;
  kalder::testing::TempDir dir;
  std::vector<std::string> proposed;
  std::string chosen = dir.file("zachowany.pdf");
  auto old = quorin::SetSaveFileHandler(
      [&](const std::string& name, const std::string&, const std::string&) {
        proposed.push_back(name);
        return std::optional<std::string>(chosen);
      });
  const std::string told =
      "Nie udało się uruchomić przeglądarki plików PDF.\nWydruk zapisano jako:\n";
  const std::string temporary = "\nPlik tymczasowy zostanie usunięty po zamknięciu programu.";
  {
    PdfDocument doc("Jan", "", "", false);
    const std::string path = WritePolishDocument(doc);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], told + path + temporary + " Czy zapisać go w innym miejscu?");
    EXPECT_EQ(hooks.messageTypes[0] & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(proposed, std::vector<std::string>{"polskie.pdf"});
    EXPECT_TRUE(QpdfCheck(chosen));
    EXPECT_TRUE(Exists(path));
  }
  // A copy that cannot be written is told.
  chosen = dir.file("brak/folderu/zachowany.pdf");
  {
    PdfDocument doc("Jan", "", "", false);
    WritePolishDocument(doc);
    EXPECT_EQ(hooks.messages.back(), "Błąd zapisu do pliku:\n" + chosen + "\nPrzyczyna: nie znaleziono katalogu");
  }
  // A protected file where the user put it is only named.
  hooks.messages.clear();
  chosen = dir.file("chroniony.pdf");
  SetPdfOpenAfter(true);
  {
    PdfDocument doc("", "hasło", "", false);
    WritePolishDocument(doc);
    EXPECT_EQ(hooks.messages, std::vector<std::string>{told + chosen});
  }
  SetPdfOpenAfter(false);
  // Without a way to ask, the message tells what will become of the file.
  quorin::SetSaveFileHandler(nullptr);
  hooks.messages.clear();
  {
    PdfDocument doc("Jan", "", "", false);
    const std::string path = WritePolishDocument(doc);
    EXPECT_EQ(hooks.messages, std::vector<std::string>{told + path + temporary});
  }
  quorin::SetSaveFileHandler(std::move(old));
}

// A desktop whose opener cannot show the printout after all (its default for
// PDF files names a program that is gone, and it ends unsuccessfully) tells
// the user the same: where the printout is, and what becomes of it.
TEST(PdfDocument, AnOpenerThatFailsIsToldAsNoViewer) {
  ScopedLibraryHooks hooks;
  quorin::SetOpenFileHandler({});  // the desktop's own opener, restored by the hooks
  kalder::testing::TempDir bin;
  const std::string opener = bin.file("xdg-open");
  ASSERT_TRUE(kalder::testing::WriteFile(
      opener, "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"));
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  kalder::testing::ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
  PdfDocument doc("Jan", "", "", false);
  const std::string written = WritePolishDocument(doc);
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_EQ(hooks.messages[0], "Nie udało się uruchomić przeglądarki plików PDF.\nWydruk zapisano jako:\n" +
                                   written +
                                   "\nPlik tymczasowy zostanie usunięty po zamknięciu programu.");
  EXPECT_TRUE(Exists(written));
}

TEST(PdfDocument, JpegPictureIsPlaced) {
  ScopedLibraryHooks hooks;
  std::string jpeg = ReadAll(std::string(KALDER_TEST_DATA_DIR) + "/red8x6.jpg");
  ASSERT_FALSE(jpeg.empty());
  PdfDocument doc("", "", "", false);
  ASSERT_TRUE(doc.Open("logo"));
  EXPECT_EQ(doc.AddJpegImage("not a picture", 13, 8, 6), 0);
  int image = doc.AddJpegImage(jpeg.data(), jpeg.size(), 8, 6);
  ASSERT_NE(image, 0);
  PdfPage page;
  page.PlaceImage(50, 700, 80, 60, image);
  std::uint16_t s = doc.AddPage(page);
  doc.AddOutline(&s, 1);
  ASSERT_TRUE(doc.Finish());
  EXPECT_TRUE(QpdfCheck(doc.GetPath()));
  std::string list = docgen_testing::RunCommand("pdfimages -list " + docgen_testing::Quote(doc.GetPath()));
  EXPECT_NE(list.find("image       8     6  rgb     3   8  jpeg"), std::string::npos) << list;
}
