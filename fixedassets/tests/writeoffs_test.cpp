// The write-off summaries of a voucher and the voucher's printout.
#include <gtest/gtest.h>

#include "documents/record/docrecord.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/writeoffs.h"
#include "fixedassets/tests/fatest.h"
#include "ledger/tests/printtest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class WriteOffs : public FixedAssetsTest {
 protected:
  // The grant is a sum in złoty, or a percentage when percent is true. Returns the ID that Improve
  // and LiquidateAsset need, which is not the lp.
  std::int32_t OneOff(std::int32_t lp, PackedDate accepted, CAmount value, CAmount prior = {},
                      CAmount grant = {}, bool percent = false) {
    AssetRow a = Asset(lp, "jednorazowy " + std::to_string(lp), accepted, value);
    a.oneOff = true;
    a.priorWriteOffs = prior;
    a.grant = grant;
    a.grantIsPercent = percent;
    return Add(a);
  }
  // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed but
  // goes on.
  void Improve(std::int32_t id, PackedDate date, CAmount value, const std::string& text) {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    ASSERT_TRUE(AddImprovement(firmDb(), rs, id, {date, value, text, "", 0}));
  }
  // Joins the list into one string, so a single comparison checks the entries, their order and
  // their number. Amounts come out with a dot and no grouping, as in 10000.00.
  static std::string Entries(const COdpisList& list) {
    std::string out;
    for (const OdpisEntry& e : list)
      out += std::to_string(e.lp) + " " + e.description + " " +
             e.amount.FormatEx(false, 2, true, false, false) + "; ";
    return out;
  }
};

TEST_F(WriteOffs, OneOffAmountsByThePartThatIsNoCost) {
  struct Case {
    const char* name;
    CAmount grant;
    bool percent;
    CAmount amount;
  };
  // Every case starts from 12 000 - 2 000 = 10 000 still to be written off. A grant in złoty is
  // measured against the full 12 000: 1 000 zł leaves 10 000 x 11 000 / 12 000 = 9 166,67.
  const Case cases[] = {
      {"no part", {}, false, Zloty(10000)},
      {"25 %", Zloty(25), true, Zloty(7500)},
      {"3 000 zł", Zloty(3000), false, Zloty(7500)},  // 10 000 x 9 000 / 12 000
      {"12,5 %", Zloty(12, 50), true, Zloty(8750)},
      {"1 000 zł of 3 zł a grosz", Zloty(1000), false, Zloty(9166, 67)},
  };
  for (const Case& c : cases) {
    AssetRow a;
    a.initialValue = Zloty(12000);
    a.priorWriteOffs = Zloty(2000);
    a.grant = c.grant;
    a.grantIsPercent = c.percent;
    EXPECT_EQ(OneOffWriteOff(a), c.amount) << c.name;
  }
}

