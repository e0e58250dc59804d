// The designed cases of the steps of generations 57 to 71.
#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "platform/dao/exception.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

// The first bytes of a value (a list or block of another size).
dao::Variant Cut(const dao::Variant& value, std::size_t size) {
  std::vector<std::uint8_t> bytes = value.bytes();
  bytes.resize(size);
  return dao::Variant::Binary(std::move(bytes));
}

DocRecord Settled(std::int32_t zloty) {
  return Document([&](DocRecord& r) {
    r.hasPayments = 1;
    r.bookAmount = CAmount::FromParts(zloty, 0);
  });
}

std::int32_t AddDocument(Folder& f, PackedDate date, const DocRecord& r, const Values& more = {}) {
  Values values = {
      {"DocDate", Long(static_cast<std::int32_t>(date))}, {"bin1", Bin1(r)}, {"bin2", Bin2(r)}};
  values.insert(values.end(), more.begin(), more.end());
  return f.AddRow(kFirm, "Ledger", values);
}

// The Ledger ID of the document of KsefMarkerOfTheDocuments.
std::int32_t ksefDocument = 0;

// The Ledger IDs of the documents of DocumentPayments, by letter.
std::map<char, std::int32_t> documents;

// Payments of documents become doc_pay rows; the open amount follows.
Case DocumentPayments() {
  return {
      "doc_pay and open_amt", 57,
      [](Folder& f) {
        const PackedDate day = MakePackedDate(2020, 3, 5);
        const auto list = [](std::initializer_list<ListEntry> entries) {
          return PaymentList(entries, 13);
        };
        documents['A'] =
            AddDocument(f, day, Document([](DocRecord& r) { r.bookAmount = Zloty(100); }),
                        {{"Payments", list({{MakePackedDate(2020, 3, 6), Zloty(100), 1}})}});
        documents['B'] =
            AddDocument(f, day, Settled(100),
                        {{"Payments", list({{MakePackedDate(2020, 4, 1), Zloty(30), 1},
                                            {MakePackedDate(2020, 4, 2), Zloty(70), 2}})}});
        documents['C'] =
            AddDocument(f, day, Settled(100), {{"Payments", list({{day, Zloty(30)}, {day, Zloty(90)}})}});
        documents['D'] = AddDocument(f, day, Settled(-50));
        documents['E'] = AddDocument(f, 0, Document([](DocRecord& r) {
                                       r.hasPayments = 1;
                                       r.inVat = 1;
                                       r.netBasic = Zloty(100);
                                       r.vatBasic = Zloty(23);
                                       r.bookAmount = Zloty(999);
                                     }),
                                     {{"Payments", list({{0, Zloty(23)}})}});
        const dao::Variant two = list({{day, Zloty(10)}, {day, Zloty(20)}});
        documents['F'] = AddDocument(f, day, Settled(100), {{"Payments", Cut(two, 25)}});
        documents['G'] = AddDocument(f, day, Settled(100), {{"Payments", Cut(two, 12)}});
        documents['H'] =
            AddDocument(f, day, Settled(100),
                        {{"bin1", dao::Variant::Null()},
                         {"Payments", list({{MakePackedDate(2020, 5, 1), Zloty(40), 2}})}});
        documents['I'] = AddDocument(f, day, Document([](DocRecord& r) {
                                       r.hasPayments = 1;
                                       r.vehicleMode = 3;
                                       r.bookAmount = Zloty(60);
                                       r.totalAmount = Zloty(80);
                                     }));
        documents['J'] =
            AddDocument(f, day, Settled(100),
                        {{"bin2", Cut(Bin2(Settled(100)), 117)},
                         {"Payments", list({{MakePackedDate(2020, 6, 1), Zloty(10), 1}})}});
      },
      [](Folder& f, const UpgradeRun&) {
        const auto field = [&](char doc, const char* name) {
          return f.Value(kFirm, std::string("SELECT ") + name + " FROM Ledger WHERE ID = ?",
                         {Long(documents[doc])});
        };
        const auto payments = [&](char doc) {
          return f.Count(kFirm, "SELECT ord FROM doc_pay WHERE doc_id = ?", {Long(documents[doc])});
        };
        const struct {
          char doc;
          long payments;
          std::int32_t open;
        } rows[] = {{'A', 0, 0},  {'B', 2, 0},   {'C', 2, 0},  {'D', 0, -50}, {'E', 1, 100},
                    {'F', 1, 90}, {'G', 0, 100}, {'I', 0, 80}, {'J', 1, 0}};
        for (const auto& r : rows) {
          EXPECT_EQ(payments(r.doc), r.payments) << r.doc;
          EXPECT_EQ(field(r.doc, "open_amt"), Money(r.open)) << r.doc;
          EXPECT_EQ(field(r.doc, "cy_code"), dao::Variant("PLN")) << r.doc;
          EXPECT_EQ(field(r.doc, "xrate").lVal(), 10) << r.doc;
        }
        EXPECT_EQ(field('A', "cy_date"), DateValue(2020, 3, 5));
        EXPECT_TRUE(field('E', "cy_date").IsNull());
        const std::vector<dao::Variant> b = {Long(documents['B'])};
        EXPECT_EQ(f.Value(kFirm, "SELECT amt FROM doc_pay WHERE doc_id = ? AND ord = 1", b),
                  Money(70));
        EXPECT_EQ(
            f.Value(kFirm, "SELECT method FROM doc_pay WHERE doc_id = ? AND ord = 1", b).bVal(), 2);
        EXPECT_EQ(f.Value(kFirm, "SELECT dt FROM doc_pay WHERE doc_id = ? AND ord = 0", b),
                  DateValue(2020, 4, 1));
        EXPECT_EQ(
            f.Value(kFirm, "SELECT xrate2 FROM doc_pay WHERE doc_id = ? AND ord = 0", b).lVal(),
            10);
        EXPECT_EQ(f.Value(kFirm, "SELECT dt FROM doc_pay WHERE doc_id = ?", {Long(documents['E'])}),
                  DateValue(1990, 1, 1));
        // A Null block keeps its payments and Null in the new fields.
        EXPECT_EQ(payments('H'), 1);
        EXPECT_EQ(
            f.Value(kFirm, "SELECT amt FROM doc_pay WHERE doc_id = ?", {Long(documents['H'])}),
            Money(40));
        for (const char* name : {"open_amt", "cy_code", "xrate", "cy_date"})
          EXPECT_TRUE(field('H', name).IsNull());
        // The relation cascades: a deleted document takes its payments along.
        f.Db(kFirm).Execute("DELETE FROM Ledger WHERE ID = ?", 0, b);
        EXPECT_EQ(payments('B'), 0);
      }};
}

