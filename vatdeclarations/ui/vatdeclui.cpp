/*
 * Hooks five VAT commands into two menus, the firm list and the documents window, and the stored
 * declarations into the register. One table drives both menus: each row pairs a command id with a
 * function that opens the matching form, and both handlers call that function with arguments from
 * their own call record. Stored declarations take a separate path, keyed by form symbol, and are
 * rebuilt from the register row.
 */
#include "vatdeclarations/ui/vatdeclui.h"

#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/kit/edekopen.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "vatdeclarations/ui/monthlydlg.h"
#include "vatdeclarations/ui/ratiosdlg.h"
#include "vatdeclarations/ui/vat7dlg.h"

namespace {

// The five commands as the firm list and the documents window start them:
// the firm list asks VAT-7, VAT-8 and VAT-9M for their month (VAT-12's it
// asks itself), the documents window gives its own month.
struct Command {
  int id;
  // Affects the firm list only: when true, its handler passes year 0 and month 0 in place of the
  // call's own.
  bool asksMonth;
  void (*run)(std::int32_t firmId, int year, int month, const std::string& name);
};

// Both registrations below use the single id in the table, so the two menus must number these
// commands alike; a mismatch stops the build.
static_assert(firmcmd::kVat7 == doccmd::kVat7 && firmcmd::kVat12 == doccmd::kVat12 &&
              firmcmd::kVat8 == doccmd::kVat8 && firmcmd::kVat9M == doccmd::kVat9M &&
              firmcmd::kDeductionProportion == doccmd::kDeductionProportion);

const Command kCommands[] = {
    {firmcmd::kVat7, true,
     [](std::int32_t firm, int year, int month, const std::string&) {
       CreateVat7(firm, year, month);
     }},
    {firmcmd::kVat12, false,
     [](std::int32_t firm, int year, int month, const std::string&) {
       CreateVat12(firm, year, month);
     }},
    {firmcmd::kVat8, true,
     [](std::int32_t firm, int year, int month, const std::string&) {
       CreateVat8(firm, year, month);
     }},
    {firmcmd::kVat9M, true,
     [](std::int32_t firm, int year, int month, const std::string&) {
       CreateVat9M(firm, year, month);
     }},
    {firmcmd::kDeductionProportion, false,
     [](std::int32_t firm, int, int, const std::string& name) {
       OpenDeductionProportion(firm, name);
     }},
};

}  // namespace

void InstallVatDeclarationsUi() {
  for (const Command& c : kCommands) {
    RegisterFirmOperation(c.id, [c](FirmCall& call) {
      // The row's short name stands in when the display name is empty; only the deduction
      // proportion uses the name.
      const std::string name = call.displayName.empty() ? call.row.shortName : call.displayName;
      c.run(call.row.id, c.asksMonth ? 0 : call.year, c.asksMonth ? 0 : call.month, name);
      return true;
    });
    RegisterDocumentsCommand(c.id, [c](const DocumentsCall& call) {
      // The firm pointer may be null here, which gives an empty name.
      c.run(call.firmId, call.year, call.month, call.firm ? call.firm->ShortName() : std::string());
    });
  }
  // The static initialiser runs once, so a repeated call registers the commands again but not the
  // openers.
  static const bool openers = [] {
    RegisterStoredDeclarationOpener(
        "VAT-7", 0, kLastEdition, CorrectionMatch::Any, [](const StoredDeclaration& row) {
          OpenStoredVat7(row.id, row.document, row.filler, row.ref, row.edekFlag != 0);
        });
    const std::pair<const char*, MonthlyKind> monthly[] = {{"VAT-12", MonthlyKind::Vat12},
                                                           {"VAT-8", MonthlyKind::Vat8},
                                                           {"VAT-9M", MonthlyKind::Vat9M}};
    for (const auto& [symbol, kind] : monthly) {
      // A lambda cannot capture a structured binding before C++20, hence the plain copy.
      const MonthlyKind k = kind;
      RegisterStoredDeclarationOpener(
          symbol, 0, kLastEdition, CorrectionMatch::Any, [k](const StoredDeclaration& row) {
            OpenStoredMonthly(k, row.id, row.document, row.filler, row.ref, row.edekFlag != 0);
          });
    }
    return true;
  }();
  (void)openers;
}