TEST_F(WriteOffs, OneOffSummaryOfAMonth) {
  // The only one-off asset accepted in the month asked for, so it is listed itself, less its
  // earlier write-offs: 12 000 - 2 000. The other one-off assets can appear only through their
  // improvements.
  const std::int32_t march = OneOff(1, D(2024, 3, 5), Zloty(12000), Zloty(2000));
  const std::int32_t earlier = OneOff(2, D(2023, 11, 5), Zloty(3000));
  const std::int32_t gone = OneOff(3, D(2023, 11, 5), Zloty(3000));
  const std::int32_t leaving = OneOff(4, D(2023, 11, 5), Zloty(3000));
  Add(Asset(5, "liniowy", D(2024, 3, 1), Zloty(5000)));
  Improve(march, D(2024, 3, 20), Zloty(500), "obudowa");
  Improve(earlier, D(2024, 3, 1), Zloty(250), "silnik");
  Improve(earlier, D(2024, 4, 1), Zloty(999), "kwiecień");
  Improve(gone, D(2024, 2, 20), Zloty(100), "przed likwidacją");
  Improve(leaving, D(2024, 3, 10), Zloty(40), "do likwidacji");
  // Dated one day after the liquidation of 15 March and so left out, while the improvement of 10
  // March still counts.
  Improve(leaving, D(2024, 3, 16), Zloty(60), "po likwidacji");
  ASSERT_TRUE(LiquidateAsset(firmDb(), gone, D(2024, 2, 29), "", false));
  ASSERT_TRUE(LiquidateAsset(firmDb(), leaving, D(2024, 3, 15), "", false));
  COdpisList list;
  // Entries go by lp, the asset before its improvements. An improvement carries the lp of its
  // asset but its own description.
  ASSERT_TRUE(CollectOneOffWriteOffs(firmDb(), 2024, 3, list));
  EXPECT_EQ(Entries(list),
            "1 jednorazowy 1 10000.00; 1 obudowa 500.00; 2 silnik 250.00; 4 do likwidacji 40.00; ");
  EXPECT_EQ(OneOffCaption(2024, 3), "Jednorazowe odpisy amortyzacyjne od środków przyjętych w MAR.2024");
  // The list still holds the four entries for March. A month with nothing to write off succeeds
  // and has to empty it.
  ASSERT_TRUE(CollectOneOffWriteOffs(firmDb(), 2024, 5, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(WriteOffs, MultiPeriodSummaryOfTheCostWriteOffs) {
  // 12 000 at 10 %: 100 a month from the month after acceptance.
  Add(Asset(1, "przyjęty w lutym", D(2024, 2, 10), Zloty(12000)), 1000);
  // Accepted on 1 March, it starts in April: even the first day of a month does not bring that
  // month in.
  Add(Asset(2, "przyjęty 1 marca", D(2024, 3, 1), Zloty(12000)), 1000);
  // December 2023 puts both months of the period in its plan. 2 x 100 less the 25 % covered by the
  // grant gives 150.
  AssetRow part = Asset(3, "z dotacją 25 %", D(2023, 12, 1), Zloty(12000));
  part.grant = Zloty(25);
  part.grantIsPercent = true;
  Add(part, 1000);
  // This asset, the one-off one and the one liquidated on 31 January must all be missing: a rate
  // of 0 yields no amount, a one-off asset belongs to the other summary, and the last one left
  // before February.
  Add(Asset(4, "stawka zero", D(2023, 12, 1), Zloty(12000)), 0);
  AssetRow once = Asset(5, "jednorazowy", D(2023, 12, 1), Zloty(12000));
  once.oneOff = true;
  Add(once);
  const std::int32_t liquidated = Add(Asset(6, "zlikwidowany", D(2023, 6, 1), Zloty(12000)), 1000);
  ASSERT_TRUE(LiquidateAsset(firmDb(), liquidated, D(2024, 1, 31), "", false));
  COdpisList list;
  ASSERT_TRUE(CollectMultiPeriodWriteOffs(firmDb(), SuspensionList(), 2024, 2, 3, list));
  EXPECT_EQ(Entries(list), "1 przyjęty w lutym 100.00; 3 z dotacją 25 % 150.00; ");
  EXPECT_EQ(MultiPeriodCaption(2024, 2, 3),
            "Odpisy amortyzacyjne stanowiące koszty uzyskania przychodów za LUT.-MAR.2024");
  // Unreadable improvements list nothing.
  FirmSql("CREATE TEMP TABLE Ulepsz (x INTEGER)");
  // The temporary table hides the firm's own Ulepsz, because an unqualified name is looked up
  // among temporary tables first, and it lacks the columns needed. The list still holds two
  // entries from the call before, so the failure must clear it.
  EXPECT_FALSE(CollectMultiPeriodWriteOffs(firmDb(), SuspensionList(), 2024, 2, 3, list));
  EXPECT_TRUE(list.empty());
  // Dropping the temporary table uncovers the real one again.
  FirmSql("DROP TABLE temp.Ulepsz");
}

TEST_F(WriteOffs, TheVoucherDocumentGoesToOtherExpensesOfTheBook) {
  DocRecord doc;
  MakeWriteOffDocument("DW 3/2024", D(2024, 3, 31), Zloty(1234, 56), doc);
  EXPECT_EQ(doc.DocDate, D(2024, 3, 31));
  EXPECT_EQ(doc.GetNumber(), "DW 3/2024");
  EXPECT_EQ(doc.bookAmount, Zloty(1234, 56));
  // The amount goes to the book alone; the VAT flag stays 0.
  EXPECT_EQ(doc.inBook, 1);
  EXPECT_EQ(doc.inVat, 0);
  EXPECT_EQ(doc.group, 4);
  EXPECT_EQ(doc.subKind, 3);
  EXPECT_EQ(doc.specialForm, 2);
  EXPECT_EQ(doc.description, "odpisy amortyzacyjne");
}

TEST_F(WriteOffs, VoucherPagesCarryTheirSums) {
  ScopedPrintHooks hooks;
  COdpisList entries;
  for (int i = 1; i <= 60; ++i)
    entries.push_back({i, "środek " + std::to_string(i), Zloty(10 * i)});
  std::vector<const OdpisEntry*> ticked;
  // The pointers are taken only once the list is full, since growing it could move the entries.
  // The list must also outlive the printing.
  for (const OdpisEntry& e : entries) ticked.push_back(&e);
  ASSERT_TRUE(PrintWriteOffVoucher(kFirm, "Firma testowa", OneOffCaption(2024, 3), "7/2024",
                                   D(2024, 3, 31), ticked));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 2u);
  // 56 rows on the first page: 10 ... 560, summing 15 960.
  EXPECT_EQ(pages[0].Row(724), "1|środek 1|10,00");
  EXPECT_EQ(pages[0].Row(724 - 55 * 12), "56|środek 56|560,00");
  EXPECT_EQ(pages[1].Row(724), "57|środek 57|570,00");
  // The foot hangs 9 below the last row of its page, with the page sum, the carried sum and the
  // total at 9, 21 and 33 below that. It therefore moves up on a page that is not full.
  const double foot0 = 724 - 55 * 12 - 9;
  // 10 + 20 + ... + 560 = 15 960. The thousands are parted by a no-break space, so a plain space
  // here would not match.
  EXPECT_EQ(pages[0].Row(foot0 - 9), "Suma strony|15\u00a0960,00");
  EXPECT_EQ(pages[0].Row(foot0 - 33), "Razem|15\u00a0960,00");
  const double foot1 = 724 - 3 * 12 - 9;
  EXPECT_EQ(pages[1].Row(foot1 - 21), "Przeniesienie z poprzedniej strony|15\u00a0960,00");
  // The four rows of page 2 add 570 + 580 + 590 + 600 = 2 340 to the 15 960 carried over.
  EXPECT_EQ(pages[1].Row(foot1 - 33), "Razem|18\u00a0300,00");
  EXPECT_NE(pages[0].All().find("Dowód wewnętrzny nr 7/2024"), std::string::npos);
  EXPECT_NE(pages[1].All().find("str.2"), std::string::npos);
  ASSERT_EQ(hooks.opened.size(), 1u);
  EXPECT_TRUE(QpdfCheck(hooks.opened.front()));
  const std::string text = PdfToText(hooks.opened.front());
  EXPECT_NE(text.find("Przeniesienie z poprzedniej strony"), std::string::npos);
  EXPECT_EQ(TheProducedFiles().Files().size(), 1u);
}

}  // namespace
