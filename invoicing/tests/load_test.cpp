#include <gtest/gtest.h>

#include "invoicing/model/orderadvances.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

class LoadTest : public InvoicingTest {};

TEST_F(LoadTest, TheModelComesWithItsRateSetCorrectionsAndKsefState) {
  ClipInvoice doc = Invoice(CDate(2024, 3, 4), 5, {Line("A", "a", 2, 10, 0), Line("B", "b", 1, 5, 0)});
  const std::int32_t id = Store(doc);
  // A correction entry changing line 2.
  {
    dao::CdbRecordset rs = db->OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(id)});
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray changed;
    InvLine fixed = Line("B", "b", 3, 5, 0);
    fixed.position = 2;
    changed.Put(1, std::make_unique<InvLine>(fixed));
    block.AddCorrection(MakePackedDate(2024, 3, 9), 1, "", CAmount::FromParts(12, 3000), changed);
    rs.Edit();
    block.WriteToRecord(rs);
    rs.SetField("sesh_no", dao::Variant("S-1"));
    rs.SetField("ref", dao::Variant("5260250995-20240304-ABCDEF-12"));
    rs.SetField("time_done", dao::Variant::Date(CDate(2024, 3, 5).ToOleDateValue()));
    rs.Update();
  }
  Run("INSERT INTO sesh(sesh_no, batch) VALUES('S-1', 0)");
  ClipInvoice asIssued, corrected;
  ASSERT_TRUE(LoadInvoiceById(asIssued, *db, id, false));
  ASSERT_TRUE(LoadInvoiceById(corrected, *db, id, true));
  EXPECT_EQ(asIssued.rateSet, 2);
  EXPECT_EQ(asIssued.lines.size(), 2u);
  EXPECT_EQ(asIssued.lines[1].quantity, 1);
  EXPECT_EQ(corrected.lines[1].quantity, 3);
  EXPECT_EQ(corrected.total, CAmount::FromParts(43, 500));  // 35.00 net + 8.05 VAT
  EXPECT_TRUE(asIssued.sentToKsef);
  EXPECT_EQ(asIssued.ksefNumber, "5260250995-20240304-ABCDEF-12");
  EXPECT_EQ(asIssued.FullNumber(), "5");

  // A rate set this version does not know stops the load with a warning.
  Run("UPDATE Invoice SET spare2 = ? WHERE ID = ?", {dao::Variant(std::int16_t{6 * 256}), dao::Variant(id)});
  ClipInvoice newer;
  EXPECT_FALSE(LoadInvoiceById(newer, *db, id, false));
  EXPECT_FALSE(LoadInvoiceById(newer, *db, 9999, false));
  EXPECT_EQ(answers.lastText(), "Nie znaleziono faktury");
}

TEST_F(LoadTest, AnOrdersAdvancesAndWhatTheyLeaveUncovered) {
  ClipInvoice order = Invoice(CDate(2024, 2, 1), 1, {Line("A", "a", 1, 1000, 0)});
  order.type = -1;
  order.typex = 1;
  const std::int32_t orderId = Store(order);
  ClipInvoice adv = Invoice(CDate(2024, 2, 5), 1);
  adv.typex = 1;
  adv.advanceAmount = CAmount::FromParts(300, 0);
  const std::int32_t advId = Store(adv, false, orderId);
  OrderAdvances out;
  ASSERT_TRUE(CollectOrderAdvances(*db, advId, true, advId, out));
  EXPECT_EQ(out.order.total, CAmount::FromParts(1230, 0));
  EXPECT_EQ(out.uncovered, CAmount::FromParts(930, 0));
  EXPECT_EQ(out.namedValue, CAmount::FromParts(300, 0));
  ASSERT_EQ(out.advances.size(), 1u);
  ClipInvoice settlement = Invoice(CDate(2024, 2, 9), 2);
  settlement.typex = 2;
  Store(settlement, false, orderId);
  EXPECT_FALSE(CollectOrderAdvances(*db, orderId, true, 0, out));
  EXPECT_EQ(answers.lastText(), "Nie można utworzyć faktury, bo do zamówienia wystawiono już fakturę rozliczeniową");
}

}  // namespace

#include "base/settings/profiles.h"
#include "firms/firmrecord.h"
#include "invoicing/model/newdocument.h"
#include "invoicing/model/invnotes.h"

namespace {

using namespace invoicing_test;

class NewDocumentTest : public InvoicingTest {};

TEST_F(NewDocumentTest, StartingValuesOfTheNewDocumentCommands) {
  EXPECT_EQ(NewDocumentDate(CDate(2024, 6, 12), CDate(2024, 6, 1), CDate(2024, 6, 30)), CDate(2024, 6, 12));
  EXPECT_EQ(NewDocumentDate(CDate(2025, 1, 3), CDate(2023, 2, 1), CDate(2023, 2, 28)), CDate(2023, 2, 28));
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  SetUserIniInt("Faktura", "Marza", 7);
  const ClipInvoice margin = NewDocument(*db, firm, NewDocumentKind::kMarginInvoice, "", false, CDate(2024, 6, 3));
  EXPECT_EQ(margin.marginKind, 1);
  EXPECT_EQ(margin.number, 1);
  const ClipInvoice reverse = NewDocument(*db, firm, NewDocumentKind::kReverseCharge, "", false, CDate(2024, 6, 3));
  EXPECT_EQ(reverse.notes, "Podatek rozlicza nabywca.");
  ASSERT_TRUE(AddInvoiceNote(*db, "a", "Dziękujemy", true));
  const ClipInvoice withNotes = NewDocument(*db, firm, NewDocumentKind::kReverseCharge, "", false, CDate(2024, 6, 3));
  EXPECT_EQ(withNotes.notes, "Dziękujemy\n\nPodatek rozlicza nabywca.");
  EXPECT_EQ(withNotes.rateSet, 2);
}

}  // namespace
