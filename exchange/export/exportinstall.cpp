#include "exchange/export/exportinstall.h"

#include "base/app/appcontext.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/firmexport.h"
#include "exchange/export/generalfiles.h"
#include "exchange/export/ownerexport.h"
#include "exchange/kdx/exportdriver.h"

namespace kdx {

namespace {

// A general step over the main database and the archive's root.
void General(GeneralExport step, void (*write)(platform::dao::CdbDatabase&, const std::string&)) {
  RegisterGeneralExport(step, [write](ExportContext& ctx) { write(*ctx.mainDb, ctx.folder); });
}

}  // namespace

void InstallTransferExport() {
  SetFirmExport(ExportFirm);
  SetOwnerExport(ExportOwner);
  SetAccountSetExport([](ExportContext& ctx, std::int32_t set) {
    ExportAccountSets(*ctx.mainDb, ctx.folder, set);
  });
  RegisterGeneralExport(GeneralExport::AccountSets,
                        [](ExportContext& ctx) { ExportAccountSets(*ctx.mainDb, ctx.folder, 0); });
  General(GeneralExport::Contractors, ExportContractors);
  General(GeneralExport::MileageRates, ExportMileageRates);
  General(GeneralExport::BankDictionary, ExportBankDictionary);
  General(GeneralExport::TaxOffices, ExportTaxOffices);
  General(GeneralExport::DescriptionTexts, ExportVehicleExpenseKinds);
  RegisterGeneralExport(GeneralExport::DaysOff,
                        [](ExportContext& ctx) { ExportDaysOff(ctx.folder, 0); });
  General(GeneralExport::AuthIncomes, ExportAuthIncomes);
  General(GeneralExport::Currencies, ExportCurrencies);
  General(GeneralExport::NbpRates, ExportNbpRates);
  General(GeneralExport::EcbRates, ExportEcbRates);
  RegisterGeneralExport(GeneralExport::InterestRates, [](ExportContext& ctx) {
    ExportInterestRates(GetDatabaseFolder(), ctx.folder);
  });

  RegisterFirmFile(FirmFile::Contractors,
                   [](FirmRun& run) { ExportContractors(*run.db, run.folder); });
  RegisterFirmFile(FirmFile::Suspensions,
                   [](FirmRun& run) { ExportSuspensions(*run.db, run.folder); });
  RegisterOwnerFile(OwnerFile::Bills,
                    [](OwnerRun& run) { ExportVehicleBills(*run.db, run.folder); });
  RegisterOwnerFile(OwnerFile::MainRows, [](OwnerRun& run) {
    ExportOwnerVehicles(*run.ctx.mainDb, run.id, run.folder);
    ExportOwnerHolidays(*run.ctx.mainDb, run.id, run.folder);
  });
}

}  // namespace kdx
