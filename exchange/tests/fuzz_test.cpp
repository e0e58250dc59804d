#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/package/packagereader.h"
#include "exchange/fuzz/docvalues.h"
#include "exchange/fuzz/entries.h"
#include "exchange/fuzz/mutator.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"

namespace kdx::fuzz {
namespace {

// The same seed gives the same inputs: a failure found in a bounded run is
// found again.
TEST(Fuzz, TheMutatorRepeatsItselfForASeed) {
  Mutator a({"abc", "KDXA\n33"}, 7), b({"abc", "KDXA\n33"}, 7), c({"abc", "KDXA\n33"}, 8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::string x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
}

// The value probe finds a reader that takes a value's leading digits: an
// MKX reader of its own that reads the amount as an entry field would, and
// reports nothing, is caught within a short run.
TEST(Fuzz, TheValueProbeFindsAReaderThatTakesLeadingDigits) {
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([](int) {
    const DocReader lenient = [](const std::string& bytes, std::vector<ImportedDocument>& list) {
      if (!bytes.starts_with("D\t10\t")) return false;
      DocRecord d;
      d.bookAmount.ParseLeading(std::string_view(bytes).substr(5));
      list.emplace_back(d, std::vector<DocPayment>(), ImportResult());
      return true;
    };
    for (int i = 0; i < 5000; ++i) {
      std::string input(1, '\0');  // the first value of the sample: the amount
      input += std::to_string(i);
      ProbeDocumentValue(DocFormat::kMkx, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                         lenient, "doc.xml");
    }
    return 0;
  });
  EXPECT_NE(child.Wait(), 0) << "the probe let a lenient reader pass";
}

// An empty list of a package document's procedure marks is none, as the
// reader reads it: the value probe takes it so, where it once stopped.
TEST(Fuzz, TheValueProbeTakesAnEmptyListOfProcedureMarks) {
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([](int) {
    kalder::testing::TempDir dir;
    ScopedMsgBoxAnswers answers;
    int empty = 0;
    const DocReader read = [&](const std::string& bytes, std::vector<ImportedDocument>& list) {
      const std::size_t open = bytes.find("<ProcSprz>");
      if (open != std::string::npos &&
          bytes.find_first_not_of(" \t\r\n", open + 10) == bytes.find("</ProcSprz>", open))
        ++empty;
      kalder::testing::WriteFile(dir.file("p.xml"), bytes);
      DocImportContext context;
      context.year = 2024;
      context.month = 5;
      context.categoriesAsAccounts = true;
      context.accounts = [](std::string_view number, AcctEntry&) { return number == "100"; };
      return ReadXmlDocumentPackage(dir.file("p.xml"), context, list);
    };
    for (int i = 0; i < 200000 && empty < 3; ++i) {
      std::string input(1, static_cast<char>(i % 256));
      input += std::to_string(i / 256);
      ProbeDocumentValue(DocFormat::kPackage, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                         read, "p.xml");
    }
    return empty >= 3 ? 0 : 2;
  });
  EXPECT_EQ(child.Wait(), 0) << "2: no empty list was probed; else the probe stopped on one";
}

// The shape probe finds a reader that takes the last copy of a repeated
// element or passes over one of another namespace: a reader that reads every
// file is caught within a short run.
TEST(Fuzz, TheShapeProbeFindsAReaderThatTakesAnyShape) {
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([](int) {
    ShapeRules rules;
    rules.sample = "<a><b>1</b><c>x</c></a>";
    rules.repeated = rules.foreign = rules.mixed = ShapeOutcome::kRefused;
    for (int i = 0; i < 2000; ++i) {
      const std::string input = std::to_string(i);
      ProbeXmlShape(rules, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                    [](const std::string&) { return ShapeOutcome::kRead; });
    }
    return 0;
  });
  EXPECT_NE(child.Wait(), 0) << "the probe let a reader of any shape pass";
}

// The word mutations make the word itself (its case and blanks changed) and
// texts that are no word of the format.
TEST(Fuzz, TheWordMutationsMakeTheWordAndOthers) {
  std::mt19937_64 random(3);
  int word = 0, other = 0;
  bool caseChanged = false, blanks = false;
  for (int i = 0; i < 300; ++i) {
    const std::string v = MutateWord("paliwa", random, {"nie", "paliwa", "pojazdy"});
    std::string t = v;
    t.erase(0, t.find_first_not_of(" \t\n"));
    t.erase(t.find_last_not_of(" \t\n") + 1);
    std::string lower = t;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "paliwa") {
      ++word;
      caseChanged = caseChanged || t != "paliwa";
      blanks = blanks || t != v;
    } else {
      ++other;
    }
  }
  EXPECT_GT(word, 20);
  EXPECT_GT(other, 20);
  EXPECT_TRUE(caseChanged);
  EXPECT_TRUE(blanks);
}

// The mutations make values that read and values that do not.
TEST(Fuzz, TheValueMutationsMakeBothValuesAndNone) {
  std::mt19937_64 random(5);
  int same = 0, other = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string v = MutateValue("123.45", random, "\r\n", '\t');
    EXPECT_EQ(v.find_first_of("\r\n"), std::string::npos);
    CAmount a;
    (ParseDecimalAmount(v, a) ? same : other)++;
  }
  EXPECT_GT(same, 10);
  EXPECT_GT(other, 10);
}

// A fixed-seed bounded run of every entry, each in a process of its own so
// that a crash fails the test instead of ending the suite.
TEST(Fuzz, ABoundedRunOfEveryEntryMeetsNoBrokenRule) {
  for (const NamedEntry& e : FuzzEntries()) {
    const std::string name = e.name;
    const int iterations = name == "firm" || name == "firmtables" || name == "general" || name == "owner" ? 20
                           : name == "unpack"                                         ? 300
                                                                                      : 600;
    const auto start = std::chrono::steady_clock::now();
    kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int) {
      const FuzzResult result = RunFuzz(e.entry, e.seeds(), 20240305, iterations);
      RemoveFuzzScratch();
      return result.runs > iterations ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0) << name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30)
        << name;
  }
}

}  // namespace
}  // namespace kdx::fuzz
