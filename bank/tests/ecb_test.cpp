#include <gtest/gtest.h>

#include <string>

#include "bank/rates/ecbrates.h"
#include "bank/tests/ratetest.h"
#include "base/msgbox/msgbox_answers.h"

namespace {

std::string Envelope(const std::string& days) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
         "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
         "<gesmes:subject>Reference rates</gesmes:subject>\n"
         "<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender>\n"
         "<Cube>\n" +
         days + "</Cube>\n</gesmes:Envelope>\n";
}

// Three days, newest first; the middle one without a złoty rate.
const std::string kNinetyDays = Envelope(
    "<Cube time='2024-03-28'><Cube currency='USD' rate='1.0811'/><Cube currency='JPY' "
    "rate='163.45'/><Cube currency='PLN' rate='4.3191'/><Cube currency='GBP' "
    "rate='0.85678'/></Cube>\n"
    "<Cube time='2024-03-27'><Cube currency='USD' rate='1.0830'/></Cube>\n"
    "<Cube time='2024-03-26'><Cube currency='USD' rate='1.0830'/><Cube currency='PLN' "
    "rate='4.3135'/></Cube>\n");

class EcbServiceTest : public RateServiceTest {
 protected:
  EcbServiceTest() {
    route_ = [this](const Request& r) {
      Response out;
      if (r.target == "/stats/eurofxref/eurofxref-hist-90d.xml")
        out.body = body_;
      else if (r.target == "/stats/eurofxref/eurofxref-hist.xml")
        out.body = history_;
      else
        out.status = 404;
      return out;
    };
  }
  // A stored row of ECB: the złoty value and the published figure, both as
  // stored rates (the figure NULL for a day stored before it was kept).
  void Store(const char* date, const char* code, std::int32_t rate, const char* eur) {
    Main().Execute(std::string("INSERT INTO ECB (dt, symbol, rate, eur) VALUES ('") + date +
                   "', '" + code + "', " + std::to_string(rate) + ", " + eur + ")");
  }

  std::string body_ = kNinetyDays;
  std::string history_;
};

}  // namespace

// The figure the law takes for the last day of a quarter: that day's, or
// the first day after it the ECB published one (Directive 2006/112/EC art.
// 369h). The figures here are the fixture's own, each a stored rate.
TEST_F(EcbServiceTest, TheRateOfADayIsThatOfTheFirstDayOnOrAfterItThatHasOne) {
  Store("2024-03-28", "EUR", 43000006, "430004");
  Store("2024-04-02", "EUR", 43100006, "431004");  // after Easter Monday
  Store("2024-06-28", "EUR", 43130006, "431304");  // the Friday before
  Store("2024-07-01", "EUR", 43090006, "430904");
  Store("2024-07-02", "EUR", 43080006, "430804");
  Store("2024-07-02", "USD", 40090006, "107454");  // not on 1 July
  Store("2025-09-30", "EUR", 42698006, "NULL");   // stored before the figures were kept
  const struct {
    const char* what;
    const char* currency;
    CDate day;
    EcbCoverage coverage;
    EcbEuroRate::Status status;
    CDate date;
    std::uint64_t mantissa;
    int decimals;
  } cases[] = {
      {"the day's own", "PLN", CDate(2024, 7, 1), {}, EcbEuroRate::kFound, CDate(2024, 7, 1), 43090, 4},
      {"Sunday: the Monday's", "PLN", CDate(2024, 6, 30), {}, EcbEuroRate::kFound, CDate(2024, 7, 1),
       43090, 4},
      {"Easter Sunday, Easter Monday closed", "PLN", CDate(2024, 3, 31), {}, EcbEuroRate::kFound,
       CDate(2024, 4, 2), 43100, 4},
      {"a currency first published a day later", "USD", CDate(2024, 6, 30), {},
       EcbEuroRate::kFound, CDate(2024, 7, 2), 10745, 4},
      {"euro", "EUR", CDate(2024, 6, 30), {}, EcbEuroRate::kFound, CDate(2024, 6, 30), 1, 0},
      {"a day stored without the figure", "PLN", CDate(2025, 9, 30), {}, EcbEuroRate::kMissing,
       CDate(2025, 9, 30), 0, 0},
      {"a weekday not stored", "CZK", CDate(2025, 12, 31), {}, EcbEuroRate::kMissing,
       CDate(2025, 12, 31), 0, 0},
      {"downloaded and not there", "CZK", CDate(2025, 12, 31),
       {CDate(2025, 12, 1), CDate(2026, 2, 10)}, EcbEuroRate::kNotPublished, CDate(2025, 12, 31), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EcbEuroRate r = FindEcbEuroRate(Main(), c.currency, c.day, c.coverage);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.mantissa, c.mantissa);
    EXPECT_EQ(r.decimals, c.decimals);
  }
  for (const CDate& closed : {CDate(2024, 3, 29), CDate(2024, 4, 1), CDate(2025, 5, 1),
                              CDate(2025, 12, 25), CDate(2025, 12, 26), CDate(2026, 1, 1),
                              CDate(2025, 4, 18), CDate(2025, 4, 21), CDate(2025, 6, 28)})
    EXPECT_TRUE(IsEcbClosingDay(closed)) << closed.Format(true);
  for (const CDate& open : {CDate(2024, 12, 31), CDate(2024, 4, 2), CDate(2025, 9, 30)})
    EXPECT_FALSE(IsEcbClosingDay(open)) << open.Format(true);
}

