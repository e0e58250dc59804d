/*
 * Fills the export driver's tables with callbacks for the general data, the account sets, the
 * firms and the owners. Nothing is exported while they are registered; each callback later takes
 * its databases, folders and IDs from the context or run it is given. The general steps write into
 * ctx.folder, the firm and owner steps into run.folder. The steps of one firm share a FirmRun,
 * through which the documents step hands the set of left-out documents to the registers step.
 */
#include "exchange/export/exportinstall.h"

#include "base/app/appcontext.h"
#include "base/app/appfiles.h"
#include "exchange/export/assetfiles.h"
#include "exchange/export/declarationfiles.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/documentfiles.h"
#include "exchange/export/firmexport.h"
#include "exchange/export/firmfiles.h"
#include "exchange/export/generalfiles.h"
#include "exchange/export/invoicefiles.h"
#include "exchange/export/ownerexport.h"
#include "exchange/export/ownerfiles.h"
#include "exchange/export/ownerparamfiles.h"
#include "exchange/export/stafffiles.h"
#include "exchange/export/userfiles.h"
#include "exchange/export/voucherfiles.h"
#include "exchange/kdx/exportdriver.h"
#include "platform/win/folders.h"

namespace kdx {

namespace {

// A general step over the main database and the archive's root.
void General(GeneralExport step, void (*write)(platform::dao::CdbDatabase&, const std::string&)) {
  // The wrapper copies the function pointer and dereferences ctx.mainDb only when the step runs,
  // so installing needs no open database. It suits writers that take just a database and a folder;
  // steps with other arguments register a lambda of their own.
  RegisterGeneralExport(step, [write](ExportContext& ctx) { write(*ctx.mainDb, ctx.folder); });
}

}  // namespace

// The callbacks hold no reference to anything local here, so they stay usable after the return.
// Folders such as GetDatabaseFolder() are likewise asked for when a step runs, not at
// installation.
void InstallTransferExport() {
  SetFirmExport(ExportFirm);
  SetOwnerExport(ExportOwner);
  General(GeneralExport::IncomeSources, ExportIncomeSources);
  // Both share steps use one exporter, told apart by table and ID column: WslXFrm with FRM_ID
  // here, WslXZrd with ZRD_ID in the next step.
  RegisterGeneralExport(GeneralExport::OwnerFirmShares, [](ExportContext& ctx) {
    ExportOwnerShares(*ctx.mainDb, ctx.folder, "WslXFrm", "FRM_ID");
  });
  RegisterGeneralExport(GeneralExport::OwnerSourceShares, [](ExportContext& ctx) {
    ExportOwnerShares(*ctx.mainDb, ctx.folder, "WslXZrd", "ZRD_ID");
  });
  // The set's number comes from the caller here, while the general AccountSets step below passes a
  // fixed 0 to the same exporter.
  SetAccountSetExport([](ExportContext& ctx, std::int32_t set) {
    ExportAccountSets(*ctx.mainDb, ctx.folder, set);
  });
  RegisterGeneralExport(GeneralExport::AccountSets,
                        [](ExportContext& ctx) { ExportAccountSets(*ctx.mainDb, ctx.folder, 0); });
  General(GeneralExport::Contractors, ExportContractors);
  RegisterGeneralExport(GeneralExport::Users, [](ExportContext& ctx) {
    ExportUsers(*ctx.mainDb, GetDatabaseFolder(), ctx.folder);
  });
  General(GeneralExport::Groups, ExportGroups);
  General(GeneralExport::UserGroups, ExportGroupMembers);
  RegisterGeneralExport(GeneralExport::UserRights, [](ExportContext& ctx) {
    ExportRights(*ctx.mainDb, ctx.folder, "usr", "UsrXRit", "USR_ID", ctx.firmIds, ctx.ownerIds);
  });
  RegisterGeneralExport(GeneralExport::GroupRights, [](ExportContext& ctx) {
    ExportRights(*ctx.mainDb, ctx.folder, "grp", "GrpXRit", "GRP_ID", ctx.firmIds, ctx.ownerIds);
  });
  General(GeneralExport::MileageRates, ExportMileageRates);
  General(GeneralExport::BankDictionary, ExportBankDictionary);
  General(GeneralExport::TaxOffices, ExportTaxOffices);
  General(GeneralExport::DescriptionTexts, ExportVehicleExpenseKinds);
  RegisterGeneralExport(GeneralExport::Palettes, [](ExportContext& ctx) {
    ExportPalettes(GetDatabaseFolder(), ctx.folder);
  });
  // The 0 stands in the place of a firm's ID: ExportFirm calls the same function with the firm's
  // folder and ID.
  RegisterGeneralExport(GeneralExport::DaysOff,
                        [](ExportContext& ctx) { ExportDaysOff(ctx.folder, 0); });
  General(GeneralExport::AuthIncomes, ExportAuthIncomes);
  General(GeneralExport::PayrollParms, ExportPayrollParms);
  General(GeneralExport::Currencies, ExportCurrencies);
  General(GeneralExport::NbpRates, ExportNbpRates);
  General(GeneralExport::EcbRates, ExportEcbRates);
  RegisterGeneralExport(GeneralExport::InterestRates, [](ExportContext& ctx) {
    ExportInterestRates(GetDatabaseFolder(), ctx.folder);
  });

  RegisterGeneralExport(GeneralExport::Templates, [](ExportContext& ctx) {
    ExportTemplates(GetTemplateFolder(), ctx.folder);
  });

  // The same call as in the general Contractors step, but on the firm's database and folder, so
  // the two outputs do not meet.
  RegisterFirmFile(FirmFile::Contractors,
                   [](FirmRun& run) { ExportContractors(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::Suspensions,
                   [](FirmRun& run) { ExportSuspensions(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::Mileage, [](FirmRun& run) { ExportMileage(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::FixedAssets,
                   [](FirmRun& run) { ExportFixedAssets(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::Equipment,
                   [](FirmRun& run) { ExportEquipment(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::BankAndGoods, [](FirmRun& run) {
    ExportBankAccounts(*run.db, run.folder);
    ExportGoods(*run.db, run.folder);
  });
  // The sessions come from the firm's own database, the tokens and certificates from the main one
  // by the digits of the firm's NIP. ExportFirm sets nipDigits before it runs these steps.
  RegisterFirmFile(FirmFile::Ksef, [](FirmRun& run) {
    ExportKsefSessions(*run.db, run.folder);
    ExportFirmTokens(*run.ctx.mainDb, run.nipDigits, run.folder);
    ExportFirmCertificates(*run.ctx.mainDb, run.nipDigits, run.folder);
  });
  RegisterFirmFile(FirmFile::Invoices, [](FirmRun& run) {
    ExportInvoices(*run.db, run.folder, *run.ctx.progress);
    ExportTable(*run.db, run.folder, InvoicePaymentsLayout());
    ExportTable(*run.db, run.folder, PreviousAdvancesLayout());
    // This step and the one after the notes are the last two of the 13 that kProgress gives the
    // invoices; ExportInvoices accounts for the other 11. Moving a table or a step means keeping
    // that sum.
    run.ctx.progress->Step();
    ExportTable(*run.db, run.folder, InvoiceNotesLayout());
    run.ctx.progress->Step();
  });
  RegisterFirmFile(FirmFile::Vouchers, [](FirmRun& run) {
    // The vouchers start from the same date, 2010-01-01, as the sales register and the entries of
    // older documents, so changing the constant shifts all three.
    ExportVouchers(*run.db, run.folder, kFirstRegisterDate);
    ExportVoucherItemList(*run.db, run.folder);
  });
  RegisterFirmFile(FirmFile::Proportions, [](FirmRun& run) {
    for (const ExportTableLayout* layout :
         {&DeductionProportionLayout(), &StocktakingLayout(), &Vat7Layout()})
      ExportTable(*run.db, run.folder, *layout);
  });
  RegisterFirmFile(FirmFile::Documents, [](FirmRun& run) {
    // pr.tsv: the entries older documents carry, then those of InputVAT.
    LazyTsvFile pr(platform::win::JoinPath(run.folder, "pr.tsv"));
    // Must come before ExportInputVat, because it fills documentsLeftOut. A document dated
    // 2009-09-30, one day before kFirstDocumentDate, goes into the set, and the next call then
    // leaves out its InputVAT rows.
    ExportDocuments(*run.db, run.folder, kFirstRegisterDate, pr, *run.ctx.progress,
                    run.documentsLeftOut);
    ExportInputVat(*run.db, pr, run.documentsLeftOut);
    // Closed only after both passes, since they write to the one file.
    pr.Close();
  });
  RegisterFirmFile(FirmFile::Registers, [](FirmRun& run) {
    // All three passes read the set filled by the Documents step of the same run. Run earlier,
    // they would find it empty and write rows whose document is not in the archive.
    ExportDocumentPayments(*run.db, run.folder, run.documentsLeftOut);
    ExportSalesRegister(*run.db, run.folder, kFirstRegisterDate, run.documentsLeftOut);
    ExportTaxBookRegister(*run.db, run.folder, run.documentsLeftOut);
  });
  RegisterFirmFile(FirmFile::Staff, [](FirmRun& run) {
    ExportEmployeesAndPayroll(*run.db, run.folder, *run.ctx.progress);
  });
  RegisterFirmFile(FirmFile::Declarations, [](FirmRun& run) {
    // The flag tells a firm's declarations from an owner's: the owner step below passes false, and
    // run.id is then the owner's ID.
    ExportDeclarations(*run.db, run.folder, run.id, true);
  });
  RegisterFirmFile(FirmFile::MonthlySettings, [](FirmRun& run) {
    for (const ExportTableLayout* layout :
         {&MonthlySettingsLayout(), &PaymentsOnAccountLayout(), &OssLayout()})
      ExportTable(*run.db, run.folder, *layout);
  });
  RegisterOwnerFile(OwnerFile::Declarations, [](OwnerRun& run) {
    ExportDeclarations(*run.db, run.folder, run.id, false);
  });
  RegisterOwnerFile(OwnerFile::Health, [](OwnerRun& run) {
    ExportTable(*run.db, run.folder, LumpSumHealthLayout());
    ExportTable(*run.db, run.folder, ScaleHealthLayout());
    ExportSpouses(*run.db, run.folder);
  });
  // Needs both databases, the main one and the owner's own, with the owner's ID.
  RegisterOwnerFile(OwnerFile::Cooperating, [](OwnerRun& run) {
    ExportCooperatingPersons(*run.ctx.mainDb, *run.db, run.id, run.folder);
  });
  RegisterOwnerFile(OwnerFile::Parameters, [](OwnerRun& run) {
    ExportOwnerParameterFiles(run.settingsFolder, run.folder);
  });
  RegisterOwnerFile(OwnerFile::Bills,
                    [](OwnerRun& run) { ExportVehicleBills(*run.db, run.folder); });
  // Vehicles and holidays are taken from the main database by the owner's ID, not from run.db.
  RegisterOwnerFile(OwnerFile::MainRows, [](OwnerRun& run) {
    ExportOwnerVehicles(*run.ctx.mainDb, run.id, run.folder);
    ExportOwnerHolidays(*run.ctx.mainDb, run.id, run.folder);
  });
}

}  // namespace kdx
