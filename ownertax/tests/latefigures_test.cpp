// The owner's advances in every order of entry: a stored month keeps what it
// was computed from, a change of a source's figures into an earlier month
// names the stored months from it on, and a later month is computed only
// after them (or from them as stored, when the owner says so).
//
// The figures are worked by hand. 2025 on the scale: the tax on the income
// from January to the month is 12 % less 3 600 up to 120 000 (PIT act art.
// 27 ust. 1), and the month's advance is that tax less the advances due for
// the earlier months (art. 44 ust. 3f); on the flat rate 19 % of it (art.
// 30c ust. 1) less the same. Every month earns 20 000 (revenue 30 000, costs
// 10 000) unless a case says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "documents/install/documentsinstall.h"
#include "documents/posting/docedit.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "base/dates/monthnames.h"
#include "firms/figurechanges.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/incomesources.h"
#include "firms/sourcestore.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/sourcelists.h"
#include "ownertax/storedperiods.h"
#include "ownertax/tests/bookdata.h"
#include "ownertax/tests/ownertaxtest.h"

namespace {

using namespace ownertaxdata;

constexpr int kYear = 2025;

// What a month's question names of an earlier month.
struct Named {
  int month;
  std::int64_t stored, due;  // whole złoty
};

class LateFiguresTest : public OwnerTaxTest {
 protected:
  LateFiguresTest() {
    InstallDocumentsServices();
    InstallStoredPeriodsNotice();
  }
  ~LateFiguresTest() override {
    SetFirmFiguresSource(nullptr);
    SetSourceFiguresListener({});
  }

  // A tax-book firm (no form of taxation recorded) and its owner with the
  // whole of it.
  void FirmAndOwner() {
    firm = bookdata::MakeFirm();
    owner = MakeOwner("Nowak", "Jan", "5260250274");
    SetShares(owner, {Share(true, firm, kYear, 1, 2050, 12)});
  }
  // A separate business source on general rules earning 20 000 a month and
  // its owner with the whole of it.
  void SourceAndOwner() {
    source = MakeSource("Warsztat", true, false, kYear, std::vector<std::int64_t>(12, 30000),
                        std::vector<std::int64_t>(12, 10000));
    owner = MakeOwner("Nowak", "Jan", "5260250274");
    SetShares(owner, {Share(false, source, kYear, 1, 2050, 12)});
  }

