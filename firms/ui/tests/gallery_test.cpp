// Pictures of the firm, owner and contractor windows, sheets and dialogs for
// looking at without a display (gallery/ in the build folder).
#include <QApplication>
#include <QMdiSubWindow>

#include "base/dates/month.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/testing/render.h"
#include "firms/contractorstore.h"
#include "firms/dictstore.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/sourcestore.h"
#include "firms/ui/calendardlg.h"
#include "firms/ui/firmsheet.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/plankdlg.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/tests/firmsuitest.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/wslsheet.h"
#include "firms/ui/zrdbro.h"
#include "shell/ui/mainframe/mainframe.h"

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;

namespace {

// KALDER_BINARY_DIR must expand to a string literal, since it is joined to the text after it at
// compile time. The name "firm-sheet-1" gives gallery/firms-firm-sheet-1.png under that folder.
QString ShotPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/firms-") + name + QStringLiteral(".png");
}

// Populate fills the empty database and leaves the ids that the dialogs are opened with. The Shoot
// helpers then show one window each and write its picture, so a passing run means the pictures
// were written, not that they look right.
class FirmsGalleryTest : public FirmsUiTest {
 protected:
  // Runs the dialog; while it shows, each page (or the dialog alone) is
  // pictured under its name.
  void ShootSheet(Base0Sheet& sheet, const QString& name) {
    // The handler has to be queued before DoModal, which does not return until the sheet is
    // closed. It may capture by reference because it runs inside that call.
    ScopedModalDriver driver({[&](QDialog&) {
      for (int i = 0; i < sheet.GetPageCount(); ++i) {
        sheet.SetActivePage(i);
        // Lets the page switch finish its pending layout and paint events before the picture is
        // taken.
        QApplication::processEvents();
        // Pages count from 0 but pictures from 1, so page 0 of "owner-sheet" is written as
        // "owner-sheet-1".
        EXPECT_TRUE(RenderToPng(&sheet, ShotPath(QStringLiteral("%1-%2").arg(name).arg(i + 1))));
      }
      // Closing the sheet from inside the handler is what lets DoModal return.
      sheet.done(IDCANCEL);
    }});
    sheet.DoModal();
  }
  void ShootDialog(Base0Dlg& dlg, const QString& name) {
    // Stays false if the handler never runs, so the check after DoModal also fails for a dialog
    // that never showed.
    bool written = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      QApplication::processEvents();
      written = RenderToPng(&d, ShotPath(name));
      d.done(IDCANCEL);
    }});
    dlg.DoModal();
    EXPECT_TRUE(written) << name.toStdString();
  }
  // The window made active in the main window, whose bar shows its menu.
  void ShootWindow(CMainFrame& frame, QMdiSubWindow* window, const QString& name) {
    // Guards against a window that could not be opened. ASSERT leaves this helper only, so the
    // remaining windows are still pictured.
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(RenderToPng(&frame, ShotPath(name)));
  }

  // The order matters: contractors and VAT periods need the firm's id, shares need the firm, the
  // owner and the income source, and accounts need their set. The method returns void because the
  // ASSERT macros require it.
  void Populate() {
    FirmRecord firm;
    firm.SetShortName("Piekarnia Żytnia s.c.");
    firm.fullName = "Piekarnia Żytnia Anna i Jan Kowalscy spółka cywilna";
    firm.SetAlias("ZYTNIA");
    firm.SetNip("526-104-08-28");
    firm.SetRegon("012345675");
    firm.SetTown("Łódź");
    firm.SetStreet("Piotrkowska");
    firm.SetHouseNumber("120");
    firm.postalCode = "90-006";
    firm.SetTaxOffice("Urząd Skarbowy Łódź-Śródmieście");
    ASSERT_TRUE(CreateFirm(firm));
    firmId = firm.id;
    // The temporary vector lives until the end of the whole call, so the pointer from data() is
    // valid while the one entry, starting January 2023, is written.
    WriteVatPeriods(firmId, std::vector<VatPeriodEntry>{{MonthIndex().Set(2023, 1), 1, 1}}.data(),
                    1);
    SaveFirmSuspensions(firmId, {{MakePackedDate(2024, 7, 1), MakePackedDate(2024, 9, 30)}});
    // The numbers come in different forms: with a country prefix, with dashes, and a foreign one.
    // The dashed 725-18-01-126 is the one the lookup dialog later searches for as plain digits.
    const char* const names[][4] = {
        {"Hurtownia Spożywcza Maj sp. z o.o.", "PL5261040828", "ul. Długa 5", "90-001 Łódź"},
        {"Młyn Zbożowy Kłos", "725-18-01-126", "Strykowska 12", "95-010 Stryków"},
        {"Bäckerei Müller GmbH", "DE129273398", "Hauptstraße 1", "10115 Berlin"}};
    for (const auto& n : names) {
      ContractorRecord kt;
      kt.name = n[0];
      kt.nip = n[1];
      kt.address1 = n[2];
      kt.address2 = n[3];
      kt.phone = "42 630 11 22";
      SaveContractor(firmId, kt);
    }
    // The third owner has no NIP, so the owners list also has a row with that value empty.
    for (const auto& [surname, first, nip] :
         {std::tuple{"Kowalska", "Anna", "5261040828"}, std::tuple{"Kowalski", "Jan", "7251801126"},
          std::tuple{"Żak", "Łucja", ""}}) {
      OwnerRecord owner;
      owner.SetSurname(surname);
      owner.SetFirstName(first);
      owner.SetNip(nip);
      owner.SetTown("Łódź");
      ASSERT_TRUE(CreateOwner(owner));
      // Zero means no owner has been kept yet, so ownerId ends up as the first one, Anna Kowalska,
      // who later receives the shares.
      if (ownerId == 0) ownerId = owner.id;
    }
    ZrdRecord source;
    source.name = "Najem lokalu";
    source.kind = "wynajem mieszkania";
    source.business = false;
    ZrdStatYear figures;
    // The same raw amount goes into all twelve months, indexed 0 to 11.
    for (int m = 0; m < 12; ++m) figures.values[kZrdIncome6][m] = CAmount::FromRaw(2'500'0000);
    SaveIncomeSource(source, 2025, figures, {});
    OwnerRecord owner;
    // The records made in the loop are gone by now, so the owner is read back in full before being
    // saved again with the shares.
    ASSERT_TRUE(owner.Load(ownerId));
    std::vector<OwnerShareRow> shares(2);
    // sourceId holds a firm's id or an income source's id, depending on isFirm. The first row
    // keeps the default and points at the firm; the second clears the flag and points at the
    // source, from May 2024.
    shares[0].sourceId = firmId;
    shares[0].share = {1, 50, 100};
    shares[1].isFirm = false;
    shares[1].sourceId = source.id;
    shares[1].fromYear = 2024;
    shares[1].fromMonth = 5;
    ASSERT_TRUE(SaveOwnerWithShares(owner, &shares));
    // The set starts with id 0, and its id is read back after saving because each account below
    // must carry it.
    AccountSet set{0, "Handel i usługi"};
    SaveAccountSet(set);
    setId = set.id;
    for (const auto& [number, name, kind] :
         {std::tuple{"201-1", "Odbiorcy krajowi", acctkind::kSale},
          std::tuple{"202-1", "Dostawcy towarów", acctkind::kPurchase},
          std::tuple{"402", "Usługi obce", acctkind::kSideCost}}) {
      AcctEntry a;
      a.setId = setId;
      a.number = number;
      a.name = name;
      a.kind = kind;
      SaveAccount(a, {});
    }
  }

  std::int32_t firmId = 0;
  std::int32_t ownerId = 0;
  std::int32_t setId = 0;
};