// A day the 90-day file no longer holds comes from the whole history, of
// which only the weeks after the day are stored; the file vouches that a
// day it lacks between its first and last was not published.
TEST_F(EcbServiceTest, AnOlderDayIsTakenFromTheHistoryAndOnlyItsWeeksAreStored) {
  const TodaySource before = SetTodaySource([] { return CDate(2026, 1, 20); });
  history_ = Envelope(
      "<Cube time='2025-08-15'><Cube currency='PLN' rate='4.2600'/></Cube>\n"
      "<Cube time='2025-07-01'><Cube currency='PLN' rate='4.2400'/></Cube>\n"
      "<Cube time='2025-06-30'><Cube currency='PLN' rate='4.2423'/><Cube currency='CZK' "
      "rate='24.754'/></Cube>\n"
      "<Cube time='2025-06-27'><Cube currency='PLN' rate='4.2500'/></Cube>\n");
  ScopedMsgBoxAnswers answers;
  EcbCoverage coverage;
  EXPECT_EQ(DownloadEcbRatesFrom(CDate(2025, 6, 30), &coverage), 2);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/stats/eurofxref/eurofxref-hist.xml"}));
  EXPECT_EQ(ReadEcbDates(Main()), (std::vector<CDate>{CDate(2025, 7, 1), CDate(2025, 6, 30)}));
  EXPECT_EQ(coverage.first, CDate(2025, 6, 30));
  EXPECT_EQ(coverage.last, CDate(2025, 7, 31));
  EXPECT_EQ(ReadEcbDay(Main(), CDate(2025, 6, 30)).published,
            (std::vector<std::pair<std::string, std::int32_t>>{{"CZK", 247543}, {"PLN", 42423 * 10 + 4}}));
  // A recent day: the 90-day file.
  body_ = Envelope("<Cube time='2026-01-19'><Cube currency='PLN' rate='4.2100'/></Cube>\n");
  EXPECT_EQ(DownloadEcbRatesFrom(CDate(2026, 1, 19)), 1);
  EXPECT_EQ(Targets().back(), "/stats/eurofxref/eurofxref-hist-90d.xml");
  SetTodaySource(before);
}