  // One document of the tax book: a sale (group 1) or a purchase of goods
  // (group 2); its ID.
  std::int32_t Book(int month, int day, int group, CAmount net, const std::string& number) {
    std::int32_t id = 0;
    EXPECT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(kYear, month, day), group, 0, net, number, &id))
        << number << " " << answers.lastText();
    return id;
  }
  // The month's sale of 30 000 and cost of 10 000; the sale's ID.
  std::int32_t BookMonth(int month) {
    const std::int32_t sale = Book(month, 10, 1, Zloty(30000), "S/" + std::to_string(month));
    Book(month, 12, 2, Zloty(10000), "Z/" + std::to_string(month));
    return sale;
  }
  // Runs the change on the document, its Ledger row current.
  void OnDocument(std::int32_t id, const std::function<void(DocTables&)>& change) {
    DbRef ref;
    OpenFirmDatabase(ref, firm);
    DocTables t;
    t.Open(*ref.GetDatabase());
    auto byId = ref.GetDatabase()->OpenRecordset("Ledger", platform::dao::dbOpenTable);
    byId.SetIndex("ID");
    byId.Seek("=", {platform::dao::Variant::Long(id)});
    ASSERT_FALSE(byId.GetNoMatch());
    t.ledger.SetBookmark(byId.GetBookmark());
    change(t);
    t.Close();
  }
  void Redate(std::int32_t id, int month) {
    OnDocument(id, [&](DocTables& t) {
      DocRecord old;
      ASSERT_TRUE(old.ReadLedgerRow(t.ledger, false));
      DocRecord moved = old;
      moved.DocDate = moved.InvDate = moved.receiptDate = MakePackedDate(kYear, month, PackedDay(old.DocDate));
      EXPECT_TRUE(WriteEditedDocument(t, regkind::kBook, firm, old, moved, {}, {}, false));
    });
  }
  void Delete(std::int32_t id) {
    OnDocument(id, [&](DocTables& t) { EXPECT_TRUE(DeleteDocument(t, firm)); });
  }
  // The separate source's revenue of the month raised by the amount.
  void RaiseRevenue(int month, std::int64_t zloty) {
    ZrdStatYear figures;
    ASSERT_TRUE(LoadZrdStatYear(source, kYear, figures));
    figures.values[kZrdRevenue][static_cast<std::size_t>(month - 1)] += Zloty(zloty);
    ASSERT_TRUE(SaveZrdStatSeries(source, kYear, figures, {kZrdRevenue}));
  }

  void Lists() {
    lump.RemoveAllItems();
    general.RemoveAllItems();
    rental.RemoveAllItems();
    ASSERT_TRUE(CollectIncomeSources(owner, kYear, lump, general, rental, nullptr));
  }
  // The month opened and stored as the hub and the sheet do (the earlier
  // months stored, so nothing is asked); its advance due.
  template <class Computation>
  CAmount Store(int month) {
    Lists();
    Computation c(owner, kYear, month, "J. Nowak");
    const std::size_t asked = answers.asked().size();
    EXPECT_TRUE(Prepare(c));
    EXPECT_EQ(answers.asked().size(), asked) << "stored in order, month " << month << ": " << answers.lastText();
    EXPECT_TRUE(c.SaveMonth(true));
    return c.advanceDue;
  }
  bool Prepare(Pit5Computation& c) { return c.Prepare(general, rental, false); }
  bool Prepare(Pit5LComputation& c) { return c.Prepare(general, false); }

  template <class Computation, class Year>
  std::vector<CAmount> StoredDues(bool (*read)(std::int32_t, int, Year&), int months) {
    Year year;
    EXPECT_TRUE(read(owner, kYear, year));
    std::vector<CAmount> dues;
    for (int m = 0; m < months; ++m) dues.push_back(year[static_cast<std::size_t>(m)].GetAmount(Year::value_type::kLayout.advanceDue));
    return dues;
  }

  // The notice the change showed: "- J. Nowak: <form> za <months>".
  std::string NoticeLine(const std::string& form, const std::vector<int>& months) {
    std::string line = "- J. Nowak: " + form + " za ";
    for (std::size_t i = 0; i < months.size(); ++i)
      line += (i ? ", " : "") + FormatMonthYear(kYear, months[i]);
    return line + "\n";
  }

  // The month opened after the change: the earlier months it names (stored
  // and computed again) and its advance due.
  template <class Computation>
  void ExpectNamedAndDue(Computation& c, bool ok, const std::vector<Named>& named, std::int64_t due) {
    ASSERT_TRUE(ok) << answers.lastText();
    ASSERT_EQ(c.Recomputed().size(), named.size()) << answers.lastText();
    for (std::size_t i = 0; i < named.size(); ++i) {
      EXPECT_EQ(c.Recomputed()[i].lastMonth, named[i].month);
      EXPECT_EQ(c.Recomputed()[i].storedDue, Zloty(named[i].stored)) << named[i].month;
      EXPECT_EQ(c.Recomputed()[i].due, Zloty(named[i].due)) << named[i].month;
    }
    EXPECT_EQ(c.advanceDue, Zloty(due));
  }

  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  std::int32_t firm = 0, source = 0, owner = 0;
  CIncomeSrcList0 lump, general, rental;
};

