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
      else
        out.status = 404;
      return out;
    };
  }
  std::string body_ = kNinetyDays;
};

}  // namespace

TEST_F(EcbServiceTest, NewDaysAreStoredAsZlotyValuesAndADayWithoutZlotyIsRefused) {
  // A day already stored stays as it is.
  Main().Execute("INSERT INTO ECB (dt, symbol, rate) VALUES ('2024-03-26', 'EUR', 43000006)");
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(DownloadEcbRates(), 1);
  EXPECT_EQ(answers.lastText(), "Zapisano kursy EBC z 1 dni.");

  const EcbDay day = ReadEcbDay(Main(), CDate(2024, 3, 28));
  EXPECT_EQ(day.rates,
            (std::vector<std::pair<std::string, std::int32_t>>{
                {"EUR", 43191006}, {"GBP", 50410846}, {"JPY", 264256}, {"USD", 39950986}}));
  EXPECT_TRUE(ReadEcbDay(Main(), CDate(2024, 3, 27)).rates.empty());
  EXPECT_EQ(ReadEcbDay(Main(), CDate(2024, 3, 26)).rates,
            (std::vector<std::pair<std::string, std::int32_t>>{{"EUR", 43000006}}));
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
