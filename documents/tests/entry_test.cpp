// The rules of document entry, without a window: posting kinds, the VAT
// table's arithmetic, the margin, the checks of "Zapi&sz" and storing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox_answers.h"
#include "documents/entry/entryflow.h"
#include "documents/entry/postingkinds.h"
#include "documents/entry/vattable.h"
#include "documents/tests/firmdbtest.h"

namespace {

constexpr const char* kNip = "7740001454";

EntryContext Ctx(int year, int month, int kind = regkind::kBookVat) {
  EntryContext c;
  c.year = year;
  c.month = month;
  c.registerKind = kind;
  return c;
}

// A new document of the context, posted with the kind's command.
EntryData NewEntry(const EntryContext& c, int command, int day = 15) {
  EntryData d;
  d.eventDay = day;
  std::string caption;
  ShowFlags flags;
  EXPECT_TRUE(ApplyPostingKindFields(d.p, command, c.registerKind, caption, flags));
  d.p.rateSet = 2;
  d.p.settledOnTime = true;
  PropagateEventDate(d, c);
  FillDatesForArrangement(d, c);
  return d;
}

void Net(EntryData& d, int row, double net) {
  d.rows[row].net = A(net);
  RecomputeRow(d.rows[row], row, RowField::Net, d.p.rateSet, false);
}

TEST(PostingKinds, LoadedDocumentsDeriveTheirKind) {
  struct Case {
    const char* what;
    bool toBook, toVat;
    int group, subKind, saleManner, vatDueTitle, kind, expected;
  };
  const Case cases[] = {
      {"VAT sale to the book", true, true, 1, 1, 2, 0, 4, 33000},
      {"other revenue in both", true, true, 1, 2, 2, 0, 4, 33001},
      {"takings", true, false, 1, 1, 1, 0, 4, 33016},
      {"book-only sale", true, false, 1, 1, 2, 0, 3, 33006},
      {"remuneration", true, false, 4, 2, 0, 0, 4, 33017},
      {"book-only expense", true, false, 4, 3, 0, 0, 4, 33012},
      {"goods purchase in both", true, true, 2, 1, 2, 0, 4, 33002},
      {"B+R in both", true, true, 6, 1, 0, 0, 4, 33020},
      {"fixed asset, VAT only", false, true, 5, 1, 0, 0, 4, 33018},
      {"VAT only in a non-VAT kind", false, true, 2, 1, 0, 5, 3, 33015},
      {"buyer liable, booked", true, false, 1, 1, 2, 6, 4, 33022},
      {"buyer liable, VAT only", false, false, 1, 1, 2, 6, 4, 33021},
      {"remuneration in book and VAT: no kind", true, true, 4, 2, 0, 0, 4, 0},
      {"neither book nor VAT", false, false, 2, 1, 0, 0, 4, 0},
  };
  for (const Case& k : cases) {
    PostingState p;
    p.toBook = k.toBook;
    p.toVat = k.toVat;
    p.group = k.group;
    p.subKind = k.subKind;
    p.saleManner = k.saleManner;
    p.vatDueTitle = k.vatDueTitle;
    EXPECT_EQ(DerivePostingCommand(p, k.kind), k.expected) << k.what;
  }
}

TEST(PostingKinds, EveryKindOfTheMenuDerivesBackAndCaptionsFollowTheRegister) {
  for (int kind = 1; kind <= 4; ++kind) {
    std::vector<int> ids;
    std::function<void(const std::vector<PostingMenuItem>&)> walk =
        [&](const std::vector<PostingMenuItem>& items) {
          for (const auto& item : items) {
            if (item.id) ids.push_back(item.id);
            walk(item.children);
          }
        };
    walk(PostingMenuItems(kind));
    for (int id : ids) {
      PostingState p;
      std::string caption;
      ShowFlags flags;
      ASSERT_TRUE(ApplyPostingKindFields(p, id, kind, caption, flags)) << id;
      EXPECT_EQ(DerivePostingCommand(p, kind), id) << "kind " << kind << " id " << id;
    }
  }
  struct Case {
    int kind, id;
    const char* caption;
    int vatDueTitle;
  };
  const Case cases[] = {
      {3, 33002, "Zakup towarów handlowych i należny VAT", 5},
      {4, 33002, "Zapis: zakup towarów handlowych", 0},
      {2, 33000, "Zapis do ewidencji i rejestru VAT", 0},
      {2, 33006, "Zapis tylko do ewidencji", 0},
      {4, 33006, "Zapis tylko do księgi: sprzedaż towarów i usług", 0},
      {1, 33015, "Należny VAT", 5},
  };
  for (const Case& k : cases) {
    PostingState p;
    p.vatDueTitle = 3;
    std::string caption;
    ShowFlags flags;
    ApplyPostingKindFields(p, k.id, k.kind, caption, flags);
    EXPECT_EQ(caption, k.caption);
    EXPECT_EQ(p.vatDueTitle, k.vatDueTitle) << k.caption;
  }
}

TEST(PostingKinds, VisibilityFollowsTheArrangement) {
  // A purchase with only "niedającą odliczenia" checked cannot deduct VAT.
  const EntryContext c = Ctx(2024, 3);
  EntryData d = NewEntry(c, 33002);
  Net(d, vatrow::kBasic, 100);
  RefreshVatChecks(d);
  ASSERT_TRUE(d.p.deductVat);
  ApplyActivityLink(d, false, true);
  EXPECT_EQ(d.p.activityLink, 2);
  EXPECT_FALSE(d.p.deductVat);
  ShowFlags flags{true, true, true, false};
  EntryVisibility v = ComputeVisibility(d, c, flags);
  EXPECT_FALSE(v.deductEnabled);
  ApplyGrossToBookRule(d, c, flags);
  EXPECT_TRUE(d.p.grossToBook);

  // A goods purchase has no TAXI row unless the document already holds one.
  EXPECT_FALSE(v.taxiRow);
  d.rows[vatrow::kTaxi].net = A(10);
  EXPECT_TRUE(ComputeVisibility(d, c, flags).taxiRow);

  // The lump-sum kinds show the entry date and the rate, never the free column.
  const EntryContext lump = Ctx(2025, 2, regkind::kLumpSumVat);
  EntryData sale = NewEntry(lump, 33000);
  v = ComputeVisibility(sale, lump, {});
  EXPECT_TRUE(v.entryDateAndRate);
  EXPECT_FALSE(v.freeColumn);
  EXPECT_TRUE(v.noHealth);
  EXPECT_EQ(v.vatDateLabel, "Data obowiązku &VAT:");
}

TEST(VatTable, RowArithmetic) {
  ScopedNumberFormat numbers(ScopedNumberFormat::Polish());
  struct Case {
    int row;
    RowField typed;
    double value;
    bool editGross;
    double net, vat, gross;
  };
  const Case cases[] = {
      {vatrow::kBasic, RowField::Net, 100, false, 100, 23, 123},
      {vatrow::kBasic, RowField::Gross, 123, true, 100, 23, 123},
      {vatrow::kBasic, RowField::Gross, 100, true, 81.30, 18.70, 100},
      {vatrow::kReduced, RowField::Net, 10.05, false, 10.05, 0.80, 10.85},
      {vatrow::kExempt, RowField::Gross, 55, true, 55, 0, 55},
  };
  for (const Case& k : cases) {
    RowAmounts a;
    (k.typed == RowField::Net ? a.net : a.gross) = A(k.value);
    RecomputeRow(a, k.row, k.typed, 2, k.editGross);
    EXPECT_EQ(a.net, A(k.net)) << k.value;
    EXPECT_EQ(a.vat, A(k.vat)) << k.value;
    EXPECT_EQ(a.gross, A(k.gross)) << k.value;
  }
  // A typed VAT: net follows in edit-gross mode, gross otherwise.
  RowAmounts a{A(100), A(20), A(123)};
  RecomputeRow(a, vatrow::kBasic, RowField::Vat, 2, true);
  EXPECT_EQ(a.net, A(103));
  a = RowAmounts{A(100), A(20), A(123)};
  RecomputeRow(a, vatrow::kBasic, RowField::Vat, 2, false);
  EXPECT_EQ(a.gross, A(120));

  // A change of rate set with only the exempt and zero rows filled asks nothing.
  EntryData d;
  d.rows[vatrow::kExempt].net = A(50);
  d.rows[vatrow::kZero].net = A(20);
  EXPECT_FALSE(RateSetChangeTouchesAmounts(d, 2, 1, false));
  d.rows[vatrow::kBasic].net = A(1);
  EXPECT_TRUE(RateSetChangeTouchesAmounts(d, 2, 1, false));
}

TEST(VatTable, MarginOfTheOneSupplyRow) {
  struct Case {
    const char* what;
    double basic, reduced, purchase;
    std::deque<int> answers;
    double basicAfter;
    const char* told;  // part of the message shown
  };
  const Case cases[] = {
      {"margin", 1230, 0, 1000, {}, 230, nullptr},
      {"no supply", 0, 0, 1000, {}, 0, "Nie wprowadzono wartości dostawy."},
      {"two rates", 100, 100, 50, {}, 100, "według kilku stawek"},
      {"no purchase", 100, 0, 0, {}, 100, "marża równa jest wartości dostawy"},
      {"negative refused", 100, 0, 150, {IDNO}, 100, "Marża będzie ujemna"},
      {"zero accepted", 100, 0, 100, {IDYES}, 0, "Marża i podatek należny bedą zerowe!"},
  };
  for (const Case& k : cases) {
    ScopedMsgBoxAnswers answers(k.answers);
    EntryData d;
    d.rows[vatrow::kBasic].gross = A(k.basic);
    d.rows[vatrow::kReduced].gross = A(k.reduced);
    d.rows[vatrow::kNotSubject].gross = A(k.purchase);
    RunMarginComputation(d, 2);
    EXPECT_EQ(d.rows[vatrow::kBasic].gross, A(k.basicAfter)) << k.what;
    if (k.told)
      EXPECT_NE(answers.lastText().find(k.told), std::string::npos) << k.what;
    else
      EXPECT_TRUE(answers.asked().empty()) << k.what;
  }
  // The margin's VAT is taken out of its gross; a negative margin carries none.
  ScopedMsgBoxAnswers yes({IDYES});
  EntryData d;
  d.rows[vatrow::kBasic].gross = A(100);
  d.rows[vatrow::kNotSubject].gross = A(150);
  RunMarginComputation(d, 2);
  EXPECT_EQ(d.rows[vatrow::kBasic].gross, A(-50));
  EXPECT_EQ(d.rows[vatrow::kBasic].vat, A(0));
  EXPECT_EQ(d.rows[vatrow::kBasic].net, A(-50));
}

TEST(EntryChecks, ConfirmPathCases) {
  struct Case {
    const char* what;
    int year, month, command;
    bool quarterly;
    PackedDate vatDate;
    std::int32_t salesMarks;
    double net;
    std::vector<double> payments;
    std::deque<int> answers;
    bool ok;
    const char* told;  // a part of the last message, or null for none
    int row;
  };
  const Case cases[] = {
      {"VAT date too late, monthly",
       2021,
       3,
       33002,
       false,
       D(2021, 7, 1),
       0,
       100,
       {},
       {IDCANCEL},
       false,
       "Data VAT jest zbyt późna na odliczenie",
       -1},
      {"VAT date in the limit, quarterly",
       2021,
       3,
       33002,
       true,
       D(2021, 7, 1),
       0,
       100,
       {},
       {},
       true,
       nullptr,
       -1},
      {"MPP in 2022",
       2022,
       2,
       33000,
       false,
       D(2022, 2, 15),
       procmark::kMPP,
       100,
       {},
       {},
       false,
       "Procedury MPP nie stosuje się w 2022 r.",
       -1},
      {"15 000 zł without MPP in 2020",
       2020,
       5,
       33000,
       false,
       D(2020, 5, 15),
       0,
       20000,
       {},
       {IDCANCEL},
       false,
       "Należność ogółem przekracza 15000 zł",
       -1},
      {"15 000 zł in July 2021",
       2021,
       7,
       33000,
       false,
       D(2021, 7, 15),
       0,
       20000,
       {},
       {},
       true,
       nullptr,
       -1},
      {"payments over the amount",
       2024,
       3,
       33000,
       false,
       D(2024, 3, 15),
       0,
       100 / 1.23,
       {60, 50},
       {},
       false,
       "Suma płatności nie może przekraczać kwoty do uregulowania",
       1},
      {"payments within the amount",
       2024,
       3,
       33000,
       false,
       D(2024, 3, 15),
       0,
       100 / 1.23,
       {60, 40},
       {},
       true,
       nullptr,
       -1},
  };
  for (const Case& k : cases) {
    EntryContext c = Ctx(k.year, k.month);
    c.quarterlyVat = k.quarterly;
    EntryData d = NewEntry(c, k.command);
    d.nip = kNip;
    d.number = "FV/1";
    d.vatDate.Set(k.vatDate);
    d.p.salesProcedures = k.salesMarks;
    Net(d, vatrow::kBasic, k.net);
    if (k.payments.size()) {
      d.rows[vatrow::kBasic] = {A(81.30), A(18.70), A(100)};
      d.p.settledOnTime = false;
      d.paymentTerm.Set(d.EventDate(c));
      for (double amount : k.payments) d.payments.push_back(PayOf(D(k.year, k.month, 20), amount));
    }
    ScopedMsgBoxAnswers answers(k.answers);
    const EntryCheck check = ValidateEntry(d, c, false);
    EXPECT_EQ(check.ok, k.ok) << k.what << ": " << answers.lastText();
    if (k.told)
      EXPECT_NE(answers.lastText().find(k.told), std::string::npos) << k.what;
    else
      EXPECT_TRUE(answers.asked().empty()) << k.what << ": " << answers.lastText();
    EXPECT_EQ(check.paymentRow, k.row) << k.what;
  }
}

// A euro sale of Monday 10.03.2025: no rate, or one below zero, is refused;
// a rate chosen for 11.03, so of the table of the sale's own day, is asked
// about (art. 31a ust. 1 of the VAT act takes the last working day before
// it); one chosen for the sale's day passes.
TEST(EntryChecks, AForeignDocumentNeedsARateAboveZeroChosenForItsDay) {
  const struct {
    const char* what;
    std::int32_t rate;
    int rateDay;
    std::deque<int> answers;
    bool ok;
    const char* told;
  } cases[] = {
      {"no rate", 0, 10, {}, false, "Trzeba podać kurs waluty"},
      {"-4,30", -4302, 10, {}, false, "Kurs waluty musi być większy od zera"},
      {"the rate for the sale's day", 4302, 10, {}, true, nullptr},
      {"the rate for the day after, cancelled", 4302, 11, {IDCANCEL}, false,
       "Kurs waluty wybrano dla dnia 2025-03-11, późniejszego niż dzień powstania obowiązku podatkowego "
       "2025-03-10"},
      {"the rate for the day after, confirmed", 4302, 11, {IDOK}, true, "2025-03-11"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EntryContext c = Ctx(2025, 3);
    EntryData d = NewEntry(c, 33000, 10);
    d.nip = kNip;
    d.number = "FV/1";
    d.vatDate.Set(D(2025, 3, 10));
    Net(d, vatrow::kBasic, 100);
    d.currency = "EUR";
    d.rate = k.rate;
    d.currencyDate.Set(D(2025, 3, k.rateDay));
    d.rateDate = D(2025, 3, k.rateDay);
    ScopedMsgBoxAnswers answers(k.answers);
    const EntryCheck check = ValidateEntry(d, c, false);
    EXPECT_EQ(check.ok, k.ok) << answers.lastText();
    if (k.told)
      EXPECT_NE(answers.lastText().find(k.told), std::string::npos) << answers.lastText();
    else
      EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  }
}

// Periods of the VAT act told at entry, with the lawful month named:
// - art. 20 ust. 5: the output tax of an intra-Community acquisition arises
//   with the supplier's invoice, at the latest on the 15th of the month after
//   the delivery; a WNT invoiced 20.01.2025 belongs to January, one delivered
//   10.06.2025 and invoiced 1.08.2025 to July (15.07.2025); one delivered and
//   invoiced in June to June;
// - art. 86 ust. 11: the input tax of an invoice received in January 2025 is
//   taken at the latest in April's settlement, later only by correcting
//   January's (ust. 13); one received in March may be taken in June, also
//   for a delivery of January.
TEST(EntryChecks, TheTaxPointOfAnAcquisitionAndTheDeductionsPeriodsAreTold) {
  struct Case {
    const char* what;
    int month, day;  // the register month of 2025 and the event day
    PackedDate issued, received, vat;
    int dueTitle;
    bool ok;
    const char* told;  // the whole last message, or null for none
  };
  const Case cases[] = {
      {"WNT invoiced in January booked in June", 6, 15, D(2025, 1, 20), D(2025, 6, 10),
       D(2025, 6, 15), 1, false,
       "Obowiązek podatkowy z tytułu wewnątrzwspólnotowego nabycia towarów powstał 20.01.2025 "
       "(art. 20 ust. 5 "
       "ustawy o VAT), więc podatek należny trzeba wykazać w rozliczeniu za STY.2025 i tam "
       "zarejestrować ten "
       "dokument"},
      {"WNT delivered in June, invoiced in August", 6, 10, D(2025, 8, 1), D(2025, 8, 4),
       D(2025, 6, 10), 1, false,
       "Obowiązek podatkowy z tytułu wewnątrzwspólnotowego nabycia towarów powstał 15.07.2025 "
       "(art. 20 ust. 5 "
       "ustawy o VAT), więc podatek należny trzeba wykazać w rozliczeniu za LIP.2025 i tam "
       "zarejestrować ten "
       "dokument"},
      {"WNT delivered and invoiced in June", 6, 10, D(2025, 6, 20), D(2025, 6, 25), D(2025, 6, 10),
       1, true, nullptr},
      {"a purchase received in January booked in June", 6, 15, D(2025, 1, 20), D(2025, 1, 25),
       D(2025, 6, 15), 0, false,
       "Data VAT jest zbyt późna na odliczenie: podatek naliczony z faktury otrzymanej w STY.2025 "
       "można odliczyć "
       "najpóźniej w rozliczeniu za KWI.2025 (art. 86 ust. 11 ustawy o VAT), a później tylko w "
       "korekcie "
       "rozliczenia za STY.2025 (art. 86 ust. 13)"},
      {"a purchase received in March booked in June", 6, 15, D(2025, 3, 1), D(2025, 3, 5),
       D(2025, 6, 15), 0, true, nullptr},
      {"delivered in January, received in March, deducted in June", 1, 15, D(2025, 1, 15),
       D(2025, 3, 5), D(2025, 6, 15), 0, true, nullptr},
  };
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  for (const Case& k : cases) {
    const EntryContext c = Ctx(2025, k.month);
    EntryData d = NewEntry(c, 33002, k.day);
    d.nip = kNip;
    d.number = "FV/1";
    d.p.vatDueTitle = k.dueTitle;
    d.issueDate.Set(k.issued);
    d.receiptDate.Set(k.received);
    d.vatDate.Set(k.vat);
    Net(d, vatrow::kBasic, 1000);
    ScopedMsgBoxAnswers answers({IDCANCEL});
    const EntryCheck check = ValidateEntry(d, c, false);
    EXPECT_EQ(check.ok, k.ok) << k.what << ": " << answers.lastText();
    if (k.told)
      EXPECT_EQ(answers.lastText(), k.told) << k.what;
    else
      EXPECT_TRUE(answers.asked().empty()) << k.what << ": " << answers.lastText();
  }
}

TEST(EntryChecks, VatZdMonthOfAnUnpaidSale) {
  EntryContext c = Ctx(2019, 3);
  EntryData d = NewEntry(c, 33000, 10);
  Net(d, vatrow::kBasic, 1000);
  d.p.settledOnTime = false;
  d.paymentTerm.Set(D(2019, 3, 10));
  ComputeVatZdMonth(d, c);
  MonthIndex june;
  EXPECT_EQ(d.p.vatZdMonth, june.Set(2019, 6));
  EXPECT_EQ(d.vatZdField.month, june.value);
  // Paid in full by then: no month.
  d.payments.push_back(PayOf(D(2019, 5, 1), 1230));
  ComputeVatZdMonth(d, c);
  EXPECT_EQ(d.p.vatZdMonth, 0);
}

// A sale of the register month, unpaid, with its issue date and payment
// term typed, ready to be confirmed.
EntryData UnpaidSale(const EntryContext& c, PackedDate issued, PackedDate term, int day = 10) {
  EntryData d = NewEntry(c, 33000, day);
  d.nip = kNip;
  d.number = "FV/1";
  Net(d, vatrow::kBasic, 1000);
  d.p.settledOnTime = false;
  OnIssueDateEdited(d, c, DateField{issued, false});
  OnPaymentTermEdited(d, c, DateField{term, false});
  d.vatDate.Set(d.EventDate(c));
  return d;
}

// VAT act art. 89a ust. 2 pkt 5: the relief while three years (from 2021;
// two before) from the end of the year of issue have not passed. A sale past
// it has no VAT-ZD month and is saved; one within it is not refused; a month
// typed past the limit is.
TEST(EntryChecks, VatZdMonthWithinTheLimitOfTheYearOfIssue) {
  struct Case {
    const char* what;
    int year, month;
    PackedDate issued, term;
    std::uint16_t zd;     // the month proposed, 0 none
    std::uint16_t typed;  // typed over it, 0 kept
    bool ok;
    const char* told;
  };
  const Case cases[] = {
      {"issued 10.1.2023, due 1.9.2026", 2023, 1, D(2023, 1, 10), D(2026, 9, 1), 2026 * 12 + 10, 0,
       true, nullptr},
      {"issued 1.6.2022, due 1.11.2025", 2022, 6, D(2022, 6, 1), D(2025, 11, 1), 0, 0, true,
       nullptr},
      {"a month typed past the limit", 2023, 1, D(2023, 1, 10), D(2026, 9, 1), 2026 * 12 + 10,
       2027 * 12, false, "Miesiąc VAT-ZD nie może być późniejszy niż "},
      {"issued 1.6.2017, two years", 2017, 6, D(2017, 6, 1), D(2019, 9, 1), 2019 * 12 + 10, 0, true,
       nullptr},
      {"issued 1.6.2017, past two years", 2017, 6, D(2017, 6, 1), D(2019, 11, 1), 0, 0, true,
       nullptr},
  };
  for (const Case& k : cases) {
    const EntryContext c = Ctx(k.year, k.month);
    EntryData d = UnpaidSale(c, k.issued, k.term, PackedDay(k.issued));
    EXPECT_EQ(d.p.vatZdMonth, k.zd) << k.what;
    if (k.typed) d.vatZdField.month = k.typed;
    ScopedMsgBoxAnswers answers;
    const EntryCheck check = ValidateEntry(d, c, false);
    EXPECT_EQ(check.ok, k.ok) << k.what << ": " << answers.lastText();
    if (k.told) {
      EXPECT_EQ(answers.lastText(), k.told + FormatMonthYear(2026, 12)) << k.what;
    }
    // Confirming does not propose the month once more.
    EXPECT_EQ(d.p.vatZdMonth, k.zd) << k.what;
  }
}

// The cash method in document entry (VAT act art. 21 ust. 1, art. 19a
// ust. 8): a sale's payments are taxed on their days, an advance before the
// delivery too; an intra-Community supply is left out (art. 21 ust. 6) and
// keeps its VAT date, the event date (art. 20 ust. 1).
TEST(EntryChecks, TheCashMethodTaxesAdvancesOnTheirDayAndLeavesIntraCommunitySuppliesOut) {
  EntryContext april = Ctx(2025, 4);
  april.cashVatFirm = true;
  EntryData sale = NewEntry(april, 33000, 15);
  sale.nip = kNip;
  sale.number = "FV/1";
  Net(sale, vatrow::kBasic, 10000);
  sale.p.settledOnTime = false;
  sale.paymentTerm.Set(D(2025, 4, 15));
  sale.payments = {PayOf(D(2025, 3, 20), 6150), PayOf(D(2025, 5, 10), 6150)};
  // An active VAT payer's sale: no VAT date, taxed by its payments.
  EXPECT_EQ(ProposeVatDate(sale, april, D(2025, 4, 15)), 0u);
  sale.vatDate = DateField{};
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(ValidateEntry(sale, april, false).ok) << answers.lastText();
  ASSERT_EQ(sale.lines.size(), 2u);
  EXPECT_EQ(sale.lines[0].date, D(2025, 3, 20));
  EXPECT_EQ(sale.lines[0].amount, A(6150));
  EXPECT_EQ(sale.lines[1].date, D(2025, 5, 10));

  EntryContext february = Ctx(2025, 2);
  february.cashVatFirm = true;
  EntryData wdt = NewEntry(february, 33000, 15);
  wdt.nip = kNip;
  wdt.number = "FV/2";
  wdt.p.zeroRateChoice = 3;
  Net(wdt, vatrow::kZero, 10000);
  wdt.p.settledOnTime = false;
  wdt.paymentTerm.Set(D(2025, 2, 15));
  wdt.payments = {PayOf(D(2025, 5, 5), 10000)};
  EXPECT_EQ(ProposeVatDate(wdt, february, D(2025, 2, 15)), D(2025, 2, 15));
  wdt.vatDate.Set(D(2025, 2, 15));
  ASSERT_TRUE(ValidateEntry(wdt, february, false).ok) << answers.lastText();
  ASSERT_EQ(wdt.lines.size(), 1u);
  EXPECT_EQ(wdt.lines[0].date, D(2025, 2, 15));
  EXPECT_EQ(wdt.lines[0].amount, A(10000));
  EXPECT_EQ(wdt.lines[0].mask, RegisterLine::kClosing);
  // With its VAT date emptied it is refused, as an ordinary firm's sale.
  wdt.vatDate = DateField{};
  EXPECT_FALSE(ValidateEntry(wdt, february, false).ok);
}

TEST(EntryStore, AVehiclePurchaseStoresAndLoadsBack) {
  const EntryContext c = Ctx(2024, 3);
  EntryData d = NewEntry(c, 33005);
  Net(d, vatrow::kBasic, 1000);
  d.p.vehicle = true;
  d.p.deductionShare = 1;
  d.p.bookShare = 1;
  d.p.bookNetOfUndeducted = true;
  d.amount = BookAmountFromTable(d, c);
  EXPECT_EQ(d.amount, A(1115));  // the net and the undeducted half of 230
  DocRecord r;
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  StoreEntry(d, c, r, lines, payments);
  EXPECT_EQ(r.vehicleMode, 3);
  EXPECT_EQ(r.totalAmount, A(1115));
  EXPECT_EQ(r.bookAmount, A(836.25));
  EXPECT_TRUE(r.docFlags & docflag::kUndeductedHalfToBook);

  EntryData back;
  EXPECT_FALSE(LoadEntry(r, lines, payments, c, back));
  EXPECT_TRUE(back.p.vehicle);
  EXPECT_EQ(back.p.deductionShare, 1);
  EXPECT_EQ(back.p.bookShare, 1);
  EXPECT_EQ(back.amount, A(1115));
  EXPECT_EQ(DerivePostingCommand(back.p, c.registerKind), 33005);
  EXPECT_EQ(VehicleBookPart(back), A(836.25));
  EXPECT_EQ(*VehicleRemarks("12%", 1), "75%");
  EXPECT_FALSE(VehicleRemarks("faktura", 1).has_value());
}

TEST(EntryStore, AnEditKeepsWhatTheDialogDoesNotShowAndAForeignSaleGetsItsPaymentsBack) {
  const EntryContext c = Ctx(2024, 3);
  DocRecord r;
  r.Init(regkind::kBookVat, D(2024, 3, 8), 1);
  r.ID = 41;
  r.xid = "partner-7";
  r.pal = 3;
  r.cy_code = "EUR";
  r.xrate = 432154;
  r.netBasic = A(100);
  r.vatBasic = A(23);
  r.DataVAT = r.InvDate = r.DocDate;
  // A cash-method sale whose payments live only as register lines.
  const std::vector<RegisterLine> lines = {{D(2024, 3, 10), A(50), RegisterLine::kFromPayment},
                                           {D(2024, 3, 31), A(73), RegisterLine::kCashClosing}};
  EntryData d;
  LoadEntry(r, lines, {}, c, d);
  ASSERT_EQ(d.payments.size(), 1u);
  EXPECT_EQ(d.payments[0].currency, "EUR");
  EXPECT_EQ(d.payments[0].rate1, 432154);
  EXPECT_FALSE(d.p.settledOnTime);
  DocRecord stored;
  std::vector<RegisterLine> storedLines;
  std::vector<DocPayment> payments;
  bool changed = false;
  StoreEntry(d, c, stored, storedLines, payments, &changed);
  EXPECT_EQ(stored.ID, 41);
  EXPECT_EQ(stored.xid, "partner-7");
  EXPECT_EQ(stored.pal, 3);
  EXPECT_TRUE(changed);  // the recovered payment is new to the document
}

}  // namespace

TEST(EntryStore, OnlyABadDebtCorrectionOpensReadOnly) {
  const EntryContext c = Ctx(2025, 3);
  struct Case {
    std::uint8_t group, vatDueKind;
    bool readOnly;
  } cases[] = {
      {1, 0, true},   // a sale's bad-debt correction
      {2, 1, false},  // a tax due booked in the month after its sale
      {2, 0, true},   // a purchase carrying a correction date
  };
  for (const Case& k : cases) {
    DocRecord r;
    r.Init(regkind::kBookVat, D(2025, 3, 1), 1);
    r.group = k.group;
    r.vatDueKind = k.vatDueKind;
    r.sprz_kor = D(2025, 2, 28);
    r.DataVAT = r.InvDate = r.DocDate;
    EntryData d;
    EXPECT_EQ(LoadEntry(r, {}, {}, c, d), k.readOnly) << int(k.group) << "/" << int(k.vatDueKind);
    if (k.readOnly) continue;
    DocRecord stored;
    std::vector<RegisterLine> lines;
    std::vector<DocPayment> payments;
    StoreEntry(d, c, stored, lines, payments);
    EXPECT_EQ(stored.sprz_kor, D(2025, 2, 28)) << "an edit keeps the date of sale";
  }
}
