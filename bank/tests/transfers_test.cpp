#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "bank/tests/testvalues.h"
#include "bank/text/cp852.h"
#include "bank/transfers/elixir.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/transfers/transferdata.h"
#include "bank/transfers/transferprint.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/validators/bankaccount.h"
#include "docgen/callbacks.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

constexpr const char* kPkoAccount = "60102010260000123456789012";
constexpr const char* kMbankAccount = "02105000997654321000000001";

TransferData Ordinary() {
  TransferData t;
  t.payerName = "FIRMA SP. Z O.O.";
  t.payerAddress = "UL. DŁUGA 1, 00-001 WARSZAWA";
  t.payerAccount = "PL 60 1020 1026 0000 1234 5678 9012";
  t.payeeName = "Kontrahent SA";
  t.payeeAddress = "ul. Krótka 2";
  t.payeeAccount = kMbankAccount;
  t.amount = A("5312");
  t.date = CDate(2024, 3, 15);
  t.title[0] = "FV 1/2024";
  return t;
}

TransferData Tax() {
  TransferData t;
  t.kind = kTaxTransfer;
  t.payerName = "Jan Kowalski";
  t.payerAddress = "ul. Polna 3, 00-950 Warszawa";
  t.payerAccount = kPkoAccount;
  t.payeeName = "Urząd Skarbowy Warszawa-Śródmieście";
  t.payeeAccount = IndividualTaxAccountOfNip("123-456-32-18");
  t.amount = A("1234.56");
  t.date = CDate(2024, 4, 20);
  t.idType = TaxIdTypeLetter(0);
  t.id = "1234563218";
  t.period = "24R";
  t.formSymbol = "PIT-36";
  t.taxText = "ROCZNE";
  return t;
}

// Makes a folder refuse new files for the scope: its write bits go, and when
// that does not stop this user (root), it is made immutable. ok() says whether
// either worked.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const std::string& path) : path_(path) {
    ::chmod(path.c_str(), 0555);
    if (!Writable()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
  }
  ~UnwritableFolder() {
    if (immutable_) {
      const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    ::chmod(path_.c_str(), 0755);
  }
  bool ok() const { return !Writable(); }

 private:
  bool Writable() const {
    const std::string probe = path_ + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }
  std::string path_;
  bool immutable_ = false;
};

}  // namespace

TEST(TaxTransfers, IndividualTaxAccountsOfNipAndPesel) {
  EXPECT_EQ(IndividualTaxAccountOfNip("123-456-32-18"), "88101000712222123456321800");
  EXPECT_EQ(IndividualTaxAccountOfPesel("44051401359"), "27101000712221440514013590");
  EXPECT_TRUE(
      ValidateIban(IndividualTaxAccountOfNip("5260250274"), nullptr, nullptr, nullptr, false));
  for (const char* bad : {"", "1234563219", "12345632", "abc"})
    EXPECT_EQ(IndividualTaxAccountOfNip(bad), "") << bad;
  for (const char* bad : {"", "44051401358", "4405140135", "4405140135x"})
    EXPECT_EQ(IndividualTaxAccountOfPesel(bad), "") << bad;
}

TEST(TaxTransfers, TitleTypesAndPeriods) {
  EXPECT_EQ(MakeTaxTransferTitle(Tax()), "/TI/N1234563218/OKR/24R/SFP/PIT-36/TXT/ROCZNE");
  EXPECT_EQ(
      std::string({TaxIdTypeLetter(0), TaxIdTypeLetter(1), TaxIdTypeLetter(2), TaxIdTypeLetter(3),
                   TaxIdTypeLetter(4), TaxIdTypeLetter(5), TaxIdTypeLetter(6), TaxIdTypeLetter(-1)}),
      "NRP123  ");
  const struct {
    const char* period;
    bool valid;
  } periods[] = {
      {"0", true},        {"24R", true},      {"24P01", true},    {"24P03", false},
      {"24K04", true},    {"24K05", false},   {"24M12", true},    {"24M13", false},
      {"24M00", false},   {"24D0205", true},  {"24D0405", false}, {"24J2902", true},
      {"23J2902", false}, {"24J3104", false}, {"24R1", false},    {"2R", false},
      {"24X01", false},   {"", false},        {"24M1", false},
  };
  for (const auto& p : periods) EXPECT_EQ(IsValidTaxPeriod(p.period), p.valid) << p.period;
}

TEST(PendingTransfers, TheListOwnsItsTransfersAndKnowsTheUnhandled) {
  PendingTransfers& list = ThePendingTransfers();
  list.Clear();
  EXPECT_FALSE(HasUnsentPendingTransfers());
  auto* t = new TransferData(Tax());
  AddPendingTransfer(t);
  AddPendingTransfer(nullptr);
  AddPendingTransfer(std::make_unique<TransferData>(Ordinary()));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(&list.at(0), t);
  EXPECT_TRUE(HasUnsentPendingTransfers());
  list.at(0).handled = 1;
  EXPECT_TRUE(HasUnsentPendingTransfers());
  list.Remove(1);
  EXPECT_FALSE(HasUnsentPendingTransfers());
  list.Clear();
}