// Receipts of invoices become inv_pay rows in the invoice's currency.
Case InvoicePayments() {
  return {
      "inv_pay in EUR and PLN", 57,
      [](Folder& f) {
        CurrencyRate euro;
        euro.Set("EUR", 432154);
        f.AddRow(
            kFirm, "Invoice",
            {{"No", Long(1)},
             {"DocDate", DateValue(2021, 2, 3)},
             {"spare1", dao::Variant::Currency(euro.ToStoredRaw())},
             {"Receipts", PaymentList({{MakePackedDate(2021, 2, 10), Zloty(100)}, {0, Zloty(50)}}, 12)}});
        f.AddRow(kFirm, "Invoice",
                 {{"No", Long(2)},
                  {"DocDate", DateValue(2021, 3, 1)},
                  {"Receipts", PaymentList({{MakePackedDate(2021, 3, 1), Zloty(20)}}, 12)}});
        f.AddRow(kFirm, "Invoice", {{"No", Long(3)}});
      },
      [](Folder& f, const UpgradeRun&) {
        const std::string euro = "SELECT ID FROM Invoice WHERE No = 1";
        const dao::Variant id = f.Value(kFirm, euro);
        EXPECT_EQ(f.Value(kFirm, "SELECT pay_date FROM inv_pay WHERE inv_id = ? AND pay_amt = ?",
                          {id, Money(50)}),
                  DateValue(2021, 2, 3));
        EXPECT_EQ(f.Count(kFirm,
                          "SELECT inv_id FROM inv_pay WHERE inv_id = ? AND cy_code = 'EUR' AND "
                          "xrate1 = 432154 "
                          "AND xrate2 = 0",
                          {id}),
                  2);
        EXPECT_EQ(
            f.Count(
                kFirm,
                "SELECT inv_id FROM inv_pay WHERE inv_id = (SELECT ID FROM Invoice WHERE No = 2) "
                "AND cy_code = 'PLN' AND xrate1 = 10 AND xrate2 = 10 AND pay_amt = ?",
                {Money(20)}),
            1);
        EXPECT_EQ(
            f.Count(
                kFirm,
                "SELECT inv_id FROM inv_pay WHERE inv_id = (SELECT ID FROM Invoice WHERE No = 3)"),
            0);
        f.Db(kFirm).Execute("DELETE FROM Invoice WHERE No = 1");
        EXPECT_EQ(f.Count(kFirm, "SELECT inv_id FROM inv_pay WHERE inv_id = ?", {id}), 0);
      }};
}

// Payments on account: their currency from the coded NIP, every rate as one
// stored integer.
Case PaymentsOnAccount() {
  return {
      "payonact: #EUR43215 and the rates", 57,
      [](Folder& f) {
        for (const auto& [vatn, nip] : {std::pair{"PL1", "#EUR43215"},
                                        {"PL2", "$USD038000"},
                                        {"PL3", "5213000000"},
                                        {"PL4", "#PLN12"}})
          f.AddRow(kFirm, "OnAccount",
                   {{"PayDate", DateValue(2021, 1, 5)},
                    {"PayAmt", Money(100)},
                    {"VATN", vatn},
                    {"NIP", nip}});
        f.AddRow(kFirm, "payonact",
                 {{"way", std::uint8_t{2}},
                  {"VATN", "X1"},
                  {"cy_code", "EUR"},
                  {"cy_rate", Long(4300)},
                  {"cy_dec", std::uint8_t{3}}});
        f.AddRow(kFirm, "payonact", {{"way", std::uint8_t{2}}, {"VATN", "X2"}, {"cy_code", ""}});
      },
      [](Folder& f, const UpgradeRun&) {
        const struct {
          const char* vatn;
          const char* code;
          std::int32_t rate;
        } rows[] = {{"PL1", "EUR", 43215}, {"PL2", "USD", 380004}, {"PL3", "PLN", 10},
                    {"PL4", "PLN", 10},    {"X1", "EUR", 43003},   {"X2", "", 10}};
        for (const auto& r : rows) {
          const std::vector<dao::Variant> vatn = {dao::Variant(r.vatn)};
          EXPECT_EQ(f.Value(kFirm, "SELECT cy_code FROM payonact WHERE VATN = ?", vatn),
                    dao::Variant(r.code))
              << r.vatn;
          EXPECT_EQ(f.Value(kFirm, "SELECT xrate2 FROM payonact WHERE VATN = ?", vatn).lVal(),
                    r.rate)
              << r.vatn;
        }
        const std::vector<dao::Variant> pl1 = {dao::Variant("PL1")};
        EXPECT_EQ(f.Value(kFirm, "SELECT way FROM payonact WHERE VATN = ?", pl1).bVal(), 1);
        EXPECT_EQ(f.Value(kFirm, "SELECT pay_amt FROM payonact WHERE VATN = ?", pl1), Money(100));
        EXPECT_EQ(f.Value(kFirm, "SELECT pay_date FROM payonact WHERE VATN = ?", pl1),
                  DateValue(2021, 1, 5));
      }};
}

