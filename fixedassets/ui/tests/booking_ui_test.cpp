// The write-off summaries booked into the tax book, the new asset from a
// document's entry, and the firm sheet's suspensions: the whole way through
// the documents window, document entry and the firm sheet.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "database/pool/dbhelpers.h"
#include "documents/posting/docseries.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "firms/ui/firmsheet.h"
#include "fixedassets/equipment/equipment.h"
#include "fixedassets/ui/assets/addstwizard.h"
#include "fixedassets/ui/assets/podsumdlg.h"
#include "fixedassets/ui/tests/fauitest.h"
#include "fixedassets/ui/tests/owneradvance.h"
#include "fixedassets/ui/vehiclesui.h"

using namespace fa_ui_test;
namespace dao = platform::dao;

namespace {

class BookingUi : public FaUiTest {
 protected:
  BookingUi() {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    firm.SetNip("5260250274");
    firm.SetNumberFormat("/");
    EXPECT_TRUE(firm.Save());
    InstallDocumentsUi();
  }

  // The documents window of a month of 2024 (March unless named) in the
  // book with VAT.
  CFrmDocuments* OpenMonth(int month = 3) {
    FirmRecord record;
    EXPECT_TRUE(record.Load(kFirm));
    FirmCall call;
    call.row.id = kFirm;
    call.record = &record;
    call.year = 2024;
    call.month = month;
    call.registerKind = regkind::kBookVat;
    call.argument = 1;
    EXPECT_TRUE(CallFirmOperation(firmcmd::kDocuments, call));
    auto* window = dynamic_cast<CFrmDocuments*>(
        FindChildFrame(CChildFrame::kDocuments, DocumentsKey(kFirm, 2024, month)));
    if (window) {
      window->resize(1000, 600);
      window->show();
      QApplication::processEvents();
    }
    return window;
  }

  // Two assets with write-offs in March 2024: 100,00 and 200,00.
  void AssetsWithWriteOffs() {
    Add(Asset(1, "Regał", D(2023, 12, 1), Zloty(12000)), 1000);
    Add(Asset(2, "Wózek", D(2023, 12, 1), Zloty(12000)), 2000);
  }

  // Runs the multi-period summary of the month (March unless named) from the
  // documents window; the driver gets the summary dialog.
  void RunSummary(const std::function<void(CDlgPodsum&)>& drive, std::deque<ScopedModalDriver::Driver> more = {},
                  int month = 3) {
    CFrmDocuments* window = OpenMonth(month);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsCommandEnabled(doccmd::kMultipleWriteOffs));
    ASSERT_TRUE(window->IsCommandEnabled(doccmd::kOneOffWriteOffs));
    ScopedModalDriver driver({[&](QDialog& q) {
                                EXPECT_FALSE(Ctl<CMonthCombo>(q, 1108)->isEnabled());
                                dynamic_cast<CRangeInput&>(q).OnCommand(IDOK);
                              },
                              [&](QDialog& q) { drive(dynamic_cast<CDlgPodsum&>(q)); }});
    for (auto& d : more) driver.Push(std::move(d));
    window->OnCommand(doccmd::kMultipleWriteOffs);
    EXPECT_EQ(driver.runs().size(), 2u + more.size());
  }
};