TEST_F(EcbServiceTest, NewDaysAreStoredAsZlotyValuesAndADayWithoutZlotyIsRefused) {
  // A day stored before the ECB's figures were kept keeps its złoty value
  // and gets the figures and the currencies it lacks.
  Main().Execute("INSERT INTO ECB (dt, symbol, rate) VALUES ('2024-03-26', 'EUR', 43000006)");
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(DownloadEcbRates(), 2);
  EXPECT_EQ(answers.lastText(), "Zapisano kursy EBC z 2 dni.");

  const EcbDay day = ReadEcbDay(Main(), CDate(2024, 3, 28));
  EXPECT_EQ(day.rates,
            (std::vector<std::pair<std::string, std::int32_t>>{
                {"EUR", 43191006}, {"GBP", 50410846}, {"JPY", 264256}, {"USD", 39950986}}));
  // The ECB's own figures, digits as published (mantissa * 10 + decimals);
  // the złoty's is kept on the row of EUR.
  EXPECT_EQ(day.published,
            (std::vector<std::pair<std::string, std::int32_t>>{
                {"GBP", 856785}, {"JPY", 163452}, {"PLN", 431914}, {"USD", 108114}}));
  EXPECT_TRUE(ReadEcbDay(Main(), CDate(2024, 3, 27)).rates.empty());
  // 4,3135 / 1,0830 = 3,982918 zł for a dollar.
  const EcbDay stored = ReadEcbDay(Main(), CDate(2024, 3, 26));
  EXPECT_EQ(stored.rates, (std::vector<std::pair<std::string, std::int32_t>>{
                              {"EUR", 43000006}, {"USD", 39829186}}));
  EXPECT_EQ(stored.published, (std::vector<std::pair<std::string, std::int32_t>>{
                                  {"PLN", 431354}, {"USD", 108304}}));
  EXPECT_EQ(ReadEcbDates(Main()), (std::vector<CDate>{CDate(2024, 3, 28), CDate(2024, 3, 26)}));

  EXPECT_EQ(DownloadEcbRates(), 0);
  EXPECT_EQ(answers.lastText(), "Brak nowych kursów EBC.");
}

TEST_F(EcbServiceTest, AnswersOffTheProtocolStoreNothingAndNameWhatWasRefused) {
  const std::string day = "<Cube time='2024-03-28'><Cube currency='PLN' rate='4.3191'/></Cube>";
  auto with = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const struct {
    const char* what;
    std::string body;
    const char* named;  // the line after the message; empty: none
  } cases[] = {
      {"not XML", "<html>Service unavailable", ""},
      {"no day", Envelope(""), ""},
      {"no złoty on any day",
       Envelope("<Cube time='2024-03-28'><Cube currency='USD' rate='1.08'/></Cube>"), ""},
      {"bad rate", Envelope(with(day, "4.3191", "4,3191")), "rate \"4,3191\""},
      {"grouped rate", Envelope(with(day, "4.3191", "4 319.1")), "rate \"4 319.1\""},
      {"exponent", Envelope(with(day, "4.3191", "1e400")), "rate \"1e400\""},
      {"negative rate", Envelope(with(day, "4.3191", "-4.3191")), "rate \"-4.3191\""},
      {"bad date", Envelope(with(day, "2024-03-28", "28.03.2024")), "time \"28.03.2024\""},
      {"no such day", Envelope(with(day, "2024-03-28", "2024-02-30")), "time \"2024-02-30\""},
      {"currency twice",
       Envelope("<Cube time='2024-03-28'><Cube currency='PLN' rate='4.3191'/>"
                "<Cube currency='PLN' rate='4.4'/></Cube>"),
       "currency \"PLN\""},
      {"another envelope namespace",
       with(Envelope(day), "http://www.gesmes.org/xml/2002-08-01", "urn:inna"),
       "Envelope \"urn:inna\""},
      {"cubes of another namespace",
       with(Envelope(day), "http://www.ecb.int/vocabulary/2002-08-01/eurofxref",
            "http://example.com/kursy"),
       "Cube \"http://example.com/kursy\""},
      {"entity declaration",
       "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY r \"4.3191\">]>" +
           Envelope("<Cube time='2024-03-28'><Cube currency='PLN' rate='&r;'/></Cube>")
               .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size()),
       ""},
      {"2 MiB", Envelope(std::string(2 << 20, ' ')), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    body_ = c.body;
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(DownloadEcbRates(), -1);
    EXPECT_EQ(answers.lastText(), std::string("Odpowiedź serwera EBC jest niepoprawna.") +
                                      (*c.named ? "\n" : "") + c.named);
    EXPECT_EQ(Count(Main(), "ECB"), 0);
  }
}