Case ActiveCurrencies() {
  return {"waluty active", 57,
          [](Folder& f) {
            f.AddRow(kMain, "waluty", {{"symbol", "EUR"}, {"name", "euro"}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_TRUE(f.Value(kMain, "SELECT active FROM waluty WHERE symbol = 'EUR'").boolVal());
          }};
}

// The correction month of purchases taxed at the buyer's goes.
Case ReverseChargeCorrections() {
  return {"IVA cleanup", 58,
          [](Folder& f) {
            const auto block = [](std::uint8_t group, std::uint8_t dueKind) {
              return Document([&](DocRecord& r) {
                r.inVat = 1;
                r.group = group;
                r.vatDueKind = dueKind;
              });
            };
            const PackedDate day = MakePackedDate(2021, 1, 1);
            AddDocument(f, day, block(2, 1), {{"ord", Long(1)}, {"IVA", Short(2)}});
            AddDocument(f, day, block(1, 1), {{"ord", Long(2)}, {"IVA", Short(2)}});
            AddDocument(f, day, block(2, 1), {{"ord", Long(3)}, {"IVA", Short(0)}});
            AddDocument(f, day, block(2, 1),
                        {{"ord", Long(4)}, {"IVA", Short(3)}, {"bin1", dao::Variant::Null()}});
            AddDocument(f, day, block(2, 0), {{"ord", Long(5)}, {"IVA", Short(2)}});
          },
          [](Folder& f, const UpgradeRun&) {
            const dao::Variant expected[] = {dao::Variant::Null(), Short(2), Short(0), Short(3),
                                             Short(2)};
            for (std::int32_t ord = 1; ord <= 5; ++ord)
              EXPECT_EQ(f.Value(kFirm, "SELECT IVA FROM Ledger WHERE ord = ?", {Long(ord)}),
                        expected[ord - 1])
                  << ord;
          }};
}

// The bank dictionary keyed by country and code.
Case BanksByCountry() {
  return {"Banki by country and code", 58,
          [](Folder& f) {
            f.AddRow(kMain, "Banki", {{"NRB", "10201026"}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kMain, "SELECT country FROM Banki WHERE code = '10201026'"),
                      dao::Variant("PL"));
            f.AddRow(kMain, "Banki", {{"country", "DE"}, {"code", "10201026"}});
            try {
              f.AddRow(kMain, "Banki", {{"country", "PL"}, {"code", "10201026"}});
              ADD_FAILURE() << "the same country and code twice";
            } catch (const dao::CdbException& e) {
              EXPECT_EQ(e.Number(), 3022);
            }
          }};
}

Case GoodsCurrency() {
  return {"Item cy_code", 58,
          [](Folder& f) {
            f.AddRow(kFirm, "Item", {{"Code", "T1"}, {"Descr", "Towar"}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT cy_code FROM Item WHERE Code = 'T1'"),
                      dao::Variant("PLN"));
            f.AddRow(kFirm, "Item", {{"Code", "T2"}});
            std::string code = "?";
            TextFromVariant(f.Value(kFirm, "SELECT cy_code FROM Item WHERE Code = 'T2'"), code);
            EXPECT_EQ(code, "");
          }};
}

// The health-contribution totals of the older sums layouts.
Case HealthTotalsOfSums() {
  return {"sums2 1050/325", 61,
          [](Folder& f) {
            const auto sums = [&](dao::Variant dt, std::uint8_t ver, const Values& more) {
              Values values = {{"dt", dt}, {"ver", ver}};
              for (const char* p : {"pz2", "pz6", "pz7", "pz8", "pz10", "pz11"})
                values.push_back({p, Money(0)});
              values.insert(values.end(), more.begin(), more.end());
              f.AddRow(kFirm, "sums2", values);
            };
            sums(DateValue(2021, 5, 1), 20,
                 {{"pz2", Money(1000)},
                  {"pz6", Money(50)},
                  {"pz7", Money(300)},
                  {"pz8", Money(20)},
                  {"pz10", Money(5)}});
            sums(DateValue(2021, 12, 1), 19, {{"pz2", Money(10)}, {"pz7", Money(1)}});
            sums(DateValue(2022, 1, 1), 19, {{"pz2", Money(10)}});
            sums(DateValue(2021, 6, 1), 18, {{"pz2", Money(10)}});
            sums(DateValue(2021, 7, 1), 20, {{"pz6", dao::Variant::Null()}});
          },
          [](Folder& f, const UpgradeRun&) {
            const struct {
              dao::Variant dt;
              dao::Variant income, costs;
              int ver;
            } rows[] = {{DateValue(2021, 5, 1), Money(1050), Money(325), 21},
                        {DateValue(2021, 12, 1), Money(10), Money(1), 21},
                        {DateValue(2022, 1, 1), dao::Variant::Null(), dao::Variant::Null(), 19},
                        {DateValue(2021, 6, 1), dao::Variant::Null(), dao::Variant::Null(), 18},
                        {DateValue(2021, 7, 1), dao::Variant::Null(), Money(0), 21}};
            for (const auto& r : rows) {
              EXPECT_EQ(f.Value(kFirm, "SELECT przych_z FROM sums2 WHERE dt = ?", {r.dt}), r.income)
                  << r.dt.Describe();
              EXPECT_EQ(f.Value(kFirm, "SELECT koszty_z FROM sums2 WHERE dt = ?", {r.dt}), r.costs)
                  << r.dt.Describe();
              EXPECT_EQ(f.Value(kFirm, "SELECT ver FROM sums2 WHERE dt = ?", {r.dt}).bVal(), r.ver)
                  << r.dt.Describe();
            }
          }};
}

std::map<std::string, std::int32_t> bookDocuments;

// The tax book's table from the documents of 2010 on.
Case TaxBookFrom2010() {
  return {"pkpir from 2010", 61,
          [](Folder& f) {
            const auto doc = [&](const char* name, PackedDate date, std::int32_t entry,
                                 const Values& more = {}) {
              Values values = {{"Ks", Long(entry)}, {"ord", Long(3)}};
              values.insert(values.end(), more.begin(), more.end());
              bookDocuments[name] = AddDocument(
                  f, date, Document([](DocRecord& r) { r.bookAmount = Zloty(250); }), values);
            };
            doc("2009", MakePackedDate(2009, 12, 31), 5);
            doc("2010", MakePackedDate(2010, 1, 1), 17);
            doc("none", MakePackedDate(2010, 2, 1), 0);
            doc("null", MakePackedDate(2011, 1, 1), 18, {{"bin1", dao::Variant::Null()}});
          },
          [](Folder& f, const UpgradeRun&) {
            const auto rows = [&](const char* name) {
              return f.Count(kFirm, "SELECT reg_no FROM pkpir WHERE doc_id = ?",
                             {Long(bookDocuments[name])});
            };
            EXPECT_EQ(rows("2009"), 0);
            EXPECT_EQ(rows("none"), 0);
            const std::vector<dao::Variant> id = {Long(bookDocuments["2010"])};
            EXPECT_EQ(f.Value(kFirm, "SELECT reg_no FROM pkpir WHERE doc_id = ?", id).lVal(), 17);
            EXPECT_EQ(f.Value(kFirm, "SELECT reg_amt FROM pkpir WHERE doc_id = ?", id), Money(250));
            EXPECT_EQ(f.Value(kFirm, "SELECT reg_date FROM pkpir WHERE doc_id = ?", id),
                      DateValue(2010, 1, 1));
            EXPECT_EQ(f.Value(kFirm, "SELECT doc_ord FROM pkpir WHERE doc_id = ?", id).lVal(), 3);
            EXPECT_EQ(f.Value(kFirm, "SELECT reg_amt FROM pkpir WHERE doc_id = ?",
                              {Long(bookDocuments["null"])}),
                      Money(0));
          }};
}

// An equipment record of 210 bytes: filler, the document's ID at 143 and an
// older number text at 147.
dao::Variant EquipmentRecord(std::int32_t documentId, std::size_t size = 210) {
  std::vector<std::uint8_t> bytes(size, 'x');
  for (int i = 0; i < 4; ++i) bytes[143 + i] = static_cast<std::uint8_t>(documentId >> (8 * i));
  const std::string old = "FV 1/2008";
  std::copy(old.begin(), old.end(), bytes.begin() + 147);
  bytes[147 + old.size()] = 0;
  return dao::Variant::Binary(std::move(bytes));
}

std::map<int, dao::Variant> equipment;

Case EquipmentOfOlderDocuments() {
  return {"Equipment 12/3/2008", 61,
          [](Folder& f) {
            const auto doc = [&](PackedDate date, std::int32_t entry) {
              return AddDocument(f, date, Document([](DocRecord&) {}), {{"Ks", Long(entry)}});
            };
            const std::int32_t older = doc(MakePackedDate(2008, 3, 15), 12);
            const std::int32_t unbooked = doc(MakePackedDate(2008, 5, 1), 0);
            const std::int32_t newer = doc(MakePackedDate(2011, 1, 10), 4);
            equipment = {{1, EquipmentRecord(older)},
                         {2, EquipmentRecord(unbooked)},
                         {3, EquipmentRecord(newer)},
                         {4, EquipmentRecord(9999)},
                         {5, EquipmentRecord(older, 200)}};
            for (const auto& [ord, bin] : equipment)
              f.AddRow(kFirm, "Equipment", {{"ord", Long(ord)}, {"bin", bin}});
          },
          [](Folder& f, const UpgradeRun&) {
            const auto record = [&](int ord) {
              return f.Value(kFirm, "SELECT bin FROM Equipment WHERE ord = ?", {Long(ord)}).bytes();
            };
            const auto text = [](const std::vector<std::uint8_t>& b) {
              return std::string(reinterpret_cast<const char*>(b.data() + 147));
            };
            const auto link = [](const std::vector<std::uint8_t>& b) {
              return b[143] | b[144] << 8 | b[145] << 16 | b[146] << 24;
            };
            EXPECT_EQ(link(record(1)), 0);
            EXPECT_EQ(text(record(1)), "12/3/2008");
            EXPECT_EQ(link(record(2)), 0);
            EXPECT_EQ(text(record(2)), "");
            for (int ord : {3, 4, 5}) EXPECT_EQ(record(ord), equipment[ord].bytes()) << ord;
          }};
}

// The invoice kind folded from spare3; links to no invoice emptied.
Case InvoiceKind() {
  return {
      "typex and ApplyToID", 63,
      [](Folder& f) {
        f.AddRow(kFirm, "Invoice",
                 {{"No", Long(1)}, {"Type", Short(1)}, {"spare3", true}, {"ApplyToID", Long(0)}});
        f.AddRow(kFirm, "Invoice",
                 {{"No", Long(2)}, {"Type", Short(2)}, {"spare3", true}, {"ApplyToID", Long(15)}});
        f.AddRow(kFirm, "Invoice",
                 {{"No", Long(3)}, {"Type", Short(1)}, {"spare3", false}, {"ApplyToID", Long(0)}});
      },
      [](Folder& f, const UpgradeRun&) {
        const dao::Variant kinds[] = {std::uint8_t{1}, dao::Variant::Null(), dao::Variant::Null()};
        const dao::Variant links[] = {dao::Variant::Null(), Long(15), dao::Variant::Null()};
        for (std::int32_t no = 1; no <= 3; ++no) {
          EXPECT_EQ(f.Value(kFirm, "SELECT typex FROM Invoice WHERE No = ?", {Long(no)}),
                    kinds[no - 1])
              << no;
          EXPECT_EQ(f.Value(kFirm, "SELECT ApplyToID FROM Invoice WHERE No = ?", {Long(no)}),
                    links[no - 1])
              << no;
        }
      }};
}

void ExpectRefused(const std::function<void()>& write) {
  try {
    write();
    ADD_FAILURE() << "the row was taken";
  } catch (const dao::CdbException& e) {
    EXPECT_EQ(e.Number(), 3022);
  }
}

// The new tables' keys and relations.
Case KeysAndCascades() {
  return {
      "keys and cascades of the new tables", 63,
      [](Folder& f) {
        f.AddRow(kFirm, "Invoice", {{"No", Long(4)}, {"spare3", false}});
      },
      [](Folder& f, const UpgradeRun&) {
        const dao::Variant invoice = f.Value(kFirm, "SELECT ID FROM Invoice WHERE No = 4");
        f.AddRow(kFirm, "prev_adv", {{"inv_id", invoice}, {"ord", Short(0)}});
        f.Db(kFirm).Execute("DELETE FROM Invoice WHERE ID = ?", 0, {invoice});
        EXPECT_EQ(f.Count(kFirm, "SELECT ord FROM prev_adv WHERE inv_id = ?", {invoice}), 0);
        const Values holiday = {{"wsl_id", Long(1)}, {"yr", Short(2024)}, {"mth", std::uint8_t{8}}};
        f.AddRow(kMain, "holidays", holiday);
        ExpectRefused([&] { f.AddRow(kMain, "holidays", holiday); });
        f.Db(kMain).Execute("DELETE FROM Wsl WHERE ID = 1");
        EXPECT_EQ(f.Count(kMain, "SELECT yr FROM holidays WHERE wsl_id = 1"), 0);
        for (bool prod : {true, false})
          f.AddRow(kMain, "tokens", {{"NIP", "5213000000"}, {"prod", prod}, {"token", "abc"}});
        ExpectRefused([&] {
          f.AddRow(kMain, "tokens", {{"NIP", "5213000000"}, {"prod", true}, {"token", "abc"}});
        });
        const Values taxBook = {
            {"doc_id", Long(1)}, {"reg_date", DateValue(2020, 1, 1)}, {"doc_ord", Long(1)}};
        f.AddRow(kFirm, "pkpir", taxBook);
        ExpectRefused([&] { f.AddRow(kFirm, "pkpir", taxBook); });
      }};
}

// The maternity part of a payroll row's benefits: what the absences of its
// list month name as maternity benefits, never more than the benefits.
Case MaternityPartOfBenefits() {
  return {
      "the maternity part of the benefits", 64,
      [](Folder& f) {
        const std::int32_t nowak = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Nowak")}});
        const std::int32_t lis = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Lis")}});
        const auto row = [&](std::int16_t month, std::int32_t employee, std::int64_t benefits) {
          f.AddRow(kFirm, "payroll",
                   {{"mth", Short(month)}, {"PESEL", "*" + std::to_string(employee)}, {"basic", true},
                    {"ee_id", Long(employee)}, {"zasilki_zus", dao::Variant::Currency(benefits)}});
        };
        const auto leave = [&](std::int32_t employee, const char* code, int month, int from, int thru,
                               std::int64_t amount) {
          f.AddRow(kFirm, "leave",
                   {{"ee_id", Long(employee)}, {"typ", Text(code)}, {"from_date", DateValue(2023, month, from)},
                    {"thru_date", DateValue(2023, month, thru)}, {"amt", dao::Variant::Currency(amount)}});
        };
        row(2023 * 12 + 4, nowak, 10000000);  // May: 1 000,00, of it 600,00 maternity
        row(2023 * 12 + 5, nowak, 3000000);   // June: 300,00, the absence names 900,00
        row(2023 * 12 + 4, lis, 5000000);     // a sickness benefit
        leave(nowak, "311", 5, 1, 31, 6000000);
        leave(nowak, "311", 6, 1, 30, 9000000);
        leave(lis, "313", 5, 10, 20, 5000000);
      },
      [](Folder& f, const UpgradeRun&) {
        const struct {
          std::int16_t month;
          const char* surname;
          std::int64_t maternity;
        } expected[] = {{2023 * 12 + 4, "Nowak", 6000000}, {2023 * 12 + 5, "Nowak", 3000000},
                        {2023 * 12 + 4, "Lis", 0}};
        for (const auto& e : expected)
          EXPECT_EQ(f.Value(kFirm,
                            "SELECT zasilki_macierz FROM payroll WHERE mth = ? AND ee_id = "
                            "(SELECT id FROM ee WHERE nazwisko = ?)",
                            {Short(e.month), Text(e.surname)}),
                    dao::Variant::Currency(e.maternity))
              << e.month << " " << e.surname;
      }};
}

// The drive of a passenger car among the fixed assets: the assets there are
// get "not told" (0), the limits their stored non-cost parts were settled by.
Case DriveOfTheCars() {
  return {"the drive of the cars", 66,
          [](Folder& f) {
            f.AddRow(kFirm, "Srodek",
                     {{"Lp", Long(1)}, {"KRST", Text("741")}, {"okreslenie", Text("Samochód")},
                      {"wart_pocz", dao::Variant::Currency(2500000000)},
                      {"grant", dao::Variant::Currency(1000000000)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT naped FROM Srodek WHERE Lp = 1"), dao::Variant(std::uint8_t{0}));
            EXPECT_EQ(f.Value(kFirm, "SELECT grant FROM Srodek WHERE Lp = 1"), dao::Variant::Currency(1000000000));
          }};
}

// The KSeF marker of the documents: those there are get 0, the marker their
// kind gives. (The rows of every case from 57 on are written into folders of
// 57 too, which have no KSeF number yet.)
Case KsefMarkerOfTheDocuments() {
  return {"the KSeF marker of the documents", 67,
          [](Folder& f) { ksefDocument = AddDocument(f, MakePackedDate(2026, 2, 12), Document([](DocRecord&) {})); },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT ksef_ozn FROM Ledger WHERE ID = ?", {Long(ksefDocument)}),
                      dao::Variant(std::uint8_t{0}));
          }};
}

// The reduction of the advance each row and bill took, as it was computed:
// from 2023 a row's statement "na listach płac" took 300,00 where tax
// remained (500,00) and its tax where it did not (12 % of 1 000 = 120,00); a
// row of 2022 and one of an additional list none; under a statement "w
// umowach" each bill by the scale took 300,00, a flat-rate bill none.
Case ReductionsTaken() {
  return {
      "the reductions of the advances", 68,
      [](Folder& f) {
        const std::int32_t nowak = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Nowak")}});
        const std::int32_t lis = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Lis")}});
        for (const auto& [employee, contracts] : {std::pair{nowak, false}, std::pair{lis, true}})
          f.AddRow(kFirm, "eeparms",
                   {{"ee_id", Long(employee)},
                    {"from_date", DateValue(contracts ? 2024 : 2022, 1, 1)},
                    {"odl_wolna", std::uint8_t{1}},
                    {"b17_75", static_cast<std::uint8_t>(contracts ? 1 : 0)}});
        const auto row = [&](int year, int month, bool basic, std::int64_t tax, std::int64_t base) {
          f.AddRow(kFirm, "payroll",
                   {{"mth", Short(static_cast<std::int16_t>(year * 12 + month - 1))},
                    {"PESEL", "*" + std::to_string(nowak)},
                    {"basic", basic},
                    {"ee_id", Long(nowak)},
                    {"tax_due", dao::Variant::Currency(tax)},
                    {"tax_base", dao::Variant::Currency(base)}});
        };
        row(2024, 3, true, 5000000, 60000000);
        row(2024, 4, true, 0, 10000000);
        row(2024, 4, false, 1000000, 10000000);
        row(2022, 3, true, 5000000, 60000000);
        const auto bill = [&](int day, bool flat) {
          f.AddRow(kFirm, "contract",
                   {{"ee_id", Long(lis)},
                    {"bill_date", DateValue(2024, 9, day)},
                    {"bill_amt", dao::Variant::Currency(50000000)},
                    {"tax_due", dao::Variant::Currency(1260000)},
                    {"ryczalt", flat}});
        };
        bill(10, false);
        bill(20, false);
        bill(25, true);
      },
      [](Folder& f, const UpgradeRun&) {
        EXPECT_EQ(f.Count(kFirm, "SELECT mth FROM payroll WHERE pomn_zal = 3000000"), 1);
        EXPECT_EQ(f.Count(kFirm, "SELECT mth FROM payroll WHERE pomn_zal = 1200000"), 1);
        EXPECT_EQ(f.Count(kFirm, "SELECT mth FROM payroll WHERE pomn_zal = 0"), 2);
        EXPECT_EQ(
            f.Count(kFirm, "SELECT ee_id FROM contract WHERE pomn_zal = 3000000 AND ryczalt = 0"),
            2);
        EXPECT_EQ(f.Count(kFirm, "SELECT ee_id FROM contract WHERE pomn_zal = 0 AND ryczalt <> 0"),
                  1);
      }};
}

// The period of a correction invoice: a stored correction gets 0, booked
// when it was issued, as before; its amounts stay.
Case PeriodOfCorrections() {
  return {"the period of corrections", 69,
          [](Folder& f) {
            f.AddRow(kFirm, "Invoice",
                     {{"series", Text("")},
                      {"per", Short(2025 * 13)},
                      {"Type", Short(2)},
                      {"No", Long(1)},
                      {"DocAmt", dao::Variant::Currency(1230000)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT TypKorekty FROM Invoice WHERE No = 1"),
                      dao::Variant(std::uint8_t{0}));
            EXPECT_EQ(f.Value(kFirm, "SELECT DocAmt FROM Invoice WHERE No = 1"),
                      dao::Variant::Currency(1230000));
          }};
}

// The offline certificates and the files of invoices issued offline: the
// invoices there are have no file, no firm has a certificate. (Written into
// folders of 57 too: no KSeF columns.)
Case KsefOfflineFiles() {
  return {"the KSeF offline files", 70,
          [](Folder& f) {
            f.AddRow(kFirm, "Invoice", {{"No", Long(41)}, {"Type", Short(0)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT fa_off FROM Invoice WHERE No = 41"),
                      dao::Variant::Null());
            EXPECT_EQ(f.Value(kFirm, "SELECT Type FROM Invoice WHERE No = 41"), Short(0));
            EXPECT_EQ(f.Value(kMain, "SELECT COUNT(*) FROM ksefcert"), Long(0));
          }};
}

// The currency of the OSS entries and the ECB's own figures: an entry typed
// before in euro is kept in EUR with its amounts; a stored day of rates keeps
// its złoty value and has no published figure until its day is downloaded
// again.
Case OssCurrencyAndEcbFigures() {
  return {"the OSS currency and the ECB figures", 71,
          [](Folder& f) {
            f.AddRow(kFirm, "oss",
                     {{"dt", DateValue(2025, 8, 12)},
                      {"trg", Text("DE")},
                      {"vat", dao::Variant::Currency(1900000)},
                      {"net", dao::Variant::Currency(10000000)},
                      {"rate", Short(1900)}});
            f.AddRow(kMain, "ECB",
                     {{"dt", DateValue(2025, 9, 30)}, {"symbol", Text("EUR")}, {"rate", Long(42698006)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT cy_code FROM oss"), Text("EUR"));
            EXPECT_EQ(f.Value(kFirm, "SELECT vat FROM oss"), dao::Variant::Currency(1900000));
            EXPECT_EQ(f.Value(kMain, "SELECT rate FROM ECB"), Long(42698006));
            EXPECT_EQ(f.Value(kMain, "SELECT eur FROM ECB"), dao::Variant::Null());
          }};
}

// The pay split by kind and the basis kept with an absence: a stored row
// keeps its pay, its fixed pay for a whole month is not known (0) and its
// additions are monthly and variable; a stored absence has no basis kept.
Case PaySplitByKind() {
  return {"the pay split by kind", 71,
          [](Folder& f) {
            const std::int32_t ee = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Wrona")}});
            f.AddRow(kFirm, "payroll",
                     {{"mth", Short(static_cast<std::int16_t>(2025 * 12 + 5))},
                      {"PESEL", "*" + std::to_string(ee)},
                      {"basic", true},
                      {"ee_id", Long(ee)},
                      {"basic_salary", dao::Variant::Currency(50000000)},
                      {"bonus1", dao::Variant::Currency(5000000)}});
            f.AddRow(kFirm, "leave",
                     {{"ee_id", Long(ee)},
                      {"from_date", DateValue(2025, 6, 2)},
                      {"thru_date", DateValue(2025, 6, 6)},
                      {"typ", Text("331")},
                      {"amt", dao::Variant::Currency(6904000)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT basic_salary FROM payroll WHERE mth = 24305"),
                      dao::Variant::Currency(50000000));
            EXPECT_EQ(f.Value(kFirm, "SELECT umowa_pm FROM payroll WHERE mth = 24305"),
                      dao::Variant::Currency(0));
            EXPECT_EQ(f.Value(kFirm, "SELECT bonus1_rodz FROM payroll WHERE mth = 24305"),
                      dao::Variant(std::uint8_t{0}));
            EXPECT_EQ(f.Value(kFirm, "SELECT bonus1_okres FROM payroll WHERE mth = 24305"),
                      Short(0));
            EXPECT_EQ(f.Value(kFirm, "SELECT podstawa FROM leave WHERE typ = '331'"),
                      dao::Variant::Currency(0));
            EXPECT_EQ(f.Value(kFirm, "SELECT amt FROM leave WHERE typ = '331'"),
                      dao::Variant::Currency(6904000));
          }};
}

// The owner's date of death: an owner marked before it was kept has none
// (unknown); his row keeps what it held.
Case DateOfDeath() {
  return {"the owner's date of death", 71,
          [](Folder& f) {
            f.AddRow(kMain, "Wsl", {{"NAZWISKO", Text("Zięba")}, {"PESEL", Text("58030412345")}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kMain, "SELECT DATA_SMIERCI FROM Wsl WHERE NAZWISKO = 'Zięba'"),
                      dao::Variant::Null());
            EXPECT_EQ(f.Value(kMain, "SELECT PESEL FROM Wsl WHERE NAZWISKO = 'Zięba'"),
                      Text("58030412345"));
          }};
}

// The end of a cooperation: a stored cooperating person has none (she is
// settled on as before); her start stays.
Case EndOfCooperation() {
  return {"the end of a cooperation", 71,
          [](Folder& f) {
            f.AddRow(kOwner, "aso",
                     {{"nazwisko", Text("Nowak")},
                      {"imie1", Text("Anna")},
                      {"data_spol", DateValue(2024, 3, 15)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kOwner, "SELECT data_konc FROM aso WHERE nazwisko = 'Nowak'"),
                      dao::Variant::Null());
            EXPECT_EQ(f.Value(kOwner, "SELECT data_spol FROM aso WHERE nazwisko = 'Nowak'"),
                      DateValue(2024, 3, 15));
          }};
}

// A non-resident's flat-rate bill stored before keeps its 20 %: no
// certificate of residence, no treaty rate.
Case TreatyRatesOfTheBills() {
  return {"the treaty rates of the bills", 71,
          [](Folder& f) {
            f.AddRow(kFirm, "contract",
                     {{"ee_id", Long(7)},
                      {"bill_date", DateValue(2025, 3, 10)},
                      {"ryczalt", true},
                      {"resident", false},
                      {"bill_amt", dao::Variant::Currency(10000000)},
                      {"tax_due", dao::Variant::Currency(2000000)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT cert_rez FROM contract WHERE ee_id = 7"), dao::Variant(false));
            EXPECT_EQ(f.Value(kFirm, "SELECT rt_umowa FROM contract WHERE ee_id = 7"), Short(0));
            EXPECT_EQ(f.Value(kFirm, "SELECT tax_due FROM contract WHERE ee_id = 7"),
                      dao::Variant::Currency(2000000));
          }};
}

// Whom a care benefit is for: a care benefit stored before is the care of a
// child (the 60 days of a year), its other figures as stored.
Case CareKindOfAbsences() {
  return {"the care benefit's kind", 71,
          [](Folder& f) {
            const std::int32_t ee = f.AddRow(kFirm, "ee", {{"nazwisko", Text("Sroka")}});
            f.AddRow(kFirm, "leave",
                     {{"ee_id", Long(ee)},
                      {"from_date", DateValue(2025, 3, 3)},
                      {"thru_date", DateValue(2025, 3, 7)},
                      {"typ", Text("312")},
                      {"pay_rate", Short(8000)},
                      {"amt", dao::Variant::Currency(6903000)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kFirm, "SELECT opieka FROM leave WHERE typ = '312'"), dao::Variant(std::uint8_t{0}));
            EXPECT_EQ(f.Value(kFirm, "SELECT amt FROM leave WHERE typ = '312'"),
                      dao::Variant::Currency(6903000));
          }};
}

// The supplies the JPK_VAT import made of K_31 rows were marked as services:
// they become goods (VAT-27's section C), as the import takes them now. A
// sale the user entered as services, booked in the tax book, keeps the mark;
// so do an acquisition of art. 17 ust. 1 pkt 7 or 8 (the same bit on a
// purchase) and a VAT-only supply of services dated before the first
// JPK_VAT (July 2016).
Case GoodsOfImportedReverseCharge() {
  const auto supply = [](bool inBook, std::uint8_t group) {
    return Document([&](DocRecord& r) {
      r.inBook = inBook ? 1 : 0;
      r.inVat = 1;
      r.group = group;
      r.subKind = 1;
      r.specialForm = 2;
      r.salesRelation = r.deductVat = r.netToBook = 1;
      r.vatDueKind = 3;
      r.docFlags = docflag::kBuyerLiableServices;
      r.netBasic = CAmount::FromParts(50000, 0);
      r.SetDescription(group == 1 ? "sprzedaż towarów/usług" : "zakup towarów handlowych");
    });
  };
  return {"the goods of the imported reverse charge", 71,
          [supply](Folder& f) {
            AddDocument(f, MakePackedDate(2019, 10, 15), supply(false, 1), {{"ord", Long(1)}});
            AddDocument(f, MakePackedDate(2019, 10, 16), supply(true, 1), {{"ord", Long(2)}});
            AddDocument(f, MakePackedDate(2019, 10, 17), supply(false, 2), {{"ord", Long(3)}});
            AddDocument(f, MakePackedDate(2016, 6, 30), supply(false, 1), {{"ord", Long(4)}});
          },
          [supply](Folder& f, const UpgradeRun&) {
            // The block as it was, but for the one bit.
            DocRecord goods = supply(false, 1);
            goods.docFlags = 0;
            const dao::Variant expected[] = {Bin2(goods), Bin2(supply(true, 1)),
                                             Bin2(supply(false, 2)), Bin2(supply(false, 1))};
            for (std::int32_t ord = 1; ord <= 4; ++ord)
              EXPECT_EQ(f.Value(kFirm, "SELECT bin2 FROM Ledger WHERE ord = ?", {Long(ord)}),
                        expected[ord - 1])
                  << ord;
          }};
}

}  // namespace

std::vector<Case> CasesFrom57() {
  return {DocumentPayments(),
          InvoicePayments(),
          PaymentsOnAccount(),
          ActiveCurrencies(),
          ReverseChargeCorrections(),
          BanksByCountry(),
          GoodsCurrency(),
          HealthTotalsOfSums(),
          TaxBookFrom2010(),
          EquipmentOfOlderDocuments(),
          InvoiceKind(),
          KeysAndCascades(),
          MaternityPartOfBenefits(),
          DriveOfTheCars(),
          KsefMarkerOfTheDocuments(),
          ReductionsTaken(),
          PeriodOfCorrections(),
          KsefOfflineFiles(),
          OssCurrencyAndEcbFigures(),
          PaySplitByKind(),
          DateOfDeath(),
          EndOfCooperation(),
          TreatyRatesOfTheBills(),
          CareKindOfAbsences(),
          GoodsOfImportedReverseCharge()};
}

}  // namespace upgradetest