TEST_F(BookingUi, TheSummaryIsBookedIntoTheTaxBookUnderOtherExpenses) {
  AssetsWithWriteOffs();
  RunSummary(
      [&](CDlgPodsum& d) {
        EXPECT_EQ(d.windowTitle().toStdString(),
                  "Odpisy amortyzacyjne stanowiące koszty uzyskania przychodów za MAR.2024");
        EXPECT_EQ(d.List()->count(), 2);
        EXPECT_EQ(d.Total(), Zloty(300));
        EXPECT_EQ(Ctl<QLabel>(d, 1114)->text().toStdString(), "MAR.2024");
        EXPECT_EQ(Ctl<CDayCombo>(d, 1113)->GetDay(), 31);
        Type(d, 1111, "DW 3/2024");
        ASSERT_TRUE(Ctl<QPushButton>(d, CDlgPodsum::kBook)->isEnabled());
        d.OnCommand(CDlgPodsum::kBook);
        d.done(IDCANCEL);
      },
      {[&](QDialog& q) { dynamic_cast<DocDlg&>(q).OnCommand(IDOK); }});
  auto rs = firmDb().OpenRecordset("Ledger", dao::dbOpenTable);
  ASSERT_FALSE(rs.GetEOF()) << answers.lastText();
  DocRecord doc;
  ASSERT_TRUE(doc.ReadLedgerRow(rs, true));
  EXPECT_EQ(doc.GetNumber(), "DW 3/2024");
  EXPECT_EQ(doc.DocDate, D(2024, 3, 31));
  EXPECT_EQ(doc.group, 4);
  EXPECT_EQ(doc.subKind, 3);
  EXPECT_EQ(doc.bookAmount, Zloty(300));
  EXPECT_EQ(doc.description, "odpisy amortyzacyjne");
  EXPECT_EQ(Scalar("SELECT count(*) FROM pkpir"), 1);
  EXPECT_EQ(Scalar("SELECT reg_amt FROM pkpir"), 300);  // whole złoty of the currency
}

// A document of March 2024 entered through the register: a sale of
// 10 000,00 zł unless the arguments say otherwise.
struct Entered {
  int group = 1, subKind = 1;
  CAmount net = Zloty(10000);
  std::string number = "S/3/1";
  std::string currency = "PLN";
  std::int32_t storedRate = 10;
};
std::int32_t EnterDocument(platform::dao::CdbDatabase& db, std::int32_t firmId, const Entered& e) {
  DocTables t;
  t.Open(db);
  DocSeries series(t, regkind::kBookVat, firmId, 2024, 3, false);
  DocRecord r;
  r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 5), 1);
  r.group = static_cast<std::uint8_t>(e.group);
  r.subKind = static_cast<std::uint8_t>(e.subKind);
  r.netToBook = e.group == 1 ? 0 : 1;
  r.netBasic = e.net;
  r.vatBasic = CAmount(e.net).MulDiv(23, 100).Round(2);
  r.cy_code = e.currency;
  r.xrate = e.storedRate;
  r.ComputeTotals();
  r.ord = 1;
  r.SetNumber(e.number);
  r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
  series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
  EXPECT_TRUE(series.Save());
  t.Close();
  return series.savedIds().empty() ? 0 : series.savedIds().front();
}

TEST_F(BookingUi, BookedWriteOffsReachTheOwnersAdvanceAndALiquidatedAssetStops) {
  ScopedBookFigures figures;
  const std::int32_t owner = WholeOwnerOf(kFirm, 2024);
  AssetsWithWriteOffs();
  const auto cart = static_cast<std::int32_t>(Scalar("SELECT ID FROM Srodek WHERE Lp = 2"));
  EnterDocument(firmDb(), kFirm, {});
  // Read before the booking, so the month's sums are cached and must follow
  // the booking.
  const OwnerAdvance before = OwnersAdvance(owner, 2024, 3);
  EXPECT_EQ(before.revenue, Zloty(10000));
  EXPECT_EQ(before.costs, CAmount());

  const auto book = [&](int month, const char* number, CAmount total) {
    RunSummary(
        [&](CDlgPodsum& d) {
          EXPECT_EQ(d.Total(), total) << month;
          Type(d, 1111, number);
          d.OnCommand(CDlgPodsum::kBook);
          d.done(IDCANCEL);
        },
        {[&](QDialog& q) { dynamic_cast<DocDlg&>(q).OnCommand(IDOK); }}, month);
    for (CChildFrame* frame : GetChildFrames()) delete frame;
  };
  book(3, "DW 3/2024", Zloty(300));
  const OwnerAdvance march = OwnersAdvance(owner, 2024, 3);
  EXPECT_EQ(march.revenue, Zloty(10000));
  EXPECT_EQ(march.costs, Zloty(300)) << answers.lastText();
  EXPECT_EQ(march.taxBase, Zloty(9700));

  // The cart leaves at the end of March: April writes off the shelf only.
  ASSERT_TRUE(LiquidateAsset(firmDb(), cart, D(2024, 3, 31), "", false));
  book(4, "DW 4/2024", Zloty(100));
  const OwnerAdvance april = OwnersAdvance(owner, 2024, 4);
  EXPECT_EQ(april.costs, Zloty(400));
  EXPECT_EQ(april.taxBase, Zloty(9600));
  // March keeps its own figures.
  EXPECT_EQ(OwnersAdvance(owner, 2024, 3).costs, Zloty(300));
}