// The tax book: a sale saved late into January, a February cost deleted, a
// March sale re-dated to May, a January invoice corrected (an error at issue:
// the revenue of January, art. 14 ust. 1m). The save names the stored months
// from the month it changed; the next month names them again with each one's
// own shortfall, and after Yes its advance is the law's.
TEST_F(LateFiguresTest, TheTaxBookChangedInAnEarlierMonthNamesTheMonthsAndTheNextMonthIsTheLaws) {
  struct Case {
    const char* what;
    int stored;  // January to this month stored first
    std::vector<int> told;  // the stored months the change names
    std::vector<Named> named;
    std::int64_t due, dueAsStored;  // the next month's advance after Yes, and after No
  } cases[] = {
      // Stored 0, 1 200, 2 400. Income 50 000, 70 000, 90 000: 2 400 each;
      // April 110 000: 13 200 - 3 600 - 7 200 = 2 400 (as stored: 9 600 - 3 600 = 6 000).
      {"a January sale of 30 000 saved after March", 3, {1, 2, 3}, {{1, 0, 2400}, {2, 1200, 2400}, {3, 2400, 2400}},
       2400, 6000},
      // With the cost: 20 000, 30 000, 50 000, 70 000: 0, 0, 2 400, 2 400.
      // Without: February 40 000: 1 200; March 2 400; April 2 400; May
      // 100 000: 8 400 - 6 000 = 2 400 (as stored: 8 400 - 4 800 = 3 600).
      {"a February cost of 10 000 deleted after April", 4, {2, 3, 4}, {{2, 0, 1200}, {3, 2400, 2400}, {4, 2400, 2400}},
       2400, 3600},
      // March without its sale: 30 000, no tax, 0; April 50 000: 2 400 -
      // 1 200 = 1 200; May 100 000: 8 400 - 2 400 = 6 000 (as stored: 8 400 -
      // 6 000 = 2 400).
      {"a March sale re-dated to May after April", 4, {3, 4}, {{3, 2400, 0}, {4, 2400, 1200}}, 6000, 2400},
      // January 10 000: 0; February 30 000: 0 (1 200 overpaid); March 50 000:
      // 2 400; April 2 400; May 2 400; June 110 000: 9 600 - 3 600 - 7 200 =
      // 2 400 (as stored: 9 600 - 3 600 - 4 800 = 1 200).
      {"a January invoice corrected by -10 000 after May", 5, {1, 2, 3, 4, 5},
       {{1, 0, 0}, {2, 1200, 0}, {3, 2400, 2400}, {4, 2400, 2400}, {5, 2400, 2400}}, 2400, 1200},
  };
  for (int index = 0; index < 4; ++index) {
    const Case& c = cases[index];
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
      FirmAndOwner();
      std::vector<std::int32_t> sales;
      for (int m = 1; m <= 12; ++m) sales.push_back(BookMonth(m));
      const std::int32_t februaryCost = index == 1 ? Book(2, 15, 2, Zloty(10000), "Z/2/2") : 0;
      for (int m = 1; m <= c.stored; ++m) Store<Pit5Computation>(m);

      const std::size_t before = answers.asked().size();
      if (index == 0) Book(1, 28, 1, Zloty(30000), "S/1/2");
      if (index == 1) Delete(februaryCost);
      if (index == 2) Redate(sales[2], 5);
      if (index == 3) Book(1, 31, 1, Zloty(-10000), "KOR/S/1");
      ASSERT_EQ(answers.asked().size(), before + 1) << "the change tells";
      EXPECT_NE(answers.lastText().find(NoticeLine("PIT-5", c.told)), std::string::npos) << answers.lastText();

      Lists();
      Pit5Computation next(owner, kYear, c.stored + 1, "J. Nowak");
      answers.Push(yes ? IDYES : IDNO);
      const bool ok = Prepare(next);
      ExpectNamedAndDue(next, ok, c.named, yes ? c.due : c.dueAsStored);
      // Yes stores each month as computed again; No leaves them.
      const std::vector<CAmount> dues = StoredDues<Pit5Computation>(ReadPit5File, c.stored);
      for (const Named& n : c.named)
        EXPECT_EQ(dues[static_cast<std::size_t>(n.month - 1)], Zloty(yes ? n.due : n.stored)) << n.month;
      // Opened again after Yes: nothing more to name.
      if (yes) {
        Pit5Computation again(owner, kYear, c.stored + 1, "J. Nowak");
        const std::size_t asked = answers.asked().size();
        ASSERT_TRUE(Prepare(again));
        EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
        EXPECT_EQ(again.advanceDue, Zloty(c.due));
      }
    }
  }
}

