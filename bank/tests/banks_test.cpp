#include <gtest/gtest.h>

#include <string>

#include "bank/banks/bankaccounts.h"
#include "bank/banks/bankrecord.h"
#include "bank/tests/banktest.h"
#include "base/msgbox/msgbox_answers.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Accounts with valid check digits: at PKO BP, at mBank, at ZUS.
constexpr const char* kPko = "60102010260000123456789012";
constexpr const char* kMbank = "02105000997654321000000001";
constexpr const char* kZus = "86600000020260001234567890";

class BanksTest : public BankDbTest {
 protected:
  // Adds a bank row from a block.
  void AddBank(const BankRecord& record) {
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.AddNew();
    WriteBankRecord(record, rs);
    rs.Update();
  }

  BankRecord ReadBank(const char* country, const char* code) {
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(country), dao::Variant(code)});
    EXPECT_FALSE(rs.GetNoMatch()) << country << " " << code;
    BankRecord record;
    if (!rs.GetNoMatch()) ReadBankRecord(record, rs);
    return record;
  }
};

BankRecord Bank(const char* country, const char* code, const char* name, const char* bic) {
  BankRecord r;
  r.Set(BankRecord::kCountry, country);
  r.Set(BankRecord::kCode, code);
  r.Set(BankRecord::kName, name);
  r.Set(BankRecord::kBic, bic);
  return r;
}

}  // namespace

TEST_F(BanksTest, BankBlockRoundTripsThroughTheDictionary) {
  BankRecord r = Bank("PL", "10201026", "", "BPKOPLPW");
  const struct {
    BankRecord::Field field;
    const char* text;
  } fields[] = {
      {BankRecord::kName, "Powszechna Kasa Oszczędności Bank Polski Spółka Akcyjna"},
      {BankRecord::kPostalCode, "00-975"},
      {BankRecord::kTown, "Łódź"},
      {BankRecord::kStreet, "Żeromskiego"},
      {BankRecord::kHouseNo, "12/14ab"},
      {BankRecord::kPhone, "+48 22 521 91 82"},
      {BankRecord::kNotes, "oddział"},
  };
  for (const auto& f : fields) r.Set(f.field, f.text);
  AddBank(r);
  const BankRecord back = ReadBank("PL", "10201026");
  EXPECT_EQ(back.block, r.block);
  // Texts are cut to their fields in Windows-1250.
  EXPECT_EQ(back.Name(), "Powszechna Kasa Oszczędności Bank Polski");
  EXPECT_EQ(back.Get(BankRecord::kTown), "Łódź");
  EXPECT_EQ(back.Get(BankRecord::kPhone), "+48 22 521 9");
  EXPECT_EQ(back.Bic(), "BPKOPLPW");

  // A block without a country is the Polish bank of that code.
  AddBank(Bank("", "10500099", "mBank", ""));
  EXPECT_EQ(ReadBank("PL", "10500099").Country(), "PL");
}

TEST_F(BanksTest, HostileBinaryReadsBoundedAndZeroFilled) {
  const struct {
    const char* what;
    std::string bin;
    const char* name;
    const char* postal;
    const char* bic;
  } cases[] = {
      {"short", "Bank", "Bank", "", ""},
      {"empty", "", "", "", ""},
      {"no terminators", std::string(231, 'X'), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
       "XXXXXX", "XXXXXXXXXXX"},
      {"too long", std::string(255, 'Y'), "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY", "YYYYYY",
       "YYYYYYYYYYY"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = std::to_string(++n);
    Main().Execute("INSERT INTO Banki (country, code, bin) VALUES ('', ?, ?)", dao::dbFailOnError,
                   {dao::Variant(code), dao::Variant::Binary(c.bin.data(), c.bin.size())});
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(""), dao::Variant(code)});
    ASSERT_FALSE(rs.GetNoMatch());
    BankRecord r;
    r.block.fill(0x55);
    ReadBankRecord(r, rs);
    EXPECT_EQ(r.Name(), c.name);
    EXPECT_EQ(r.Get(BankRecord::kPostalCode), c.postal);
    EXPECT_EQ(r.Bic(), c.bic);
    EXPECT_EQ(r.Country(), "PL");
    EXPECT_EQ(r.Code(), code);
    for (std::size_t i = c.bin.size(); i < kBankBinSize; ++i) ASSERT_EQ(r.block[i], 0) << i;
  }
}

