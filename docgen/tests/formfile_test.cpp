#include "docgen/forms/formfile.h"

#include <gtest/gtest.h>

#include <climits>

#include "docgen/forms/fieldmask.h"
#include "docgen_testing.h"

namespace {

// Reads a form written as UTF-8 text (converted to the file's Windows-1250).
FormFile ReadForm(const std::string& text, std::vector<FormFileError>* errors = nullptr,
                  FormReader reader = FormReader::Editor) {
  FormFile form;
  std::vector<FormFileError> e = form.Read(docgen_testing::Win1250(text), reader);
  if (errors) *errors = e;
  return form;
}

std::vector<unsigned> Ids(const std::vector<FormFileError>& errors) {
  std::vector<unsigned> ids;
  for (const FormFileError& e : errors) ids.push_back(e.id);
  return ids;
}

std::vector<std::string> Identifiers(const FormFile& form) {
  std::vector<std::string> ids;
  for (const CField& f : form.fields.Items()) ids.push_back(f.identifier + "@" + std::to_string(f.page));
  return ids;
}

}  // namespace

TEST(FormFile, FontLine) {
  struct Case {
    const char* text;
    bool proportional;
    int size;
    const char* written;
  } cases[] = {
      {"", false, 12, "@normalny\t12\tL\t\t\r\n"},
      {"~\r\n", true, 11, "~\r\n@normalny\t12\tL\t\t\r\n"},
      {"~9\r\n", true, 9, "~9\r\n@normalny\t12\tL\t\t\r\n"},
      {"~14\r\n", true, 11, "~\r\n@normalny\t12\tL\t\t\r\n"},
  };
  for (const Case& c : cases) {
    FormFile form = ReadForm(c.text);
    EXPECT_EQ(form.proportional, c.proportional) << c.text;
    EXPECT_EQ(form.pointSize, c.size) << c.text;
    EXPECT_EQ(form.Write(), c.written) << c.text;
  }
  // A new form is proportional at 12 points.
  EXPECT_EQ(FormFile().Write(), "~12\r\n@normalny\t12\tL\t\t\r\n");
}

