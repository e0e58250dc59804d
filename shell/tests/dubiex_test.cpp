#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/tests/shelltest.h"
#include "shell/web/dubiex.h"

namespace {

using kalder::testing::LocalHttpsServer;

constexpr const char* kTestKey = "TestKey1";

std::string Answer(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
         "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>" +
         body + "</env:Body></env:Envelope>";
}

std::string Item(const std::string& fields) {
  return "<ns1:doCheckDebtorResponse xmlns:ns1=\"urn:x\"><return><item>" + fields +
         "</item></return></ns1:doCheckDebtorResponse>";
}

struct DebtBox {
  std::string message;
  std::string url;
  bool forInvoice = false;
};

class DubiexTest : public ::testing::Test {
 protected:
  DubiexTest()
      : server_([this](const LocalHttpsServer::Request&) {
          LocalHttpsServer::Response r;
          r.status = status_;
          r.body = answer_;
          return r;
        }) {
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    SetMachineIniString(kDubiexSection, kDubiexHostKey, server_.hostPort().c_str());
    SetMachineIniString(kDubiexSection, kDubiexApiKey, kTestKey);
    previousShell_ =
        platform::win::SetShellHandler([this](const std::string&, const std::string& file,
                                              const std::string&, const std::string&) {
          opened_.push_back(file);
          return platform::win::kShellOk;
        });
    SetDubiexMsgBoxHandler(
        [this](const std::string& message, const std::string& url, bool forInvoice) {
          boxes_.push_back({message, url, forInvoice});
          return boxAnswer_;
        });
  }
  ~DubiexTest() override {
    platform::net::SetTrustedCaFile(previousCa_);
    platform::win::SetShellHandler(previousShell_);
    SetDubiexMsgBoxHandler(nullptr);
  }

  ShellSandbox box_;
  LocalHttpsServer server_;
  int status_ = 200;
  std::string answer_;
  int boxAnswer_ = IDCANCEL;
  std::string previousCa_;
  platform::win::ShellHandler previousShell_;
  std::vector<std::string> opened_;
  std::vector<DebtBox> boxes_;
};

TEST_F(DubiexTest, TheRequestIsTheDesignedSoapCallWithTheKeyInItsBodyOnly) {
  answer_ = Answer(Item("<status>1</status>"));
  ScopedMsgBoxAnswers answers;
  EXPECT_TRUE(CheckDebtorNip("PL5260250274", false));
  const auto requests = server_.requests();
  ASSERT_EQ(1u, requests.size());
  const auto& r = requests[0];
  EXPECT_EQ("POST", r.method);
  EXPECT_EQ("/api2/ApiServer.php", r.target);
  EXPECT_EQ("application/soap+xml; charset=\"UTF-8\"", r.Header("Content-Type"));
  const std::string host = server_.hostPort();
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
      "xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:wsa=\"http://www.w3.org/2005/08/addressing\"><soapenv:Header><wsa:MessageID>"
      "kzt:rdsv:RMSYNRFZ-ZOKQ-VHVP-BQSF-HKMCXSNMPANI</wsa:MessageID><wsa:Action>urn:doCheckDebtor"
      "</wsa:Action></soapenv:Header><soapenv:Body><ns1:doCheckDebtor xmlns:ns1=\"http://" +
          host +
          "/api2/ApiServer.php\"><ns1:api_key>TestKey1</ns1:api_key><ns1:search_nip>5260250274"
          "</ns1:search_nip></ns1:doCheckDebtor></soapenv:Body></soapenv:Envelope>",
      r.body);
  EXPECT_EQ(std::string::npos, r.target.find(kTestKey));
  for (const auto& [name, value] : r.headers)
    EXPECT_EQ(std::string::npos, value.find(kTestKey)) << name;
  for (const MsgBoxRequest& m : answers.asked())
    EXPECT_EQ(std::string::npos, m.text.find(kTestKey));
}