// A separate source's figures changed: January's revenue raised by 30 000
// after March was stored, on the scale and on the flat rate.
TEST_F(LateFiguresTest, ASourcesLateJanuaryRevenueOnTheScaleAndOnTheFlatRate) {
  SourceAndOwner();
  for (int m = 1; m <= 3; ++m) Store<Pit5Computation>(m);
  RaiseRevenue(1, 30000);
  EXPECT_NE(answers.lastText().find(NoticeLine("PIT-5", {1, 2, 3})), std::string::npos) << answers.lastText();
  // The question names each month with its own shortfall and the interest.
  const std::string question =
      "PIT-5 za KWI.2025: wcześniejsze okresy zapisano z innych danych niż dzisiejsze:\n"
      "- STY.2025: zmieniły się przychody lub koszty; zaliczka należna zapisana 0,00 zł, po przeliczeniu "
      "2\u00a0400,00 zł - niedopłata 2\u00a0400,00 zł za STY.2025\n"
      "- LUT.2025: zmieniły się przychody lub koszty; zaliczka należna zapisana 1\u00a0200,00 zł, po "
      "przeliczeniu 2\u00a0400,00 zł - niedopłata 1\u00a0200,00 zł za LUT.2025\n"
      "- MAR.2025: zmieniły się przychody lub koszty; zaliczka należna zapisana 2\u00a0400,00 zł, po "
      "przeliczeniu 2\u00a0400,00 zł\n"
      "Niedopłata jest zaległością swojego okresu: wpłaca się ją za ten okres, z odsetkami za zwłokę od "
      "dnia po terminie płatności (art. 53 Ordynacji podatkowej), nie w kwocie za KWI.2025.\n"
      "Przeliczyć i zapisać te okresy po kolei?\n"
      "(Nie - kwota za KWI.2025 liczy się z okresów tak, jak je zapisano.)";
  Lists();
  {
    // Cancel opens nothing and stores nothing.
    Pit5Computation april(owner, kYear, 4, "J. Nowak");
    answers.Push(IDCANCEL);
    EXPECT_FALSE(Prepare(april));
    EXPECT_EQ(answers.lastText(), question);
    EXPECT_EQ(StoredDues<Pit5Computation>(ReadPit5File, 3), (std::vector<CAmount>{CAmount(), Zloty(1200), Zloty(2400)}));
  }
  Pit5Computation april(owner, kYear, 4, "J. Nowak");
  answers.Push(IDYES);
  ExpectNamedAndDue(april, Prepare(april), {{1, 0, 2400}, {2, 1200, 2400}, {3, 2400, 2400}}, 2400);

  // The flat rate: 3 800 a month stored; January 50 000: 9 500 (5 700
  // short); February 70 000: 13 300 - 9 500 = 3 800; March 3 800; April
  // 110 000: 20 900 - 17 100 = 3 800 (as stored: 20 900 - 11 400 = 9 500).
  // A second source like the first, wholly another owner's (a source's
  // shares never add up to more than the whole).
  const std::int32_t scaleOwner = owner;
  source = MakeSource("Warsztat II", true, false, kYear, std::vector<std::int64_t>(12, 30000),
                      std::vector<std::int64_t>(12, 10000));
  owner = MakeOwner("Nowak", "Jan", "7740001454");
  SetShares(owner, {Share(false, source, kYear, 1, 2050, 12)});
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(Store<Pit5LComputation>(m), Zloty(3800));
  const std::size_t before = answers.asked().size();
  RaiseRevenue(1, 30000);
  ASSERT_EQ(answers.asked().size(), before + 1);
  // Only the flat rate's owner counts this source.
  EXPECT_NE(answers.lastText().find(NoticeLine("PIT-5L", {1, 2, 3})), std::string::npos) << answers.lastText();
  EXPECT_EQ(answers.lastText().find(NoticeLine("PIT-5", {1, 2, 3})), std::string::npos) << answers.lastText();
  Lists();
  Pit5LComputation linear(owner, kYear, 4, "J. Nowak");
  answers.Push(IDYES);
  ExpectNamedAndDue(linear, Prepare(linear), {{1, 3800, 9500}, {2, 3800, 3800}, {3, 3800, 3800}}, 3800);
  EXPECT_NE(scaleOwner, owner);
}