TEST_F(BookingUi, ADocumentInEurosEntersTheEquipmentRegisterInZloty) {
  InstallVehiclesUi();
  Entered bought;
  bought.group = 4;
  bought.subKind = 3;
  bought.net = Zloty(100);
  bought.number = "FV 12/EUR";
  bought.currency = "EUR";
  bought.storedRate = 430004;  // 4,3000
  const std::int32_t id = EnterDocument(firmDb(), kFirm, bought);
  CFrmDocuments* window = OpenMonth();
  ASSERT_NE(window, nullptr);
  std::string shown;
  ScopedModalDriver driver({[&](QDialog& q) {
    shown = S(Ctl<CNumEdit>(q, 4034)->GetDisplayText());
    SendKey(&q, Qt::Key_Return);
  }});
  window->OnCommand(doccmd::kEquipment);
  ASSERT_EQ(driver.runs().size(), 1u) << answers.lastText();
  EXPECT_EQ(shown, "430,00");
  auto rs = OpenEquipmentTable(firmDb());
  ASSERT_FALSE(rs.GetEOF());
  EquipmentRecord item;
  item.Read(rs);
  EXPECT_EQ(item.Price(), Zloty(430));
  EXPECT_EQ(item.DocumentId(), id);
}

TEST_F(BookingUi, BookingIsOffForALumpSumFirmAndForUnreadablePeriods) {
  AssetsWithWriteOffs();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool book;
    bool told;
  };
  const Case cases[] = {
      {"tax book", [] {}, true, false},
      {"lump sum",
       [] {
         PitPeriodEntry entry;
         entry.form = 0;
         ASSERT_TRUE(WritePitPeriods(kFirm, &entry, 1));
       },
       false, false},
      {"unreadable periods",
       [] {
         std::filesystem::remove(GetFirmFolder(kFirm) + "/Prds_PIT");
         std::filesystem::create_directories(GetFirmFolder(kFirm) + "/Prds_PIT");
       },
       false, true},
  };
  for (const Case& c : cases) {
    c.prepare();
    const std::size_t asked = answers.asked().size();
    RunSummary([&](CDlgPodsum& d) {
      EXPECT_EQ(d.MayBook(), c.book) << c.name;
      EXPECT_EQ(Ctl<QPushButton>(d, CDlgPodsum::kBook)->isEnabled(), c.book) << c.name;
      EXPECT_TRUE(Ctl<QPushButton>(d, CDlgPodsum::kPrint)->isEnabled()) << c.name;
      // Nothing ticked: neither printing nor booking.
      d.List()->clearSelection();
      EXPECT_EQ(d.Total(), CAmount());
      EXPECT_FALSE(Ctl<QPushButton>(d, CDlgPodsum::kPrint)->isEnabled()) << c.name;
      EXPECT_FALSE(Ctl<QPushButton>(d, CDlgPodsum::kBook)->isEnabled()) << c.name;
      d.done(IDCANCEL);
    });
    EXPECT_EQ(answers.asked().size() > asked, c.told) << c.name;
    for (CChildFrame* frame : GetChildFrames()) delete frame;
  }
}

