/*
 * Exercises the VAT-7 form: the edition chosen for a period, position numbers, totals, figures
 * computed from the books and the start of a new declaration. ComputeVat7FromRegisters fills the
 * array r from month sums and documents, while the declared amounts and their running totals live
 * in the array a. The ledger and settings hold a month as one index, year * 12 + month - 1, so
 * March 2019 is 2019 * 12 + 2. Answers to questions come from a queue and have to be pushed before
 * the call that asks. Two tests check results against a plainer computation written out in the
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/msgbox/msgbox.h"
#include "firms/periods.h"
#include "vatdeclarations/tests/vatdecltest.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

class Vat7Test : public VatDeclTest {
 protected:
  // Without an edition the period's last month decides it. Passing one forces it whatever the
  // period says: Form(2019, 3, 3, 6) is edition 6 for a month that would give 10, so that one set
  // of books can be computed under different rules.
  Vat7Form Form(int year, int first, int last, int edition = -1) {
    Vat7Form f;
    f.firmId = kFirm;
    f.year = year;
    f.firstMonth = first;
    f.lastMonth = last;
    f.edition = edition >= 0 ? edition : Vat7EditionForPeriod(year, last);
    return f;
  }
  // The proportion expected for the year, as the previous year's row.
  void SetProportion(int year, int ratio, bool purchases) {
    // The purchases flag is one byte inside the blob: 144 hex digits put 72 bytes before it and
    // 110 digits put 55 after it, 128 in total. Changing either padding moves the flag away from
    // where it is read.
    Sql("INSERT INTO WspOdl (year, ratio1, ratio2, bin2) VALUES (" + std::to_string(year) + ", " +
        std::to_string(ratio) + ", " + std::to_string(ratio) + ", X'" + std::string(144, '0') +
        (purchases ? "01" : "00") + std::string(110, '0') + "')");
  }
};

TEST_F(Vat7Test, EditionsByThePeriodsLastMonth) {
  struct Case {
    int year, month, edition;
  };
  // Several pairs sit on both sides of a change, such as March and April 2013 (3 and 4) or June
  // and July 2018 (7 and 9). A quarter follows its last month, so one ending in a month of change
  // already takes the newer edition.
  const Case cases[] = {{2009, 5, 0},   {2010, 12, 0},  {2011, 6, 1}, {2012, 12, 2}, {2013, 3, 3},
                        {2013, 4, 4},   {2015, 6, 4},   {2015, 7, 5}, {2016, 1, 6},  {2016, 7, 6},
                        {2016, 8, 7},   {2018, 6, 7},   {2018, 7, 9}, {2018, 12, 9}, {2019, 1, 10},
                        {2019, 10, 10}, {2019, 11, 11}, {2020, 9, 11}};
  for (const Case& c : cases)
    EXPECT_EQ(Vat7EditionForPeriod(c.year, c.month), c.edition) << c.year << "-" << c.month;
}

TEST_F(Vat7Test, PositionsAfterTheAmountsEndAtEachEditionsLastPosition) {
  // The table of the declaration's other positions, edition by edition:
  // 86, 119, 120, 122, 136, 89b4, zz, zt, zd, zd2, 108d, VAT account, split,
  // e-mail, phone, date.
  struct Case {
    int e;
    int p[16];
  };
  // A 0 means that the edition has no such position. A position added in the middle shifts those
  // after it: edition 11 has the split at 69, so its VAT-ZD stands at 70 where edition 10 has 69.
  const Case cases[] = {
      {0, {66, 67, 68, 69, 70, 0, 71, 72, 0, 0, 0, 0, 0, 0, 76, 77}},
      {1, {0, 66, 67, 68, 69, 0, 70, 71, 0, 0, 0, 0, 0, 0, 75, 76}},
      {3, {0, 66, 67, 68, 69, 70, 71, 72, 73, 74, 0, 0, 0, 0, 78, 79}},
      {4, {0, 56, 57, 58, 59, 60, 61, 62, 63, 64, 0, 0, 0, 0, 68, 69}},
      {5, {0, 59, 60, 61, 62, 63, 64, 65, 66, 67, 0, 0, 0, 0, 71, 72}},
      {6, {0, 60, 61, 62, 63, 64, 65, 66, 67, 68, 0, 0, 0, 0, 72, 73}},
      {7, {0, 62, 63, 64, 65, 0, 66, 67, 68, 69, 0, 0, 0, 0, 73, 74}},
      {9, {0, 63, 64, 65, 66, 0, 69, 70, 71, 0, 67, 68, 0, 74, 75, 76}},
      {10, {0, 63, 64, 65, 66, 0, 0, 0, 69, 0, 67, 68, 0, 72, 73, 74}},
      {11, {0, 63, 64, 65, 66, 0, 0, 0, 70, 0, 67, 68, 69, 73, 74, 75}},
  };
  for (const Case& c : cases) {
    const Vat7OtherPositions o = Vat7OtherPositionsOf(c.e);
    // The order here has to match the columns listed above the table. Both sides are plain
    // integers, so two swapped fields would still compile and show up just as wrong numbers.
    const int got[16] = {o.art86,  o.art119,  o.art120,        o.art122,
                         o.art136, o.art89b4, o.refundRequest, o.accelerated,
                         o.vatZd,  o.vatZd2,  o.art108d,       o.vatAccount,
                         o.split,  o.email,   o.phone,         o.date};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], c.p[i]) << "edition " << c.e << " column " << i;
    // The date closes the form, which ties this table to the last position given by the edition's
    // own description.
    EXPECT_EQ(o.date, Vat7EditionOf(c.e).lastPosition) << c.e;
  }
  EXPECT_EQ(Vat7SlotPosition(38, 11), 0);
  // Slots of the array a are not position numbers: slot 54 is printed as position 55 in edition 4,
  // and a slot the edition lacks gives 0.
  EXPECT_EQ(Vat7SlotPosition(54, 4), 55);
  EXPECT_EQ(Vat7SlotPosition(50, 7), 0);
}

TEST_F(Vat7Test, TotalsRunForwardFromTheChangedOne) {
  Vat7Form f = Form(2019, 3, 3);
  f.a[9] = Zloty(1000);
  f.a[10] = Zloty(230);
  f.a[28] = Zloty(2000);
  f.a[29] = Zloty(460);
  f.a[47] = Zloty(50);
  // Output totals come first and the input total after them, because the balance needs both sides:
  // tax due from a[10] and deductible tax from a[29].
  f.RecomputeOutputTotals(false);
  f.RecomputeInputTotal();
  EXPECT_EQ(f.a[36], Zloty(1000));
  EXPECT_EQ(f.a[43], Zloty(460));
  EXPECT_EQ(f.a[46], CAmount());
  EXPECT_EQ(f.a[48], Zloty(280));  // 460 - 230 + 50
  EXPECT_EQ(f.a[54], Zloty(280));
  EXPECT_EQ(f.refundTerm, 2);  // tax due: 60 days
  EXPECT_EQ(f.a[52], CAmount());
  // The whole surplus of 280 is claimed, so 280 - 280 = 0 is left to carry over in a[54]. The
  // refund lands in a[52] because the term in force is 2; terms 1 and 3 use a[51] and a[53].
  f.ChangeRefundAmount(49, Zloty(280));
  EXPECT_EQ(f.a[54], CAmount());
  EXPECT_EQ(f.a[52], Zloty(280));
  // A term picked by the user stays while there is tax due; none due forces 180 days.
  f.termChosen = true;
  f.ChooseRefundTerm(1);
  f.RecomputeOutputTotals(true);
  EXPECT_EQ(f.refundTerm, 1);
  EXPECT_EQ(f.a[51], Zloty(280));
  // Removing the tax due overrides even a chosen term: the refund of 280 moves from a[51] to a[53]
  // and the old slot is emptied.
  f.a[10] = CAmount();
  f.RecomputeOutputTotals(true);
  EXPECT_EQ(f.refundTerm, 3);
  EXPECT_EQ(f.a[53], Zloty(280));
  EXPECT_EQ(f.a[51], CAmount());

  // Editions 0 to 7 keep the 180-day part equal to the rest while the parts add up.
  Vat7Form old = Form(2017, 3, 3);
  old.a[48] = Zloty(900);
  old.ChangeRefundAmount(49, Zloty(900));
  EXPECT_EQ(old.a[53], Zloty(900));
  // The rest follows the other parts: 900 - 300 = 600 after this change, then 600 - 200 = 400
  // after the next.
  old.ChangeRefundAmount(51, Zloty(300));
  old.ChangeRefundAmount(52, Zloty(200));
  EXPECT_EQ(old.a[53], Zloty(400));
  // Now 300 + 200 + 500 = 1000 against a refund of 900, so the user's 500 is no longer treated as
  // a remainder and the next change leaves it alone.
  old.ChangeRefundAmount(53, Zloty(500));  // the sum no longer holds
  old.ChangeRefundAmount(51, Zloty(100));
  EXPECT_EQ(old.a[53], Zloty(500));
  int focus = 0;
  // Brings the parts to 300 + 200 + 500 = 1000, more than the 900 claimed. Validation then fails
  // and points the focus at the field for a[51].
  old.ChangeRefundAmount(51, Zloty(300));
  EXPECT_FALSE(old.ValidateAmounts(7, focus));
  EXPECT_EQ(focus, vat7ctl::kA51);
  EXPECT_EQ(answers.lastText(), LoadStringId(65130));
}

TEST_F(Vat7Test, ArtEightyNineBScansAndTheBadDebtAnnex) {
  // A purchase of 1 230 gross, deducted in full, due for correction in March 2019.
  DocRecord purchase = Doc(MakePackedDate(2018, 11, 10), Zloty(1000), Zloty(230));
  // The index for March 2019. This document has no payment, so its full tax of 230 is corrected.
  purchase.IVA = 2019 * 12 + 2;
  AddDoc(purchase);
  DocRecord halfPaid = purchase;
  // Half of the 1 230 gross was paid by the last day of the month, so half of the tax remains to
  // be corrected, 115.
  AddDoc(halfPaid, {Pay(MakePackedDate(2019, 3, 31), Zloty(615))});
  // One corrected in January and paid in part: a payment dated before the
  // document counts on the document's date, here within March.
  DocRecord earlier = purchase;
  earlier.DocDate = MakePackedDate(2019, 3, 2);
  earlier.IVA = 2019 * 12 + 0;
  // The payment of 20 February is moved to the document's date, 2 March, and so falls in the
  // declared month. 615 of 1 230 returns half of the tax, the 115 expected in r[31].
  AddDoc(earlier, {Pay(MakePackedDate(2019, 2, 20), Zloty(615))});
  // Sales whose debtors have not paid by the 25th of April (or paid on the 25th).
  DocRecord sale = Doc(MakePackedDate(2018, 9, 1), Zloty(100), Zloty(23), true);
  sale.VATZD = 2019 * 12 + 2;
  sale.AgeDate = MakePackedDate(2018, 9, 30);
  // Paid one day after the 25th, so the debt still counts and the sale is listed.
  AddDoc(sale, {Pay(MakePackedDate(2019, 4, 26), Zloty(123))});
  DocRecord paid = sale;
  paid.SetNumber("FV/2/2019");
  // The same sale paid on the 25th itself is left out, which fixes the limit as inclusive.
  AddDoc(paid, {Pay(MakePackedDate(2019, 4, 25), Zloty(123))});
  DocRecord foreign = sale;
  foreign.SetContractorNip("DE12345678901");
  AddDoc(foreign);

  Vat7Form f = Form(2019, 3, 3);
  ASSERT_TRUE(ComputeVat7FromRegisters(f));
  EXPECT_EQ(f.r[30], Zloty(-345));  // -230 - 115
  EXPECT_EQ(f.r[31], Zloty(115));
  // Three sales were added and two are expected. The size is asserted first because the entries
  // are then read by index.
  ASSERT_EQ(f.zdComputed.size(), 2u);
  EXPECT_EQ(f.zdComputed[0].Nip(), "7740001454");
  EXPECT_EQ(f.zdComputed[0].net, Zloty(100));
  EXPECT_EQ(f.zdComputed[0].tax, Zloty(23));
  EXPECT_EQ(f.zdComputed[0].Name(), "Dłużnik Sp. z o.o.");
  EXPECT_EQ(f.zdComputed[1].Nip(), "DE12345678901");
  EXPECT_EQ(f.zdComputed[1].net, Zloty(100));

  // Edition 6 only marks the payment after an earlier correction.
  Vat7Form e6 = Form(2019, 3, 3, 6);
  // The same books as above, but here the 115 becomes a mark on the form and r[31] stays zero.
  ASSERT_TRUE(ComputeVat7FromRegisters(e6));
  EXPECT_TRUE(e6.art89b4Computed);
  EXPECT_EQ(e6.r[31], CAmount());
  // Before 2013 no document is read.
  Vat7Form early = Form(2012, 3, 3);
  // 84 months are seven years, so the documents now fall in the declared month of 2012. The zeros
  // below therefore come from the rule for early periods and not from a lack of matching
  // documents.
  Sql("UPDATE Ledger SET IVA = IVA - 84, VATZD = VATZD - 84");
  ASSERT_TRUE(ComputeVat7FromRegisters(early));
  EXPECT_EQ(early.r[30], CAmount());
  EXPECT_TRUE(early.zdComputed.empty());
}

TEST_F(Vat7Test, MonthSumsSettingsAndTheProportion) {
  SetSums(2019, 1,
          {{"due_net_2", 100},
           {"due_vat_2", 23},
           {"art28b_net", 40},
           {"art28b_vat", 9.2},
           {"pv12_1", 1000},
           {"pv13_1", 230},
           {"pv10_1", 500},
           {"pv11_1", 115},
           {"net_podst", 300},
           {"vat_podst", 69}});
  SetSums(2019, 2, {{"pv12_2", 2000}, {"pv13_2", 460}, {"net_zw", 10}}, true);
  SetSums(2019, 3, {{"net_zw", 5}});
  // The index 2019 * 12 + 1 is February. Its setting drops that month's net_zw of 10, leaving
  // January's none and March's 5 in r[0].
  Sql("INSERT INTO pms (mth, not_pv0a) VALUES (" + std::to_string(2019 * 12 + 1) + ", -1)");
  struct Case {
    int edition;
    int ratio;  // -1: no row for 2018
    bool purchases;
    std::int64_t r17, r19, r27, r28, r29;  // whole złoty
  };
  // A ratio of 5000 acts as one half. It gives r[27] = 460 / 2 = 230 and r[29] = 115 + 230 / 2 =
  // 230; without a row the shares are 0 and 115. The purchases flag halves the net amounts too:
  // r[26] = 2000 / 2 = 1000 and r[28] = 500 + 1000 / 2 = 1000. Edition 11 takes the art. 28b net
  // of 40 out of r[17], 100 - 40 = 60, while edition 4 keeps 100.
  const Case cases[] = {
      {11, -1, false, 60, 40, 0, 1500, 115},
      {4, -1, false, 100, 40, 0, 1500, 115},
      {11, 5000, false, 60, 40, 230, 1500, 230},
      {11, 5000, true, 60, 40, 230, 1000, 230},
  };
  for (const Case& c : cases) {
    // The row of the previous case is removed first, so that a case with -1 really runs without a
    // proportion.
    Sql("DELETE FROM WspOdl");
    if (c.ratio >= 0) SetProportion(2018, c.ratio, c.purchases);
    Vat7Form f = Form(2019, 1, 3, c.edition);
    ASSERT_TRUE(ComputeVat7FromRegisters(f));
    EXPECT_EQ(f.r[17], Zloty(c.r17)) << c.edition << " " << c.ratio;
    EXPECT_EQ(f.r[19], Zloty(c.r19)) << c.edition << " " << c.ratio;
    EXPECT_EQ(f.r[27], Zloty(c.r27)) << c.edition << " " << c.ratio;
    EXPECT_EQ(f.r[28], Zloty(c.r28)) << c.edition << " " << c.ratio;
    EXPECT_EQ(f.r[29], Zloty(c.r29)) << c.edition << " " << c.ratio;
    EXPECT_EQ(f.r[26], Zloty(c.ratio >= 0 && c.purchases ? 1000 : 2000)) << c.edition;
    EXPECT_EQ(f.r[0], Zloty(5));  // February's sales left out by its month setting
    // Tax of 23 less 9.20 for art. 28b is 13.80, rounded to 14 whole złoty; edition 4 does not
    // subtract it.
    EXPECT_EQ(f.r[18], Zloty(c.edition >= 5 ? 14 : 23));
    EXPECT_TRUE(f.splitComputed);
  }
}

TEST_F(Vat7Test, NewFormCarriesForwardTheLastFiledDeclaration) {
  struct Case {
    const char* code;
    const char* variant;
    const char* element;
    int first, last;
  };
  // The element holding the carry-forward depends on the code and variant inside the filed XML:
  // P_61 for the monthly form and P_62 for the quarterly one. The register row says VAT-7 and
  // March 2018 in both cases, so it cannot tell them apart.
  const Case cases[] = {{"VAT-7", "17", "P_61", 4, 4}, {"VAT-7K", "13", "P_62", 4, 6}};
  for (const Case& c : cases) {
    Sql("DELETE FROM edeklar");
    FileDeclaration("VAT-7", "x", MakePackedDate(2018, 3, 1), MakePackedDate(2018, 3, 31),
                    std::string("<Deklaracja><Naglowek><KodFormularza>") + c.code +
                        "</KodFormularza><WariantFormularza>" + c.variant +
                        "</WariantFormularza></Naglowek><PozycjeSzczegolowe><" + c.element +
                        ">777</" + c.element + "></PozycjeSzczegolowe></Deklaracja>",
                    EdekFillerData{0, "", "", "", "Ewa", "Nowak", "600100200"});
    Vat7Form f;
    ASSERT_TRUE(InitNewVat7(f, kFirm, 2018, c.first, c.last)) << c.code;
    EXPECT_EQ(f.a[38], Zloty(777)) << c.code;
    EXPECT_EQ(f.a[39], Zloty(777)) << c.code;
    // With no other amounts in the new period, the 777 brought forward passes through the totals
    // unchanged and is carried on again.
    EXPECT_EQ(f.a[54], Zloty(777)) << c.code;
    EXPECT_EQ(f.firstName, "Ewa");
    EXPECT_EQ(f.edition, 7);
    EXPECT_FALSE(f.NeedsUpdate());
  }
  // None filed: zero carry-forward only when the user agrees.
  Sql("DELETE FROM edeklar");
  // The refusal to go on with zero makes InitNewVat7 fail, so declining the question must not
  // leave a usable form.
  answers.Push(IDNO);
  Vat7Form f;
  EXPECT_FALSE(InitNewVat7(f, kFirm, 2018, 4, 4));
  EXPECT_EQ(answers.lastText(),
            "Brak poprzedniej deklaracji.\nPrzyjąć zerowe przeniesienie i kontynuować?");
}

TEST_F(Vat7Test, LegacyTableGivesTheOldMonthsTextsWithinTheirField) {
  // The VAT-ZZ text lacks its terminator: it ends with the field.
  Sql("INSERT INTO VAT7 (year, month, poz68, poz69, poz70) VALUES (2010, 4, 1500000, 'Jan', "
      "'Lis')");
  // Amounts are stored multiplied by 10 000, so 1500000 is 150 zł and 1000000 is 100 zł. The blob
  // holds two texts: eight bytes with a closing zero, then five bytes without one, so reading the
  // second has to stop at the blob's length.
  Sql("INSERT INTO VAT7 (year, month, poz39, poz67, poz68, spare2, spare3, spare9, x) VALUES "
      "(2010, 5, 1500000, 1000000, 0, 6, 2 + 256 * 2, -1, X'6B6F72656B746100"
      "7A77726F74')");
  answers.Push(IDYES);
  Vat7Form f;
  ASSERT_TRUE(InitNewVat7(f, kFirm, 2010, 5, 5));
  EXPECT_EQ(f.a[38], Zloty(150));
  // The May row has no name, so this one comes from the row for April.
  EXPECT_EQ(f.firstName, "Jan");
  EXPECT_TRUE(f.correction && f.accelerated && f.refundRequest && f.art119);
  EXPECT_FALSE(f.art120);
  EXPECT_EQ(f.zzNumber, 3);
  EXPECT_EQ(f.ordZu, "korekta");
  EXPECT_EQ(f.zzText, "zwrot");
  EXPECT_EQ(f.a[49], Zloty(100));
  // 150 brought forward less the refund of 100 leaves 50.
  EXPECT_EQ(f.a[54], Zloty(50));
  EXPECT_TRUE(f.modified);  // A54 recomputed differs from the stored 0
}

TEST_F(Vat7Test, CreationAsksAboutQuartersAndRefusesTheJpkPeriods) {
  // The quarterly setting starts in January 2019 and covers the later months asked for here.
  const VatPeriodEntry quarterly{static_cast<std::uint16_t>(2019 * 12), vatkind::kQuarterly, 1};
  ASSERT_TRUE(WriteVatPeriods(kFirm, &quarterly, 1));
  int first = 0, last = 0;
  answers.Push(IDOK);
  // May is the middle of a quarter, so the period is widened to April to June after a question.
  // June closes the quarter and raises no second question, as the count of 1 below shows.
  ASSERT_TRUE(PrepareVat7Period(kFirm, 2019, 5, first, last));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 6);
  EXPECT_EQ(answers.asked().size(), 1u);
  ASSERT_TRUE(PrepareVat7Period(kFirm, 2019, 6, first, last));
  EXPECT_EQ(answers.asked().size(), 1u);
  EXPECT_FALSE(PrepareVat7Period(kFirm, 2020, 10, first, last));
  EXPECT_EQ(answers.lastText(), "Od października 2020 r. nie składa się VAT-7, tylko JPK_V7");
}

TEST_F(Vat7Test, TransferPeriodsOfMonthsAndQuarters) {
  // The period's form follows from its length: three months ending in June give the quarter number
  // 02 after K, while a single month gives its own number after M.
  EXPECT_EQ(Vat7TransferPeriod(Form(2019, 4, 6)), "19K02");
  EXPECT_EQ(Vat7TransferSymbol(Form(2019, 4, 6)), "VAT-7K");
  EXPECT_EQ(Vat7TransferPeriod(Form(2019, 3, 3)), "19M03");
}

// The payments read for the scans are those of the documents in either
// month range, as one OR over both indexes selected them: each range's
// edges, a document in both, neither, none set.
TEST_F(Vat7Test, TheScansPaymentsAreThoseOfEitherRange) {
  // Purchases are taken from January 2014 up to the period's last month, sales just within the
  // period. For March 2019 alone this selects the first, second, fourth and sixth documents. The
  // sixth matches both ranges and must still give its payments once.
  const struct {
    int iva, vatzd;  // month indexes, 0 none
  } docs[] = {{2019 * 12 + 2, 0},
              {2014 * 12, 0},
              {2014 * 12 - 1, 0},
              {0, 2019 * 12 + 2},
              {0, 2019 * 12 + 3},
              {2019 * 12 + 1, 2019 * 12 + 2},
              {2019 * 12 + 4, 2019 * 12 + 5},
              {0, 0},
              {2019 * 12 + 3, 2019 * 12 + 1},
              {0, 2019 * 12}};
  int n = 0;
  for (const auto& d : docs) {
    ++n;
    const std::int32_t id = AddDoc(
        Doc(MakePackedDate(2019, 2, n), Zloty(100 * n), Zloty(23 * n)),
        {Pay(MakePackedDate(2019, 3, n), Zloty(n)), Pay(MakePackedDate(2019, 4, 1), Zloty(1))});
    // A missing month is written as NULL, not 0, so the rows without one test how the ranges treat
    // an empty column.
    Sql("UPDATE Ledger SET IVA = " + (d.iva ? std::to_string(d.iva) : std::string("NULL")) +
        ", VATZD = " + (d.vatzd ? std::to_string(d.vatzd) : std::string("NULL")) +
        " WHERE ID = " + std::to_string(id));
  }
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  const auto month = [](int m) { return platform::dao::Variant::Long(m); };
  for (const auto& [first, last] :
       {std::pair{2019 * 12 + 2, 2019 * 12 + 2}, std::pair{2019 * 12 + 0, 2019 * 12 + 2},
        std::pair{2019 * 12 + 3, 2019 * 12 + 5}}) {
    // Both queries take the same four values by place, so the parameters of Vat7ScannedDocumentIds
    // have to keep this order: purchases from and to, then sales from and to.
    const std::vector<platform::dao::Variant> params = {month(2014 * 12), month(last), month(first),
                                                        month(last)};
    DocPaymentsById expected, read;
    ReadPaymentsOfDocuments(
        *ref.GetDatabase(),
        "SELECT ID FROM Ledger WHERE (IVA >= ? AND IVA <= ?) OR (VATZD >= ? AND VATZD <= ?)",
        params, expected);
    ReadPaymentsOfDocuments(*ref.GetDatabase(), Vat7ScannedDocumentIds(), params, read);
    // Guards against two empty results agreeing with each other.
    ASSERT_FALSE(expected.empty());
    // The ids are looked up one way below, from expected to read; equal sizes rule out extra
    // documents on the other side.
    EXPECT_EQ(read.size(), expected.size()) << first;
    for (const auto& [id, payments] : expected) {
      ASSERT_TRUE(read.contains(id)) << first << " " << id;
      // A document in both ranges whose payments were loaded twice would fail here with four
      // instead of two.
      ASSERT_EQ(read[id].size(), payments.size());
      for (std::size_t i = 0; i < payments.size(); ++i) {
        EXPECT_EQ(read[id][i].date, payments[i].date);
        EXPECT_EQ(read[id][i].amount, payments[i].amount);
      }
    }
  }
}

// The VAT-ZD entries are those the whole row of each debtor's document
// gives, scaled to its unpaid part: long names and numbers, names kept in
// their column, tax numbers with a country or longer than the block holds,
// no invoice date, a currency, the farmer's figures left out.
TEST_F(Vat7Test, TheBadDebtEntriesAreThoseOfTheWholeRows) {
  const auto sale = [](int day) {
    DocRecord d = Doc(MakePackedDate(2018, 9, day), Zloty(100), Zloty(23), true);
    d.VATZD = 2019 * 12 + 2;
    d.AgeDate = MakePackedDate(2018, 10, day);
    return d;
  };
  // The place in this array is also the place in the results: the checks at the end use 2 for the
  // name from the column and 6 for the missing invoice date. A change inserted earlier would shift
  // both.
  const std::function<void(DocRecord&)> changes[] = {
      [](DocRecord&) {},
      [](DocRecord& d) {
        d.SetNumber("FV/2019/09/000123/ODDZIAŁ-PÓŁNOC/ŁÓDŹ");
        d.SetContractorName(
            "Przedsiębiorstwo Handlowo-Usługowe Źdźbło Spółka Jawna z siedzibą w Łodzi");
      },
      [](DocRecord& d) {
        d.SetContractorName("Krótka");
        d.name = "Nazwa z kolumny";
      },
      [](DocRecord& d) { d.SetContractorTaxId("DE", "123456789"); },
      [](DocRecord& d) { d.SetContractorTaxId("FR", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); },
      [](DocRecord& d) { d.SetContractorNip("526-025-02-74"); },
      [](DocRecord& d) { d.InvDate = 0; },
      [](DocRecord& d) {
        d.cy_code = "EUR";
        d.xrate = 43000 * 10 + 4;
        d.netFarmer = Zloty(50);
        d.vatFarmer = Zloty(3, 50);
      },
      [](DocRecord& d) {
        d.netReduced = Zloty(33, 33);
        d.vatReduced = Zloty(2, 67);
      },
  };
  int day = 0;
  for (const auto& change : changes) {
    DocRecord d = sale(++day);
    change(d);
    // Days 3, 6 and 9 have no payment and keep the full debt. The others pay 10.01 zł times the
    // day in early April, so the first sale still owes 123 - 10.01 = 112.99.
    AddDoc(d, day % 3
                  ? std::vector<DocPayment>{Pay(MakePackedDate(2019, 4, day), Grosze(1001 * day))}
                  : std::vector<DocPayment>{});
  }
  Vat7Form f = Form(2019, 3, 3);
  ASSERT_TRUE(ComputeVat7FromRegisters(f));

  // The entries as the whole rows give them.
  VatZdList expected;
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  auto ledger = ref.GetDatabase()->OpenRecordset("Ledger", platform::dao::dbOpenTable);
  // Entries are compared by place, so the order in which rows are walked matters as much as their
  // content.
  ledger.SetIndex("VATZD");
  auto pay = ref.GetDatabase()->OpenRecordset("doc_pay", platform::dao::dbOpenTable);
  pay.SetIndex("PrimaryKey");
  for (ledger.MoveFirst(); !ledger.GetEOF(); ledger.MoveNext()) {
    DocRecord doc;
    ASSERT_TRUE(doc.ReadLedgerRow(ledger, false));
    std::vector<DocPayment> payments;
    ASSERT_TRUE(LoadDocPayments(pay, doc.ID, payments));
    CAmount remaining = doc.GrossTotal();
    // Payments up to 25 April 2019 lower the debt, the same inclusive limit as in the annex test
    // above.
    for (const DocPayment& p : payments)
      if (p.date <= MakePackedDate(2019, 4, 25)) remaining -= p.ToPln(doc.cy_code, doc.xrate);
    // Scaling works on a copy and comes before the conversion, so the row as read keeps its own
    // amounts and currency.
    DocRecord part = doc;
    part.ScaleAmounts(remaining);
    part.ConvertToPln();
    VatZdEntry e;
    e.issueDate = part.InvDate;
    e.dueDate = part.AgeDate;
    e.SetNumber(part.GetNumber());
    e.SetName(part.contractorName);
    e.SetNip(VatZdDebtorNip(part.GetContractorVatId()));
    // The farmer's figures are subtracted after scaling and conversion, when they are in the same
    // proportion and currency as the totals they are part of.
    e.net = part.NetTotal() - part.netFarmer;
    e.tax = part.VatTotal() - part.vatFarmer;
    expected.push_back(e);
  }
  // Both sizes are fixed before the loop, which indexes the two lists together and would otherwise
  // read past the shorter one.
  ASSERT_EQ(f.zdComputed.size(), std::size(changes));
  ASSERT_EQ(expected.size(), std::size(changes));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(f.zdComputed[i] == expected[i])
        << i << ": " << f.zdComputed[i].Number() << " " << f.zdComputed[i].Name() << " "
        << f.zdComputed[i].Nip() << " " << f.zdComputed[i].net.FormatPlain(true, 2) << " "
        << expected[i].Number() << " " << expected[i].Name() << " " << expected[i].Nip() << " "
        << expected[i].net.FormatPlain(true, 2);
  }
  EXPECT_EQ(f.zdComputed[2].Name(), "Nazwa z kolumny");
  // The document had no invoice date, yet the entry must carry one, since the annex lists an issue
  // date for the debt.
  EXPECT_NE(f.zdComputed[6].issueDate, 0u);
}

}  // namespace