// The controls: months stored in order ask nothing, a later month after
// earlier ones stored asks nothing, and a month saved while an earlier one
// was stored again meanwhile is refused when its advance is no more the one
// shown.
TEST_F(LateFiguresTest, InOrderNothingIsAskedAndAMonthOvertakenMeanwhileIsRefused) {
  SourceAndOwner();
  // 0, 1 200, 2 400, 2 400 (the income 20 000 to 80 000).
  EXPECT_EQ(Store<Pit5Computation>(1), CAmount());
  EXPECT_EQ(Store<Pit5Computation>(2), Zloty(1200));
  EXPECT_EQ(Store<Pit5Computation>(3), Zloty(2400));
  Lists();
  Pit5Computation april(owner, kYear, 4, "J. Nowak");
  ASSERT_TRUE(Prepare(april));
  EXPECT_EQ(april.advanceDue, Zloty(2400));
  // Meanwhile March is stored again with 5 000 of social contributions:
  // 60 000 - 5 000 = 55 000, 6 600 - 3 600 - 1 200 = 1 800; April then
  // 75 000: 9 000 - 3 600 - 3 000 = 2 400, as shown: April is stored. With
  // 30 000 of them March is 30 000: no tax, 0; April 50 000: 6 000 - 3 600
  // - 1 200 = 1 200, not the 2 400 shown: refused.
  {
    Lists();
    Pit5Computation march(owner, kYear, 3, "J. Nowak");
    ASSERT_TRUE(Prepare(march));
    march.entries.income[Pit5Computation::kSocial] = Zloty(5000);
    march.Recalc();
    EXPECT_EQ(march.advanceDue, Zloty(1800));
    ASSERT_TRUE(march.SaveMonth(true));
  }
  ASSERT_TRUE(april.SaveMonth(true)) << answers.lastText();
  {
    Lists();
    Pit5Computation march(owner, kYear, 3, "J. Nowak");
    ASSERT_TRUE(Prepare(march));
    march.entries.income[Pit5Computation::kSocial] = Zloty(30000);
    march.Recalc();
    EXPECT_EQ(march.advanceDue, CAmount());
    ASSERT_TRUE(march.SaveMonth(true));
  }
  april.entries.income[Pit5Computation::kSocial] = Zloty(1);
  april.Recalc();
  EXPECT_FALSE(april.SaveMonth(true));
  EXPECT_EQ(answers.lastText(),
            "PIT-5 za KWI.2025: od otwarcia miesiąca zapisano zaliczki wcześniejszych miesięcy i zaliczka "
            "tego miesiąca jest teraz inna.\nZaliczka nie została zapisana - otwórz miesiąc ponownie.");
  EXPECT_EQ(StoredDues<Pit5Computation>(ReadPit5File, 4)[3], Zloty(2400));
}

// A lump-sum source's revenue changed in February: the owner's lump sums
// computed from February on are named (January's is not), and an owner with
// no share in February hears of nothing.
TEST_F(LateFiguresTest, ALumpSumSourcesChangeNamesTheLumpSumsComputedFromItsMonth) {
  source = MakeSource("Sklep", false, false, kYear, std::vector<std::int64_t>(12, 10000));
  owner = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(owner, {Share(false, source, kYear, 1, kYear, 2),
                    Share(false, source, kYear, 3, 2050, 12, ShareRatio{1, 50, 100})});
  const std::int32_t later = MakeOwner("Kowal", "Anna", "7740001454");
  SetShares(later, {Share(false, source, kYear, 3, 2050, 12, ShareRatio{1, 50, 100})});
  for (const std::int32_t id : {owner, later}) {
    Pit28Data data;
    for (int m = 1; m <= 3; ++m) data.month(m).SetByte(pit28::kStatus, 3);
    ASSERT_TRUE(WritePit28DataFile(id, kYear, data, Pit28Fields::Whole));
  }
  ZrdStatYear figures;
  ASSERT_TRUE(LoadZrdStatYear(source, kYear, figures));
  figures.values[kZrdIncome20][1] += Zloty(5000);
  const std::size_t before = answers.asked().size();
  ASSERT_TRUE(SaveZrdStatSeries(source, kYear, figures, {kZrdIncome20}));
  ASSERT_EQ(answers.asked().size(), before + 1);
  EXPECT_EQ(answers.lastText(),
            "Zmienione dane liczą zapisane rozliczenia właścicieli, obliczone z danych sprzed zmiany:\n" +
                NoticeLine("ryczałt", {2, 3}) +
                "Są do przeliczenia: obliczenie każdego następnego okresu (Podatki właściciela) wskaże je i "
                "przeliczy po kolei.");
  // Saved again as it is: nothing changed, nothing told.
  ASSERT_TRUE(SaveZrdStatSeries(source, kYear, figures, {kZrdIncome20}));
  EXPECT_EQ(answers.asked().size(), before + 1);
}

}  // namespace
