// The program installs every subsystem that is linked into it: a UI library
// that joins venmark but is not installed leaves its commands disabled.
#include <gtest/gtest.h>

#include "baseui/ui/testing/uiapp.h"
#include "database/folder/archiveservice.h"
#include "database/folder/upgradechain.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/kit/edekopen.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "invoicing/window/exportcommand.h"
#include "invoicing/window/jpkfacommand.h"
#include "ownertax/taxhub.h"
#include "payroll/ui/employees/employeecommands.h"
#include "shell/app/exportservice.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "upgrade/steps/amortend.h"
#include "venmark/subsystems.h"

namespace {

TEST(ProgramSubsystems, EveryLinkedSubsystemRegistersItsMainMenuCommands) {
  kalder::testing::EnsureApplication();
  InstallSubsystems();
  struct Case {
    const char* subsystem;
    int command;
  };
  const Case cases[] = {
      {"bank: banks window", cmd::kBanks},
      {"e-declarations: receipts", cmd::kPrintPendingUpo},
      {"firms: owners window", cmd::kOwners},
      {"firms: days off", cmd::kDaysOff},
      {"firm list", cmd::kFirms},
      {"VAT declarations: the report of many firms", firmcmd::kVatDeclarationsReport},
      {"invoicing: print settings", cmd::kInvoicePrinting},
      {"payroll: the payroll parameters", cmd::kPayrollParameters},
      {"owner's income tax: the tax calculator", cmd::kTaxCalculator},
      {"vehicles: mileage rates", cmd::kMileageRates},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(CMainFrame::IsCommandRegistered(c.command)) << c.subsystem;
  // The per-firm operations of the firm list's subsystems.
  const Case operations[] = {
      {"bank: the firm's transfer", firmcmd::kTransferOrdinary},
      {"bank: the firm's accounts", firmcmd::kBankAccounts},
      {"portal upload", firmcmd::kPortalUpload},
      {"firms: the firm sheet", firmop::kFirmSheet},
      {"firms: contractors", firmcmd::kContractors},
      {"firms: days off", firmop::kDaysOffDialog},
      {"documents: the documents window", firmcmd::kDocuments},
      {"documents: internal vouchers", firmcmd::kInternalVouchers},
      {"documents: month closing", firmcmd::kMonthClosing},
      {"VAT registers: the OSS register", firmcmd::kOssRegister},
      {"tax book: the printout", firmcmd::kBookAll},
      {"tax book: stocktakings", firmcmd::kStockTakings},
      {"VAT declarations: VAT-7", firmcmd::kVat7},
      {"VAT declarations: the deduction proportion", firmcmd::kDeductionProportion},
      {"VAT declarations: VAT-UE", firmcmd::kVatUe},
      {"VAT declarations: VIU-DO", firmcmd::kViuDo},
      {"invoicing: the invoices window", firmcmd::kInvoices},
      {"invoicing: the payment wizard of the document register", firmcmd::kPaymentIn},
      {"JPK: the JPK_V7 sheet", firmcmd::kJpkV7},
      {"JPK: JPK_VAT", firmcmd::kJpkVat},
      {"JPK: JPK_PKPIR", firmcmd::kJpkPkpir},
      {"JPK: JPK_EWP", firmcmd::kJpkEwp},
      {"fixed assets: the register", firmcmd::kFixedAssets},
      {"payroll: the employees window", firmcmd::kEmployees},
      {"vehicles: the mileage record", firmcmd::kMileageRecord},
      {"vehicles: the settlement", firmcmd::kVehicleSettlement},
      {"equipment: the register", firmcmd::kEquipment},
      {"payroll: the payroll list window", firmcmd::kPayroll},
      {"payroll: the list of contracts", firmcmd::kContractList},
      {"payroll: the NFZ report", firmcmd::kNfzReport},
      {"zus: the DRA printout", firmcmd::kDraPrint},
      {"zus: the KEDU settlement file", firmcmd::kDraExport},
      {"zus: the payer registration file", firmcmd::kZpaZfaExport},
      {"employer declarations: the monthly PIT-4", firmcmd::kPit4},
      {"employer declarations: the advances paid for employees", firmcmd::kPit4Advances},
      {"employer declarations: the yearly PIT-4R", firmcmd::kPit4R},
      {"employer declarations: the yearly PIT-8AR", firmcmd::kPit8AR},
      {"exchange: the firm's export", firmcmd::kExportFirm},
      {"exchange: the firm's import", firmop::kImportFirm},
  };
  for (const Case& c : operations) EXPECT_TRUE(IsFirmOperationRegistered(c.command)) << c.subsystem;
  // The owner's income tax behind the owners window.
  EXPECT_TRUE(HasOwnerCommandHandler(kCmdOwnerIncomeTax));
  // The ZUS windows behind the owners window.
  EXPECT_TRUE(HasOwnerCommandHandler(kCmdCooperating));
  EXPECT_TRUE(HasOwnerCommandHandler(kCmdZusFreePeriods));
  // The export of all databases behind the main window's 34009 and /A.
  EXPECT_TRUE(HasExportAll());
  // The document import behind the documents window's "Import..." and
  // "Import z Sarnet...".
  EXPECT_TRUE(IsDocumentsCommandRegistered(doccmd::kImport));
  EXPECT_TRUE(IsDocumentsCommandRegistered(doccmd::kPartnerImport));
  // The owner's archive behind the owners window.
  EXPECT_TRUE(HasOwnerCommandHandler(kCmdExportOwnerDb));
  EXPECT_TRUE(HasOwnerCommandHandler(kCmdImportOverOwner));
  EXPECT_TRUE(GetInsuranceTitleChooser());
  // The JPK subsystem behind the declaration register's seams.
  EXPECT_TRUE(HasJpkGateways());
  EXPECT_TRUE(HasJpkViewers());
  // The transfer import behind the install wizard's archive modes.
  EXPECT_TRUE(HasArchiveImport());
  // The JPK writers behind the invoices window's "&JPK_FA...".
  EXPECT_TRUE(HasInvoicesJpkFaCommand());
  // The export wizard behind the documents and invoices windows' "E&xport...".
  EXPECT_TRUE(IsDocumentsCommandRegistered(doccmd::kExport));
  EXPECT_TRUE(HasInvoicesExportCommand());
  // The contracts and breaks behind the employee window.
  EXPECT_TRUE(HasEmployeeCommandHandler(eecmd::kContracts));
  EXPECT_TRUE(HasEmployeeCommandHandler(eecmd::kBreaks));
  EXPECT_TRUE(HasEmployeeCommandHandler(eecmd::kWorkCertificate));
  // The annual returns behind the tax hub's "PIT-&28...".
  EXPECT_TRUE(HasHubOpener(hubctl::kPit28));
  // PIT-36 of 2021 and from 2022 behind the tax hub's "PIT-36...".
  EXPECT_TRUE(HasHubOpener(hubctl::kPit36));
  // The estate returns behind the hub's "PIT-36S..." and "PIT-36LS...".
  EXPECT_TRUE(HasHubOpener(hubctl::kPit36) && HasHubOpener(hubctl::kPit36L));
  // The flat-rate return behind the hub's "PIT-36L...".
  EXPECT_TRUE(HasHubOpener(hubctl::kPit36L));
  // Stored flat-rate returns up to 2018 open in their edition.
  EXPECT_TRUE(HasStoredDeclarationOpener("PIT-36L", 9) && HasStoredDeclarationOpener("PIT-36LS", 15));
  // The employer's declarations behind the employee window's PIT-11.
  EXPECT_TRUE(GetEmployeeFormOpener(EmployeeForm::kPit11));
  EXPECT_TRUE(GetEmployeeFormOpener(EmployeeForm::kIft1Form14) && GetEmployeeFormOpener(EmployeeForm::kIft1Form17));
  EXPECT_TRUE(GetEmployeeFormOpener(EmployeeForm::kPit40));
  // Folders from generation 11 up are carried to the current one, the
  // restructuring's leftovers removed after it.
  EXPECT_EQ(FindMissingUpgradeStep(11), 0);
  EXPECT_TRUE(GetWorkAfterStep(34));
  EXPECT_TRUE(GetWorkAfterStep(38));
  // The fixed assets give the upgrade of 16 their schedule.
  EXPECT_TRUE(GetAmortisationEnd());
  // The legacy record manager the older steps need is built in.
  EXPECT_TRUE(LoadRecordManager());
  UnloadRecordManager();
}

}  // namespace