TEST_F(BanksTest, BankNameOfAnAccount) {
  ScopedMsgBoxAnswers answers;
  std::string bic = "old";
  // The institution's accounts have a name even without a dictionary row.
  EXPECT_EQ(LookupBankName(kZus, &bic), "NBP ZUS Składki");
  EXPECT_EQ(bic, "");
  EXPECT_EQ(LookupBankName(kPko, &bic), "");

  AddBank(Bank("PL", "60000002", "Narodowy Bank Polski O/O Warszawa", "NBPLPLPW"));
  AddBank(Bank("PL", "10201026", "PKO BP", "BPKOPLPW"));
  AddBank(Bank("DE", "DEUTDEFF", "Deutsche Bank", ""));
  const struct {
    std::string account;
    const char* name;
    const char* bic;
  } cases[] = {
      {kZus, "Narodowy Bank Polski O/O Warszawa", "NBPLPLPW"},
      {"PL 60 1020 1026 0000 1234 5678 9012", "PKO BP", "BPKOPLPW"},
      {"12345678/DEUTDEFF", "Deutsche Bank", "DEUTDEFF"},
      {kMbank, "", ""},
      {"60102010260000123456789013", "", ""},  // wrong check digits
      {"'; DROP TABLE Banki; --", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookupBankName(c.account, &bic), c.name) << c.account;
    EXPECT_EQ(bic, c.bic) << c.account;
  }
  EXPECT_EQ(LookupBankName(kPko), "PKO BP");
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(BanksTest, FirmAccountsAreKeptNormalisedWithOneDefaultPerCurrency) {
  MakeFirmDatabase(7);
  DbRef ref;
  OpenFirmDatabase(ref, 7);
  dao::CdbDatabase& db = *ref.GetDatabase();
  ScopedMsgBoxAnswers answers;

  EXPECT_TRUE(AddBankAccount(db, {"PLN", "PL 60 1020 1026 0000 1234 5678 9012", "PKO", true}));
  EXPECT_TRUE(AddBankAccount(db, {"PLN", "02-1050-0099-7654-3210-0000-0001", "mBank", true}));
  EXPECT_TRUE(AddBankAccount(db, {"EUR", "DE89 3704 0044 0532 0130 00", "euro", true}));
  EXPECT_TRUE(AddBankAccount(db, {"USD", "12 345 678/CHASUS33", "", false}));
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();

  // Refused: a number that does not parse, the same account again in another
  // spelling, a currency that is no code.
  EXPECT_FALSE(AddBankAccount(db, {"PLN", "60102010260000123456789013", "", false}));
  EXPECT_EQ(answers.lastText(), "Błędny numer rachunku bankowego: 60102010260000123456789013");
  EXPECT_FALSE(AddBankAccount(db, {"PLN", "PL60102010260000123456789012", "", false}));
  EXPECT_EQ(answers.lastText(),
            "Rachunek 60102010260000123456789012 jest już na liście rachunków firmy.");
  EXPECT_FALSE(AddBankAccount(db, {"pln", kPko, "", false}));

  const std::vector<BankAccount> accounts = ReadBankAccounts(db);
  ASSERT_EQ(accounts.size(), 4u);
  const struct {
    const char* currency;
    const char* account;
    bool isDefault;
  } expected[] = {
      {"EUR", "DE89370400440532013000", true},
      {"PLN", kMbank, true},
      {"PLN", kPko, false},
      {"USD", "12345678/CHASUS33", false},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(accounts[i].currency, expected[i].currency);
    EXPECT_EQ(accounts[i].account, expected[i].account);
    EXPECT_EQ(accounts[i].isDefault, expected[i].isDefault) << i;
  }
  EXPECT_EQ(GetFirmHomeAccount(db), kMbank);

  // The default moves back with a change; without any default the first PLN
  // account is the home account.
  EXPECT_TRUE(ChangeBankAccount(db, "PLN", kPko, {"PLN", kPko, "PKO BP", true}));
  EXPECT_EQ(GetFirmHomeAccount(db), kPko);
  EXPECT_TRUE(ChangeBankAccount(db, "PLN", kPko, {"PLN", kPko, "PKO BP", false}));
  EXPECT_EQ(GetFirmHomeAccount(7), kMbank);
  EXPECT_FALSE(ChangeBankAccount(db, "PLN", kPko, {"PLN", "zły", "", false}));
  EXPECT_TRUE(DeleteBankAccount(db, "PLN", kMbank));
  EXPECT_EQ(GetFirmHomeAccount(db), kPko);

  // The lists of the account combo.
  BankAcctList all = LoadBankAcctList(db, "EUR", "");
  ASSERT_EQ(all.items.size(), 3u);
  EXPECT_EQ(all.selected, 0);
  EXPECT_EQ(LoadBankAcctList(db, "PLN", "").selected, 1);
  EXPECT_EQ(LoadBankAcctList(db, "EUR", "PL 60 1020 1026 0000 1234 5678 9012").selected, 1);
  EXPECT_EQ(LoadBankAcctList(db, "CHF", "").selected, 0);
  BankAcctList withEmpty = LoadBankAcctList(db, "USD", "", kBankAcctListEmptyItem);
  EXPECT_EQ(withEmpty.items.front().account, "");
  EXPECT_EQ(withEmpty.selected, 3);
  BankAcctList pln = LoadBankAcctListForFirm(7, "PLN", "");
  ASSERT_EQ(pln.items.size(), 1u);
  EXPECT_EQ(pln.items[0].account, kPko);
  EXPECT_EQ(pln.selected, 0);

  // A firm without a database: the error is shown, the list is empty.
  EXPECT_TRUE(LoadBankAcctListForFirm(8, "PLN", "").items.empty());
  EXPECT_EQ(GetFirmHomeAccount(8), "");
  EXPECT_FALSE(answers.lastText().empty());
}
