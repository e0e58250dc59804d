#include <cstdlib>
#include <ctime>

#include "ksef/query/ksefquery.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/app/xmlhtml.h"

namespace query_test {

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

class Query : public KsefTest {
 protected:
  Query() {
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    EXPECT_TRUE(AcquireKsefSession(session, kFirmNip, 0, kFirmToken));
  }
  ~Query() override {
    unsetenv("TZ");
    tzset();
  }
  // Seconds of a local time in Warsaw.
  static std::int64_t Local(int y, int m, int d, int h, int mi) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
  }
  void Store(int count, const std::string& date) {
    for (int i = 0; i < count; ++i)
      fake.AddStoredInvoice(
          kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240305", ++stored_), date,
          "<?xml version=\"1.0\"?><Faktura/>");
  }
  KsefSessionHolder session;
  int stored_ = 0;
};

TEST_F(Query, TheRangeEndsAtTheLastDaysEndOrAFewHoursAfterNow) {
  struct Case {
    std::int64_t now;
    PackedDate last;
    const char* to;
  };
  for (const Case& c :
       {Case{Local(2024, 7, 1, 14, 30), MakePackedDate(2024, 7, 1), "2024-07-01T17:59:59.999Z"},
        Case{Local(2024, 7, 1, 18, 5), MakePackedDate(2024, 7, 1), "2024-07-01T21:59:59.999Z"},
        Case{Local(2024, 7, 2, 10, 0), MakePackedDate(2024, 7, 1), "2024-07-01T21:59:59.999Z"}}) {
    now = c.now;
    std::vector<std::string> numbers;
    EXPECT_TRUE(session->QueryInvoices(1, MakePackedDate(2024, 6, 1), c.last, numbers));
    EXPECT_EQ(fake.lastQueryBody,
              std::string("{\"subjectType\":\"Subject2\",\"dateRange\":{\"dateType\":\"Issue\","
                          "\"from\":\"2024-05-31T22:00:00.000Z\",\"to\":\"") +
                  c.to + "\"}}");
  }
}

// A page of a hundred says whether more follow: 150 invoices are two pages.
TEST_F(Query, NumbersArePagedByAHundred) {
  struct Case {
    int count;
    int pages;
  };
  int asked = 0;
  for (const Case& c : {Case{0, 1}, Case{100, 1}, Case{50, 2}, Case{100, 3}}) {
    Store(c.count, "2024-03-05");
    std::vector<std::string> numbers{"stare"};
    EXPECT_TRUE(session->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31),
                                       numbers));
    const int requests = fake.Count("/v2/invoices/query/metadata");
    EXPECT_EQ(requests - asked, c.pages) << c.count;
    asked = requests;
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(stored_)) << c.count;
  }
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Query, BrokenOrRefusedPagesEndTheQuery) {
  Store(150, "2024-03-05");
  std::vector<std::string> numbers;
  // A later page refused: the list is incomplete, so no answer.
  fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.target.find("pageOffset=1") == std::string::npos) return std::nullopt;
    kalder::testing::FakeKsef::Response refusal;
    refusal.status = 500;
    refusal.body = "awaria";
    return refusal;
  };
  EXPECT_FALSE(
      session->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), numbers));
  EXPECT_EQ(LastMessage(),
            "KSeF nie udostępnił faktur.\nOdpowiedział tak:\nawaria\n\nStatus HTTP: 500");
  // An item without its number spoils the page.
  fake.intercept = [](const kalder::testing::FakeKsef::Request&)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    kalder::testing::FakeKsef::Response r;
    r.body = "{\"hasMore\":false,\"invoices\":[{\"ksefNumber\":\"A\"},{\"invoiceNumber\":\"B\"}]}";
    return r;
  };
  EXPECT_FALSE(
      session->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), numbers));
  EXPECT_EQ(LastMessage(),
            "Niezrozumiała odpowiedź KSeF na pytanie o faktury:\n\nhasMore: false\ninvoices:\n- "
            "ksefNumber: \"A\"\n- invoiceNumber: \"B\"");
}

TEST_F(Query, AnInvoiceIsDownloadedAsItsXmlOnly) {
  const std::string xml = Fixture("fa2_simple.xml");
  fake.AddStoredInvoice("A", "2024-03-05", "\xEF\xBB\xBF" + xml);
  fake.AddStoredInvoice("B", "2024-03-05",
                        "{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":21164,"
                        "\"exceptionDescription\":\"Brak faktury\"}]}}");
  EXPECT_EQ(session->GetInvoice("A"), xml);
  EXPECT_EQ(session->GetInvoice("B"), "");
  EXPECT_EQ(LastMessage(), "KSeF nie udostępnił faktury.\nPrzyczyna: Brak faktury (kod 21164).");
  EXPECT_EQ(session->GetInvoice("C"), "");
  EXPECT_EQ(LastMessage(),
            "KSeF nie udostępnił faktury.\nPrzyczyna: Faktura o podanym identyfikatorze nie "
            "istnieje (kod 21164).");
  // The file KSeF holds has the hash it states: a download damaged on the
  // way is no invoice.
  fake.intercept = [xml](const kalder::testing::FakeKsef::Request&)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    kalder::testing::FakeKsef::Response r;
    r.body = xml + " ";
    r.headers.emplace_back("x-ms-meta-hash", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    return r;
  };
  EXPECT_EQ(session->GetInvoice("A"), "");
  EXPECT_EQ(LastMessage(),
            "Faktura pobrana z KSeF nie zgadza się ze skrótem, który KSeF do niej podał.");
}

TEST_F(Query, AnInvoiceIsShownThroughTheStyleSheetOfItsVariant) {
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin");
  std::string opened, page;
  const auto old = platform::win::SetShellHandler(
      [&](const std::string&, const std::string& file, const std::string&, const std::string&) {
        opened = file;
        page = kalder::testing::ReadFile(file);
        return platform::win::kShellOk;
      });
  ShowKsefInvoiceAsHtml(Fixture("fa2_simple.xml"));
  ShowKsefInvoiceAsHtml("<Faktura><Naglowek/></Faktura>");
  platform::win::SetShellHandler(old);
  EXPECT_EQ(opened.substr(opened.size() - 5), ".html");
  EXPECT_NE(page.find("Faktura VAT nr 12/2024"), std::string::npos) << page;
  EXPECT_NE(page.find("Usługa księgowa"), std::string::npos);
  EXPECT_NE(page.find("Biuro Rachunkowe Sp. z o.o."), std::string::npos);
  EXPECT_EQ(messages,
            std::vector<std::string>{"Nie rozpoznano wariantu faktury ustrukturyzowanej"});
  // A document that does not parse, a variant without its sheet.
  messages.clear();
  ShowXmlAsHtml("<Faktura>", "FA2");
  ShowKsefInvoiceAsHtml("<Faktura><WariantFormularza>9</WariantFormularza></Faktura>");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Nie udało się przekształcić XML do HTML");
  EXPECT_NE(messages[1].find("FA9.xsl"), std::string::npos);
  EXPECT_EQ(messages[2].rfind("Nie udało się wczytać pliku ", 0), 0u);
}

}  // namespace query_test