// Each dialog has its own block, so it is destroyed before the next one is built.
TEST_F(FirmsGalleryTest, SheetsWindowsEditorsAndDialogs) {
  Populate();
  {
    CFirmaSheet sheet(firmId);
    ShootSheet(sheet, QStringLiteral("firm-sheet"));
  }
  {
    CWslSheet sheet(ownerId, true);
    ShootSheet(sheet, QStringLiteral("owner-sheet"));
  }
  {
    // Opened with id 0 instead of the source saved by Populate, so the name is filled in by hand
    // before the sheet shows.
    CZrdSheet sheet(0, 2025);
    sheet.Source().name = "Najem garażu";
    ShootSheet(sheet, QStringLiteral("source-sheet"));
  }
  {
    ContractorRecord kt;
    kt.name = "Hurtownia Spożywcza Maj sp. z o.o.";
    kt.nip = "526-104-08-28";
    CKtSheet sheet(firmId, kt);
    ShootSheet(sheet, QStringLiteral("contractor-sheet"));
  }
  {
    TaxOfficeDlg dlg;
    FindTaxOfficeByCode(dlg.office, "1009");
    ShootDialog(dlg, QStringLiteral("tax-office-editor"));
  }
  {
    CKtBroDlg dlg(firmId);
    dlg.SetSearch("7251801126", {}, {});
    ShootDialog(dlg, QStringLiteral("contractor-lookup-901"));
  }
  {
    CUrzBroDlg dlg("Urząd Skarbowy Łódź");
    ShootDialog(dlg, QStringLiteral("tax-office-lookup"));
  }
  {
    CPlanKDlg dlg(1, setId);
    ShootDialog(dlg, QStringLiteral("account-sets-215"));
  }
  {
    AccountDlg dlg;
    dlg.account = {setId, "201-1", "Odbiorcy krajowi", "", acctkind::kSale, 0};
    ShootDialog(dlg, QStringLiteral("account-editor"));
  }
  {
    CCalendarDlg dlg;
    dlg.SetDays(DefaultCalendar(2025));
    ShootDialog(dlg, QStringLiteral("days-off-133"));
  }
  // Scheme 2 adds "-dark" to the names, so the second pass does not overwrite the pictures of the
  // first.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString dark = scheme == 2 ? QStringLiteral("-dark") : QString();
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.SyncMonthCombos(false);
    frame.resize(1000, 440);
    frame.show();
    // The window is opened while the arguments are evaluated, so it already exists when the helper
    // processes events and pictures the whole frame.
    ShootWindow(frame, OpenContractorsWindow(firmId, "Piekarnia Żytnia s.c."),
                QStringLiteral("contractors-window") + dark);
    // Firm id 0 with an empty name opens the shared list instead of one firm's contractors.
    ShootWindow(frame, OpenContractorsWindow(0, {}),
                QStringLiteral("shared-contractors-window") + dark);
    ShootWindow(frame, OpenTaxOfficesWindow(), QStringLiteral("tax-offices-window") + dark);
    ShootWindow(frame, OpenOwnersWindow(), QStringLiteral("owners-window") + dark);
    // Must come before the income sources window opens, while the owners window is the latest one
    // and the bar shows its menu.
    EXPECT_TRUE(kalder::testing::RenderWindowWithMenus(frame, QStringLiteral("&Właściciele"), {})
                    .save(ShotPath(QStringLiteral("owners-window-menu") + dark)));
    ShootWindow(frame, OpenIncomeSourcesWindow(), QStringLiteral("income-sources-window") + dark);
  }
  // The scheme is set outside the frame and outlives it, so it is put back for the tests that
  // follow.
  SetColorScheme(0);
}

}  // namespace