TEST_F(BookingUi, ACarBoughtAsAFixedAssetPresetsTheWizard) {
  CSrodekMDIWnd* reg = OpenRegister();
  ASSERT_NE(reg, nullptr);
  CFrmDocuments* window = OpenMonth();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* name;
    bool finish;
    std::int64_t assets;
  };
  const Case cases[] = {{"cancelled", false, 0}, {"finished", true, 1}};
  for (const Case& c : cases) {
    answers.Push(IDYES);  // 65231
    answers.Push(IDYES);  // the undeducted VAT
    std::size_t asked = answers.asked().size();
    std::string krst;
    CAmount value;
    ScopedModalDriver driver({[&](QDialog& q) {
                                auto& d = dynamic_cast<DocDlg&>(q);
                                d.OnCommand(33018);
                                Ctl<CDayCombo>(d, 1057)->MoveTo(5);
                                kalder::testing::Text(d, 1033, c.finish ? "FV/9/2024" : "FV/8/2024");
                                kalder::testing::Text(d, 1134, "5261040828");
                                kalder::testing::Text(d, 1709, "Salon samochodowy");
                                Ctl<CNumEdit>(d, 6213)->SetAmount(Zloty(10000));
                                Ctl<CheckBox>(d, 1212)->click();
                                Choose(d, 4888, QStringLiteral("50%"));
                                d.OnCommand(IDOK);
                                d.OnCommand(IDCANCEL);
                              },
                              [&](QDialog& q) {
                                auto& w = dynamic_cast<CAddSTWizard&>(q);
                                krst = S(Ctl<QLineEdit>(w.Page1(), 1072)->text());
                                value = Ctl<CNumEdit>(w.Page1(), 1075)->GetAmount();
                                if (!c.finish) {
                                  q.done(IDCANCEL);
                                  return;
                                }
                                Type(w.Page1(), 1073, "Samochód osobowy");
                                w.OnCommand(ID_WIZNEXT);
                                w.OnCommand(ID_WIZFINISH);
                              }});
    window->OnCommand(40980);
    ASSERT_EQ(driver.runs().size(), 2u) << c.name << answers.lastText();
    ASSERT_GE(answers.asked().size(), asked + 2) << c.name;
    bool askedAsset = false, askedVat = false;
    for (std::size_t i = asked; i < answers.asked().size(); ++i) {
      askedAsset |= answers.asked()[i].text == "Czy utworzyć nową pozycję w ewidencji środków trwałych?";
      askedVat |= answers.asked()[i].text == "Czy podwyższyć wartość początkową środka trwałego o nieodliczony VAT?";
    }
    EXPECT_TRUE(askedAsset && askedVat) << c.name;
    EXPECT_EQ(krst, "741") << c.name;
    EXPECT_EQ(value, Zloty(1150)) << c.name;  // the VAT-only entry brings its undeducted half
    EXPECT_EQ(Scalar("SELECT count(*) FROM Srodek"), c.assets) << c.name;
  }
  // The register was asked to show the new asset; it does when activated.
  area_->setActiveSubWindow(reg);
  QApplication::processEvents();
  EXPECT_EQ(reg->Browser()->GetFilled(), 1);
  const AssetRow a = ReadAssets(firmDb(), AssetCondition{}).front();
  EXPECT_EQ(a.krst, "741");
  EXPECT_EQ(a.document, "FV/9/2024");
  EXPECT_EQ(a.accepted, D(2024, 3, 5));
  EXPECT_TRUE(a.oneOff);
}

TEST_F(BookingUi, ChangedSuspensionsInTheFirmSheetRecomputeTheWriteOffs) {
  const std::int32_t id = Add(Asset(1, "Regał", D(2022, 12, 10), Zloty(12000)), 1000);
  EXPECT_EQ(EndOf(id), D(2032, 12, 31));
  CSrodekMDIWnd* reg = OpenRegister();
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->Browser()->suspensions.Periods().empty());
  {
    CFirmaSheet sheet(kFirm);
    sheet.Suspensions().push_back({D(2023, 3, 10), D(2023, 5, 31)});
    ASSERT_TRUE(sheet.Store()) << answers.lastText();
  }
  EXPECT_EQ(EndOf(id), D(2033, 2, 28));
  EXPECT_EQ(reg->Browser()->suspensions.Periods().size(), 1u);
}

}  // namespace