TEST_F(DubiexTest, AnswersAreToldByMode) {
  const std::string host = server_.hostPort();
  struct Case {
    const char* what;
    std::string answer;
    bool forInvoice;
    int userAnswer;  // of the message box or the debt box
    bool result;
    std::string message;  // of the message box, empty: none
    std::string debtUrl;  // of the debt box, empty: none
  };
  const std::string debt =
      "<status>2</status><ilosc>2 wierzytelności</ilosc><suma>1 234,56 zł</suma>";
  const std::string unknown = "Nie wiadomo czy firma ma długi wystawione na sprzedaż na Dubiex.";
  const std::string question = "\nCzy chcesz zmienić formę płatności?";
  const Case cases[] = {
      {"no debts", Answer(Item("<status>1</status>")), false, 0, true,
       "Firma nie ma długów wystawionych na sprzedaż na Dubiex", ""},
      {"no debts, invoice", Answer(Item("<status>1</status>")), true, 0, true, "", ""},
      {"debt with url", Answer(Item(debt + "<url>https://dubiex.example/d/1</url>")), false,
       IDCANCEL, false, "", "https://dubiex.example/d/1"},
      {"debt without url, invoice, Nie", Answer(Item(debt)), true, IDCANCEL, true, "",
       "https://" + host + "/gielda-dlugow/szukaj/5260250274"},
      {"debt, invoice, Tak", Answer(Item(debt)), true, IDOK, false, "",
       "https://" + host + "/gielda-dlugow/szukaj/5260250274"},
      {"debt with a local url", Answer(Item(debt + "<url>file:///etc/passwd</url>")), false,
       IDCANCEL, false, "", "https://" + host + "/gielda-dlugow/szukaj/5260250274"},
      {"fault with reason",
       Answer("<env:Fault><env:Reason><env:Text xml:lang=\"pl\">Zły "
              "klucz</env:Text></env:Reason></env:Fault>"),
       false, 0, false, "Odpowiedź Dubiex: Zły klucz", ""},
      {"fault with reason, invoice, No",
       Answer("<env:Fault><env:Reason><env:Text>Zły klucz</env:Text></env:Reason></env:Fault>"),
       true, IDNO, true, "Odpowiedź Dubiex: Zły klucz" + question, ""},
      {"fault without reason", Answer("<env:Fault><env:Code/></env:Fault>"), false, 0, false,
       "Odpowiedź Dubiex: błąd", ""},
      {"neither item nor fault", Answer("<x/>"), false, 0, false, "Niezrozumiała odpowiedź Dubiex",
       ""},
      {"html in capitals", " \r\n<HTML><body>Przerwa</body></HTML>", false, 0, false, "", ""},
      {"html in capitals, invoice, No", "<HTML>Przerwa</HTML>", true, IDNO, true,
       unknown + question, ""},
      {"html in small letters", "<html>Przerwa</html>", false, 0, false,
       "Nieoczekiwana odpowiedź Dubiex:\n<html>Przerwa</html>", ""},
      {"garbage", "x<y", false, 0, false, "Nieoczekiwana odpowiedź Dubiex:\nx<y", ""},
  };
  for (const Case& c : cases) {
    answer_ = c.answer;
    boxAnswer_ = c.userAnswer;
    boxes_.clear();
    opened_.clear();
    ScopedMsgBoxAnswers answers({c.userAnswer});
    EXPECT_EQ(c.result, CheckDebtorNip("526-025-02-74", c.forInvoice)) << c.what;
    EXPECT_EQ(c.message, answers.lastText()) << c.what;
    ASSERT_EQ(c.debtUrl.empty() ? 0u : 1u, boxes_.size()) << c.what;
    if (!c.debtUrl.empty()) {
      EXPECT_EQ(
          "Firma ma dług wartości 1 234,56 zł wystawiony na sprzedaż na Dubiex.\n2 wierzytelności",
          boxes_[0].message);
      EXPECT_EQ(c.debtUrl, boxes_[0].url) << c.what;
      EXPECT_EQ(c.forInvoice, boxes_[0].forInvoice);
    }
    const bool page = c.answer.find("<HTML>") != std::string::npos;
    ASSERT_EQ(page ? 1u : 0u, opened_.size()) << c.what;
    if (page) {
      // A new private file of the page, left to be deleted at exit.
      EXPECT_EQ(c.answer.substr(c.answer.find('<')), kalder::testing::ReadFile(opened_[0]));
      struct stat st {};
      ASSERT_EQ(0, stat(opened_[0].c_str(), &st));
      EXPECT_EQ(0600u, st.st_mode & 0777u) << c.what;
    }
  }
}

TEST_F(DubiexTest, WrongOrForeignNipsAndMissingSettingsSendNothing) {
  struct Case {
    const char* nip;
    bool configured;
    bool forInvoice;
    const char* message;
  };
  const Case cases[] = {
      {"5260250275", true, false, "Niepoprawny NIP"},
      {"PLX260250274", true, false, "Serwis Dubiex obsługuje tylko polskie NIPy"},
      {"DE123456789", true, true,
       "Serwis Dubiex obsługuje tylko polskie NIPy\nCzy chcesz zmienić formę płatności?"},
      {"526-025-02-74", false, false,
       "Nie wiadomo czy firma ma długi wystawione na sprzedaż na Dubiex."},
      {"526-025-02-74", false, true,
       "Nie wiadomo czy firma ma długi wystawione na sprzedaż na Dubiex.\nCzy chcesz zmienić formę "
       "płatności?"},
  };
  for (const Case& c : cases) {
    SetMachineIniString(kDubiexSection, kDubiexApiKey, c.configured ? kTestKey : "");
    EXPECT_EQ(c.configured, IsDubiexConfigured());
    ScopedMsgBoxAnswers answers({IDNO});
    EXPECT_EQ(c.forInvoice, CheckDebtorNip(c.nip, c.forInvoice)) << c.nip;
    EXPECT_EQ(c.message, answers.lastText()) << c.nip;
  }
  EXPECT_TRUE(server_.requests().empty());
  SetMachineIniString(kDubiexSection, kDubiexApiKey, "klucz z<b>");
  EXPECT_FALSE(IsDubiexConfigured()) << "the key enters the request as it is";
}

TEST_F(DubiexTest, AFailedConnectionIsToldThenTheInvoiceAsks) {
  platform::net::SetTrustedCaFile(server_.foreignCaFile());
  ScopedMsgBoxAnswers answers({IDOK, IDYES});
  EXPECT_FALSE(CheckDebtorNip("5260250274", true));
  ASSERT_EQ(2u, answers.asked().size());
  EXPECT_EQ(0u, answers.asked()[0].text.rfind("Błąd HTTP nr 60/4:\n", 0))
      << answers.asked()[0].text;
  EXPECT_EQ(
      "Nie wiadomo czy firma ma długi wystawione na sprzedaż na Dubiex.\nCzy chcesz zmienić formę "
      "płatności?",
      answers.asked()[1].text);
}

}  // namespace