TEST(FormFile, FormatLines) {
  std::vector<FormFileError> errors;
  FormFile form = ReadForm(
      "@Kwota\t15\n"
      "@duza\t300\n"
      "@a\t10\tC\taab\tU\n"
      "@\t10\n"
      "@tylko\n"
      "@Żółta\t17\tR\taavaax\tBIU\n",
      &errors);
  EXPECT_EQ(Ids(errors), (std::vector<unsigned>{61233, 61232}));
  ASSERT_NE(form.formats.Lookup("kwota"), nullptr);
  EXPECT_EQ(form.formats.Lookup("kwota")->widthPercent, 30);
  EXPECT_EQ(form.formats.Lookup("kwota")->alignment, 0);
  EXPECT_EQ(form.formats.Lookup("duza")->widthPercent, 44);
  const CFieldFormat* a = form.formats.Lookup("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->alignment, 1);
  EXPECT_EQ(a->widthPercent, 100);
  EXPECT_EQ(a->macro, "");
  EXPECT_TRUE(a->underline);
  EXPECT_FALSE(a->bold);
  EXPECT_EQ(form.formats.Lookup("tylko")->widthPercent, 83);
  const CFieldFormat* yellow = form.formats.Lookup("żółta");
  ASSERT_NE(yellow, nullptr);
  EXPECT_EQ(yellow->widthPercent, 59);
  EXPECT_EQ(yellow->macro, "aavaax");
  EXPECT_TRUE(yellow->bold && yellow->italic && yellow->underline);

  // The printer gives a format named alone 10 characters per inch and notes the bad macro.
  FormFile printed = ReadForm("@tylko\n@a\t10\tC\taab\tU\n", &errors, FormReader::Printer);
  EXPECT_EQ(printed.formats.Lookup("tylko")->widthPercent, 100);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(FormFile, PageLines) {
  std::vector<FormFileError> errors;
  FormFile form = ReadForm(
      "#2\t5\t6\n"
      "A\t\t1\t2\t3\n"
      "#1\n"
      "#0\t9\t9\n"
      "B\t\t1\t2\t3\n"
      "#1\t7.5\t8\n"
      "C\t\t1\t2\t3\n",
      &errors);
  EXPECT_EQ(Ids(errors), (std::vector<unsigned>{61234}));
  ASSERT_EQ(form.pages.Items().size(), 2u);
  EXPECT_EQ(form.pages.Items()[0].number, 1u);
  EXPECT_EQ(form.pages.Items()[0].leftMargin, 75);
  EXPECT_EQ(form.pages.Items()[0].topMargin, 80);
  EXPECT_EQ(form.pages.Items()[1].leftMargin, 50);
  EXPECT_EQ(Identifiers(form), (std::vector<std::string>{"B@1", "C@1", "A@2"}));
}

TEST(FormFile, FieldLines) {
  std::vector<FormFileError> errors;
  // 300 characters: the first 255 are read as one line, the rest as the next.
  std::string longLine = "D\t\t1\t2\t3\tnormalny";
  longLine += std::string(255 - longLine.size(), ' ') + "Q\t\t1\t2\t3";
  FormFile form = ReadForm(
      "X\t\t1\t2\t3\n"
      "\n"
      "#1\n"
      "\n"
      "P1\t\t12.5\t12\t0.5\n"
      "P2\ttekst\n"
      "P3\ttekst\t1\t2\t3\tpozniej\n"
      "@pozniej\t10\n"
      "P1\tdrugi\t1\t1\t1\n"
      "p1\tmałe\t5\t5\t5\tPOZNIEJ\n"
      "*P4\tnieaktywne\t1\t2\t3\n" +
          longLine + "\n",
      &errors);
  EXPECT_EQ(Ids(errors), (std::vector<unsigned>{61235, 61235, 61236, 61238}));
  const std::vector<CField>& f = form.fields.Items();
  // The second P1 took the first one's place although it now lies higher.
  ASSERT_EQ(Identifiers(form),
            (std::vector<std::string>{"P3@1", "P1@1", "P4@1", "D@1", "Q@1", "p1@1"}));
  EXPECT_EQ(f[1].text, "drugi");
  EXPECT_EQ(f[0].formatName, "normalny");  // its format was defined further down
  EXPECT_EQ(f[5].formatName, "pozniej");
  EXPECT_EQ(f[5].text, "małe");
  EXPECT_FALSE(f[2].active);
}

TEST(FormFile, LengthsAndWrittenFileReadBackTheSame) {
  struct Case {
    const char* text;
    int tenths;
  } cases[] = {{"12.5", 125}, {"12", 120}, {"0.5", 5}, {".5", 5}, {"12.55", 125},
               {"12,", 120},  {"-3", 0},   {"abc", 0}, {"7.x", 70}};
  for (const Case& c : cases) EXPECT_EQ(ParseTenths(c.text), c.tenths) << c.text;
  EXPECT_EQ(FormatTenths(125), "12.5");
  EXPECT_EQ(FormatTenths(120), "12");
  EXPECT_EQ(FormatTenths(5), "0.5");

  const std::string file =
      "~10\r\n"
      "@normalny\t12\tL\t\t\r\n"
      "@kwota\t10\tR\taaavaaa\tB\r\n"
      "#1\t5\t3.5\r\n"
      "*P11\t\t0\t0.5\t10\tnormalny\r\n"
      "P10\tŁódź\t12.5\t120\t40.5\tkwota\r\n"
      "#3\t0\t0\r\n"
      "P12_1\tX\t100\t200\t4.3\tnormalny\r\n";
  FormFile form;
  EXPECT_TRUE(form.Read(docgen_testing::Win1250(file), FormReader::Editor).empty());
  EXPECT_EQ(form.Write(), docgen_testing::Win1250(file));
}

// A length that is not what the file writes is the fault of its line, for
// the editor and the printer: a field is dropped, a margin keeps what it had;
// nothing is made up in its place.
TEST(FormFile, ALengthNotReadIsItsLinesFault) {
  struct Length {
    const char* text;
    bool read;
    int tenths;
  } lengths[] = {{"12.5", true, 125},  {"12", true, 120},   {".5", true, 5},      {"7.", true, 70},
                 {"12.50", true, 125}, {"1e400", false, 0}, {"1 000,00", false, 0}, {"NaN", false, 0},
                 {"12.55", false, 0},  {"-3", false, 0},    {"12,", false, 0},    {"", false, 0},
                 {"99999999999999999999", false, 0}, {"214748364.8", false, 0}, {"214748364.7", true, INT_MAX}};
  for (const Length& l : lengths) {
    int out = -1;
    EXPECT_EQ(ReadTenths(l.text, out), l.read) << l.text;
    EXPECT_EQ(out, l.read ? l.tenths : -1) << l.text;
  }
  const struct {
    const char* file;
    int line;
    const char* text;
    int left, top;  // the page's margins afterwards
  } cases[] = {
      {"#1\t4\t6\nP1\t\t1e400\t2\t3\n", 2, "Niepoprawna współrzędna x pola: „1e400”", 40, 60},
      {"#1\t4\t6\nP1\t\t1\t1 000,00\t3\n", 2, "Niepoprawna współrzędna y pola: „1 000,00”", 40, 60},
      {"#1\t4\t6\nP1\t\t1\t2\tNaN\n", 2, "Niepoprawna szerokość pola: „NaN”", 40, 60},
      {"#1\t4\t6\nP1\t\t1\t2\t-3\tnormalny\n", 2, "Niepoprawna szerokość pola: „-3”", 40, 60},
      {"#1\t1e400\t6\n", 1, "Niepoprawny lewy margines strony: „1e400”", 0, 60},
      {"#1\t5\tzł\n", 1, "Niepoprawny górny margines strony: „zł”", 50, 0},
  };
  for (const auto& c : cases) {
    for (FormReader reader : {FormReader::Editor, FormReader::Printer}) {
      std::vector<FormFileError> errors;
      const FormFile form = ReadForm(c.file, &errors, reader);
      ASSERT_EQ(errors.size(), 1u) << c.file;
      EXPECT_EQ(errors[0].line, c.line) << c.file;
      EXPECT_EQ(errors[0].text, c.text);
      EXPECT_TRUE(form.fields.Items().empty()) << c.file;
      ASSERT_EQ(form.pages.Items().size(), 1u);
      EXPECT_EQ(form.pages.Items()[0].leftMargin, c.left) << c.file;
      EXPECT_EQ(form.pages.Items()[0].topMargin, c.top) << c.file;
    }
  }
}

// A pitch, a page number and a font size are whole numbers or their line's
// fault: never the number of their leading digits (12a read as 30 %, twenty
// digits as 255 %), the format keeping its default width.
TEST(FormFile, APitchPageOrFontSizeNotReadIsItsLinesFault) {
  const struct {
    const char* pitch;
    int width;        // the format's width afterwards (the editor's default 83 when not read)
    bool fault;
  } pitches[] = {
      {"12", 83, false},   {"+12", 83, false},  {"012", 83, false}, {"10", 100, false}, {"17", 59, false},
      {"15", 30, false},   {"300", 44, false},  {"-3", 253, false}, {"12a", 83, true},  {"1e3", 83, true},
      {"99999999999999999999", 83, true},       {"12.0", 83, true}, {"0x10", 83, true}, {"dwanaście", 83, true},
  };
  for (const auto& p : pitches) {
    std::vector<FormFileError> errors;
    const FormFile form = ReadForm(std::string("@kwota\t") + p.pitch + "\tR\n", &errors, FormReader::Editor);
    ASSERT_TRUE(form.formats.Lookup("kwota")) << p.pitch;
    EXPECT_EQ(form.formats.Lookup("kwota")->widthPercent, p.width) << p.pitch;
    EXPECT_EQ(form.formats.Lookup("kwota")->alignment, 2) << p.pitch;
    ASSERT_EQ(errors.size(), p.fault ? 1u : 0u) << p.pitch;
    if (p.fault) {
      EXPECT_EQ(errors[0].text, std::string("Niepoprawna liczba znaków na cal formatu: „") + p.pitch + "”");
    }
  }
  const struct {
    const char* file;
    const char* fault;  // empty: none
    std::size_t pages;
    int pointSize;
  } lines[] = {
      {"#2\t1\t1\n", "", 1, 12},
      {"# 02 \t1\t1\n", "", 1, 12},
      {"#0\t1\t1\n", "", 0, 12},
      {"#2a\t1\t1\n", "Niepoprawny numer strony: „2a”", 0, 12},
      {"#1e1\t1\t1\n", "Niepoprawny numer strony: „1e1”", 0, 12},
      {"~10\n", "", 0, 10},
      {"~14\n", "", 0, 11},
      {"~10pt\n", "Niepoprawna wielkość czcionki: „10pt”", 0, 11},
  };
  for (const auto& l : lines) {
    for (FormReader reader : {FormReader::Editor, FormReader::Printer}) {
      std::vector<FormFileError> errors;
      const FormFile form = ReadForm(l.file, &errors, reader);
      EXPECT_EQ(form.pages.Items().size(), l.pages) << l.file;
      EXPECT_EQ(form.pointSize, l.pointSize) << l.file;
      ASSERT_EQ(errors.size(), *l.fault ? 1u : 0u) << l.file;
      if (*l.fault) {
        EXPECT_EQ(errors[0].text, l.fault) << l.file;
      }
    }
  }
}

TEST(FormFile, WriterRefusesWhatItCannotWriteFaithfully) {
  // 255 bytes with CR LF fill a line; one more would be split by a reader.
  struct Case {
    std::string identifier;
    std::string text;
    bool written;
  } cases[] = {
      {"P1", std::string(234, 'x'), true},  // "P1\t<text>\t0\t0\t10\tnormalny\r\n"
      {"P1", std::string(235, 'x'), false},
      {"P1", "zażółć", true},
      {"P1", "a\tb", false},
      {"P1", "a\nb", false},
      {"P1", "a\rb", false},
      {"P1", "€ i ✓", false},  // the check mark is not in Windows-1250
  };
  for (const Case& c : cases) {
    FormFile form;
    form.pages.FindOrAdd(1);
    CField field;
    field.identifier = c.identifier;
    field.text = c.text;
    field.width = 100;
    field.page = 1;
    form.fields.AddSorted(field);
    EXPECT_EQ(form.Write().has_value(), c.written) << c.text;
    EXPECT_EQ(FormFieldLine(field).size() <= kFormLineMax && IsFormFileText(c.text), c.written) << c.text;
  }
  FormFile named;
  named.formats.SetAt(std::string(300, 'k'), CFieldFormat{});
  EXPECT_FALSE(named.Write());

  // A line opened by a blank reads as a field whatever follows; written back,
  // an identifier like "@kwota" would turn into a format line.
  for (const char* line : {" @kwota\t10\t1\t2\t3", " #2\t\t1\t2\t3", " ~\t\t1\t2\t3", " *P1\t\t1\t2\t3"}) {
    FormFile odd = ReadForm(std::string("#1\n") + line + "\n");
    ASSERT_EQ(odd.fields.Items().size(), 1u) << line;
    EXPECT_FALSE(odd.Write()) << line;
  }
}

TEST(FormFile, PrinterSkipsInactiveFieldsAndNotesOnlyItsFaults) {
  struct Case {
    const char* text;
    bool faulty;
  } cases[] = {
      {"#1\nP1\t\t1\t2\t3\tnormalny\n*P2\t\t1\t2\t3\tbrak\n", false},
      {"#1\nP1\ttekst\n\n", false},  // lines it cannot use are dropped without a question
      {"#1\nP1\t\t1\t2\t3\tbrak\n", true},
      {"#1\n#1\n", true},
      {"P1\t\t1\t2\t3\n", true},
      {"@f\t10\tL\tabc\n", true},
  };
  for (const Case& c : cases) {
    std::vector<FormFileError> errors;
    FormFile form = ReadForm(c.text, &errors, FormReader::Printer);
    EXPECT_EQ(!errors.empty(), c.faulty) << c.text;
    for (const CField& f : form.fields.Items()) {
      EXPECT_TRUE(f.active);
      EXPECT_EQ(f.text, "");
    }
  }
}

TEST(FormModel, FieldsKeepPageYXOrder) {
  CFieldArray fields;
  auto field = [](unsigned page, int y, int x, const char* id) {
    CField f;
    f.page = page;
    f.y = y;
    f.x = x;
    f.identifier = id;
    return f;
  };
  fields.AddSorted(field(2, 0, 0, "d"));
  fields.AddSorted(field(1, 100, 50, "c"));
  fields.AddSorted(field(1, 100, 20, "b"));
  fields.AddSorted(field(1, 50, 900, "a"));
  EXPECT_EQ(fields.AddSorted(field(1, 100, 20, "b2")), 2);
  std::string order;
  for (const CField& f : fields.Items()) order += f.identifier + " ";
  EXPECT_EQ(order, "a b b2 c d ");

  CFieldPageList pages;
  pages.FindOrAdd(1);
  pages.FindOrAdd(2);
  pages.FindOrAdd(3).leftMargin = 7;
  EXPECT_EQ(pages.FindOrAdd(3).leftMargin, 7);
  EXPECT_EQ(pages.Items().size(), 3u);
  EXPECT_NE(CFieldFormatMap().Lookup("normalny"), nullptr);
}

TEST(FieldMask, WalksMacroAndText) {
  struct Case {
    const char* text;
    const char* macro;
    bool fromRight;
    const char* result;
  } cases[] = {
      {"ABCDEF", "aavaax", false, "AB CDF"},
      {"ABCDEF", "", true, "ABCDEF"},
      {"1234567", "aaavaaa", true, "1234 567"},
      {"12", "aavaa", false, "12"},
      {"ĄĆĘŁŃ", "avxa", false, "Ą ĘŁŃ"},
      {"ABC", "a?a", false, "ABC"},
      {"123456", "aavaa", true, "1234 56"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyFieldMask(c.text, c.macro, c.fromRight), c.result) << c.text << " " << c.macro;
  }
}