TEST(Elixir, OrdinaryAndTaxLinesByteForByte) {
  const ElixirSettings settings;
  EXPECT_EQ(CheckElixirTransfer(Ordinary()), "");
  EXPECT_EQ(FormatElixirLine(Ordinary(), settings),
            "110,20240315,531200,10201026,0,\"60102010260000123456789012\","
            "\"02105000997654321000000001\",\"FIRMA SP. Z O.O.|UL. D\xA3UGA 1, 00-001 WARSZAWA\","
            "\"Kontrahent SA|ul. Kr\xF3tka 2\",0,10500099,\"FV 1/2024\",\"\",\"\",\"51\"\r\n");
  EXPECT_EQ(CheckElixirTransfer(Tax()), "");
  EXPECT_EQ(FormatElixirLine(Tax(), settings),
            "110,20240420,123456,10201026,0,\"60102010260000123456789012\","
            "\"88101000712222123456321800\",\"Jan Kowalski|ul. Polna 3, 00-950 Warszawa\","
            "\"Urz\xB9"
            "d Skarbowy Warszawa-\x8Cr\xF3"
            "dmie\x9C"
            "cie\",0,10100071,"
            "\"/TI/N1234563218/OKR/24R/SFP/PIT-36/|TXT/ROCZNE\",\"\",\"\",\"71\"\r\n");

  // The bank-dependent points: code page 852 and other codes.
  ElixirSettings other;
  other.codePage = platform::win::CodePage::Cp852;
  other.taxCode = "72";
  const std::string line = FormatElixirLine(Tax(), other);
  EXPECT_NE(line.find("\"Urz\xA5"
                      "d Skarbowy Warszawa-\x97r\xA2"
                      "dmie\x98"
                      "cie\""),
            std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 6), "\"72\"\r\n");
}

