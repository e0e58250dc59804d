#include <gtest/gtest.h>

#include "invoicing/model/invnotes.h"
#include "invoicing/model/series.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

class NotesTest : public InvoicingTest {
 protected:
  int Defaults(const char* category) {
    dao::CdbRecordset rs = db->OpenRecordset("SELECT count(*) FROM InvNotes WHERE cat = ? AND optional = 0",
                                             dao::dbOpenSnapshot, 0, {dao::Variant(category)});
    return rs.GetField(0).lVal();
  }
};

TEST_F(NotesTest, DefaultsOfLegalBasesAreOneNotesMayBeMany) {
  ASSERT_TRUE(AddInvoiceNote(*db, "zw0", "art. 43 ust. 1 pkt 37", true));
  ASSERT_TRUE(AddInvoiceNote(*db, "zw0", "art. 43 ust. 1 pkt 10", true));
  EXPECT_EQ(Defaults("zw0"), 1);
  EXPECT_EQ(DefaultInvoiceNote(*db, "zw0"), "art. 43 ust. 1 pkt 10");
  ASSERT_TRUE(AddInvoiceNote(*db, "a", "Zbieżność nazwisk", true));
  ASSERT_TRUE(AddInvoiceNote(*db, "a", "Dziękujemy", true));
  ASSERT_TRUE(AddInvoiceNote(*db, "a", "Na żądanie", false));
  EXPECT_EQ(Defaults("a"), 2);
  EXPECT_EQ(DefaultInvoiceNotes(*db, "a"), "Dziękujemy\nZbieżność nazwisk");
  EXPECT_EQ(DefaultInvoiceNote(*db, "zw1"), "");

  // A text held as optional is refused also as a default.
  EXPECT_FALSE(AddInvoiceNote(*db, "a", "Na żądanie", true));
  EXPECT_EQ(answers.lastText(), "Nie można dopisać tego tekstu, bo jest już taki w słowniku");
  // An unchanged text is not checked; a default taken over stays one.
  answers.Push(IDOK);
  const std::size_t asked = answers.asked().size();
  EXPECT_TRUE(EditInvoiceNote(*db, "zw0", "art. 43 ust. 1 pkt 37", false, "art. 43 ust. 1 pkt 37", true));
  EXPECT_EQ(answers.asked().size(), asked);
  EXPECT_EQ(Defaults("zw0"), 1);
  EXPECT_EQ(DefaultInvoiceNote(*db, "zw0"), "art. 43 ust. 1 pkt 37");
  EXPECT_FALSE(EditInvoiceNote(*db, "a", "Na żądanie", false, "Dziękujemy", false));
  EXPECT_EQ(answers.lastText(), "Nie można zapisać zmiany, bo jest już w słowniku taki tekst");

  std::string message;
  EXPECT_EQ(NormalizeNoteText("zw2", "art. 5\r\n  ust.\t2\r\npkt 3 ", &message), "art. 5 ust. 2 pkt 3");
  EXPECT_EQ(NormalizeNoteText("a", "raz\r\ndwa", &message), "raz\ndwa");
  EXPECT_EQ(NormalizeNoteText("zw0", " \r\n", &message), "");
  EXPECT_EQ(message, "Podstawa prawna nie może być pusta");
  EXPECT_EQ(AppendNoteText("pierwsza\r\nlinia", "nowa"), "pierwsza\r\nlinia\r\nnowa");
  EXPECT_EQ(AppendNoteText("", "nowa"), "nowa");
}

TEST_F(NotesTest, SeriesOfRecentYearsWithTheirModes) {
  auto add = [&](const char* series, int year, bool monthly) {
    ClipInvoice doc = Invoice(CDate(year, 3, 1), 1);
    doc.series = series;
    Store(doc, monthly);
  };
  add("OLD", 2022, false);
  add("PREV", 2023, true);
  add("NOW", 2024, true);
  add("", 2024, false);
  const auto list = ReadSeriesList(*db, 2024);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "PREV");
  EXPECT_TRUE(list[0].monthly);
  EXPECT_FALSE(list[0].used);
  EXPECT_EQ(list[1].name, "NOW");
  EXPECT_TRUE(list[1].used);
  EXPECT_EQ(list[2].name, "");
  const SeriesModeChoice now = SeriesModeFor(list, "NOW");
  EXPECT_TRUE(now.monthly && now.locked);
  const SeriesModeChoice typed = SeriesModeFor(list, "NO");
  EXPECT_FALSE(typed.monthly || typed.locked);

  // The toolbar opens the remembered series at once only when used this year.
  int asked = 0;
  std::string pick = "PREV";
  SeriesDialog previous = SetSeriesDialog(
      [&](const std::vector<SeriesEntry>&, const std::string&, std::string& series, bool& monthly) {
        ++asked;
        series = pick;
        monthly = true;
        return true;
      });
  std::string series;
  std::uint8_t monthly = 0;
  ASSERT_TRUE(ChooseInvoiceSeries(firmId, 2024, false, series, monthly));
  EXPECT_EQ(series, "PREV");
  ASSERT_TRUE(ChooseInvoiceSeries(firmId, 2024, true, series, monthly));
  EXPECT_EQ(asked, 2);  // PREV has no document in 2024
  pick = "NOW";
  ASSERT_TRUE(ChooseInvoiceSeries(firmId, 2024, false, series, monthly));
  ASSERT_TRUE(ChooseInvoiceSeries(firmId, 2024, true, series, monthly));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(series, "NOW");
  EXPECT_EQ(monthly, 1);
  SetSeriesDialog(std::move(previous));
}

}  // namespace