TEST(Elixir, HostileTextsStayInsideTheirFields) {
  TransferData t = Ordinary();
  t.payeeName = "Firma \"Alfa\" | Beta\r\nul.\tX";
  t.payeeAddress = "";
  t.title = {"Zapłata \"FV\" 1|2", "", "druga\nlinia", ""};
  ASSERT_EQ(CheckElixirTransfer(t), "");
  const std::string line = FormatElixirLine(t, ElixirSettings());
  EXPECT_NE(line.find(",\"Firma 'Alfa'   Beta  ul. X\",0,"), std::string::npos) << line;
  EXPECT_NE(line.find(",\"Zap\xB3"
                      "ata 'FV' 1 2||druga linia\",\"\","),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  int quotes = 0;
  for (char c : line) quotes += c == '"';
  EXPECT_EQ(quotes, 16);

  // Longer than four parts of 35 characters: refused, never cut.
  t.title = {std::string(36, 'a'), std::string(35, 'b'), "", std::string(35, 'c')};
  EXPECT_EQ(CheckElixirTransfer(t), "za długi tytuł przelewu");
  t.title = {std::string(70, 'a'), std::string(70, 'b'), "", ""};
  EXPECT_EQ(CheckElixirTransfer(t), "");
  t.payeeName = std::string(71, 'n');
  t.payeeAddress = std::string(36, 'a');
  EXPECT_EQ(CheckElixirTransfer(t), "za długa nazwa i adres odbiorcy");
}

TEST(Elixir, EveryTransferIsCheckedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    void (*spoil)(TransferData&);
    const char* reason;
  } cases[] = {
      {"payer account", [](TransferData& t) { t.payerAccount = "60102010260000123456789013"; },
       "błędny numer rachunku zleceniodawcy"},
      {"payee account", [](TransferData& t) { t.payeeAccount = ""; },
       "błędny numer rachunku odbiorcy"},
      {"foreign payee", [](TransferData& t) { t.payeeAccount = "DE89370400440532013000"; },
       "błędny numer rachunku odbiorcy"},
      {"zero", [](TransferData& t) { t.amount = CAmount(); },
       "kwota przelewu musi być większa od zera"},
      {"below a grosz", [](TransferData& t) { t.amount = A("0.004"); },
       "kwota przelewu musi być większa od zera"},
      {"negative", [](TransferData& t) { t.amount = A("-1"); },
       "kwota przelewu musi być większa od zera"},
      {"null amount", [](TransferData& t) { t.amount = CAmount::Null(); },
       "kwota przelewu musi być większa od zera"},
      {"date", [](TransferData& t) { t.date = CDate(); }, "brak daty przelewu"},
      {"payee", [](TransferData& t) { t.payeeName = " \t"; }, "brak nazwy odbiorcy"},
      {"currency", [](TransferData& t) { t.currency = "EUR"; }, "przelew w walucie innej niż PLN"},
      {"tax identifier",
       [](TransferData& t) {
         t.kind = kTaxTransfer, t.period = "24R", t.formSymbol = "PIT", t.idType = ' ';
       },
       "brak identyfikatora zobowiązanego"},
      {"tax period",
       [](TransferData& t) {
         t.kind = kTaxTransfer, t.idType = 'N', t.id = "1", t.formSymbol = "PIT",
         t.period = "24M13";
       },
       "błędny okres zobowiązania"},
      // The ministry's regulation on tax transfers: the identifier at most 14
      // characters, the /TXT/ at most 20 (characters, not bytes).
      {"identifier of 15",
       [](TransferData& t) {
         t.kind = kTaxTransfer, t.idType = '3', t.id = "ABC123456789012", t.formSymbol = "PIT",
         t.period = "24R";
       },
       "identyfikator zobowiązanego dłuższy niż 14 znaków"},
      {"/TXT/ of 21",
       [](TransferData& t) {
         t.kind = kTaxTransfer, t.idType = 'N', t.id = "1234563218", t.formSymbol = "PIT",
         t.period = "24R", t.taxText = "ZALICZKA ZA MARZEC 24";
       },
       "identyfikacja zobowiązania dłuższa niż 20 znaków"},
  };
  TempDir dir;
  const std::string path = dir.file("przelewy.pli");
  ASSERT_TRUE(WriteFile(path, "stary plik\r\n"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TransferData bad = Ordinary();
    c.spoil(bad);
    EXPECT_EQ(CheckElixirTransfer(bad), c.reason);
    const TransferData good = Ordinary();
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(WriteElixirFile(path, {&good, &bad}, ElixirSettings()));
    EXPECT_EQ(answers.lastText(),
              "Przelew nr 2" +
                  (bad.payeeName == " \t" ? std::string() : " (" + bad.payeeName + ")") + ": " +
                  c.reason + ".\nPlik przelewów nie został zapisany.");
    EXPECT_EQ(ReadFile(path), "stary plik\r\n");
  }

  ScopedMsgBoxAnswers answers;
  const TransferData a = Ordinary(), b = Tax();
  // Another identity document (type 3) of 14 characters and a /TXT/ of 20,
  // Polish letters counted as one.
  TransferData c = Tax();
  c.idType = TaxIdTypeLetter(5);
  c.id = "ABC12345678901";
  c.taxText = "ZRYCZAŁT. POD. DOCH.";
  ASSERT_TRUE(WriteElixirFile(path, {&a, &b, &c}, ElixirSettings()));
  EXPECT_EQ(ReadFile(path), FormatElixirLine(a, ElixirSettings()) + FormatElixirLine(b, ElixirSettings()) +
                                FormatElixirLine(c, ElixirSettings()));
  EXPECT_NE(ReadFile(path).find("\"/TI/3ABC12345678901/OKR/24R/SFP/PIT"), std::string::npos);
  EXPECT_TRUE(answers.asked().empty());
}

TEST(Elixir, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.file("przelewy.pli");
  ASSERT_TRUE(WriteFile(path, "stary plik\r\n"));
  UnwritableFolder unwritable(dir.path());
  if (!unwritable.ok()) GTEST_SKIP() << "this user can write any folder";
  const TransferData a = Ordinary();
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(WriteElixirFile(path, {&a}, ElixirSettings()));
  EXPECT_NE(answers.lastText().find(path), std::string::npos) << answers.lastText();
  EXPECT_EQ(ReadFile(path), "stary plik\r\n");
}

TEST(CodePage852, TextsOfDosBankFilesBecomeWindows1250) {
  char text[] = "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD abc \xC4";
  ConvertCp852ToWin1250(text);
  EXPECT_STREQ(text,
               "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF abc ?");
  std::string s = "\x88\xA2";
  ConvertCp852ToWin1250(s);
  EXPECT_EQ(s, "\xB3\xF3");
}

namespace {

// The printed slips never show an amount past the range as "błąd": the
// printout is refused by its title and nothing is opened; 5 312,00 prints.
TEST(TransferPrint, AnAmountPastTheRangeIsNotPrinted) {
  std::vector<std::string> opened;
  const auto previous = quorin::SetOpenFileHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole);
    ScopedMsgBoxAnswers answers;
    opened.clear();
    TransferData t = Ordinary();
    if (!whole) t.amount = CAmount::Null();
    EXPECT_EQ(PrintTransfers({&t}), whole);
    EXPECT_EQ(opened.size(), whole ? 1u : 0u);
    if (whole) {
      EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
      continue;
    }
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(),
              "Kwota wydruku „Przelewy” przekracza zakres kwoty.\nWydruk nie został utworzony.");
  }
  quorin::SetOpenFileHandler(previous);
}

}  // namespace
