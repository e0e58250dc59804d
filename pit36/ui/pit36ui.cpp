/*
 * Routes PIT-36 and PIT-36S to the edition that handles them. InstallPit36Ui registers one opener
 * for the tax hub, which picks a table row by year and estate flag, and openers for stored
 * returns, picked by symbol and edition number. Both routes end in CreateReturn or
 * OpenEDeclaration of an edition's namespace, with the active window as parent. These openers are
 * reachable only after InstallPit36Ui has run.
 */
#include "pit36/ui/pit36ui.h"

#include <QApplication>

#include "base/msgbox/msgbox.h"
#include "edeclarations/kit/edekopen.h"
#include "ownertax/taxhub.h"
#include "pit36/ui/pit36sheet.h"
#include "pit36/ui/pit36sheet29.h"

namespace {

// The editions of the hub's "PIT-36..." by tax year and by whether the
// owner is an estate (PIT-36S (26) for 2018; later estates take other
// returns).
struct HubEdition {
  int firstYear, lastYear;
  bool estate;
  void (*create)(TaxHub& hub, QWidget* parent);
};
// For one estate flag the year ranges do not overlap, so at most one row fits. An estate of 2019
// fits none and gets the message in OpenPit36.
const HubEdition kHubEditions[] = {
    {0, 2018, false, PIT36_19::CreateReturn},
    {2018, 2018, true, PIT36_19::CreateReturn},
    {2019, 2020, false, PIT36_27::CreateReturn},
    {2021, 2021, false, PIT36_29::CreateReturn},
    {2022, 9999, false, PIT36_30::CreateReturn},
};

void OpenPit36(TaxHub& hub) {
  for (const HubEdition& e : kHubEditions)
    if (hub.owner.estate == e.estate && hub.year >= e.firstYear && hub.year <= e.lastYear) {
      e.create(hub, QApplication::activeWindow());
      return;
    }
  MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void InstallPit36Ui() {
  RegisterHubOpener(hubctl::kPit36, OpenPit36);
  for (const char* symbol : {"PIT-36", "PIT-36S"})
    RegisterStoredDeclarationOpener(symbol, 0, 26, CorrectionMatch::Any, [symbol](const StoredDeclaration& row) {
      // symbol[6] is the S of "PIT-36S" and the terminating zero of "PIT-36", so the read stays
      // inside either literal.
      PIT36_19::OpenEDeclaration(row, symbol[6] == 'S', QApplication::activeWindow());
    });
  RegisterStoredDeclarationOpener("PIT-36", 27, 28, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    PIT36_27::OpenEDeclaration(row, QApplication::activeWindow());
  });
  RegisterStoredDeclarationOpener("PIT-36", 29, 29, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    PIT36_29::OpenEDeclaration(row, QApplication::activeWindow());
  });
  RegisterStoredDeclarationOpener("PIT-36", 30, kLastEdition, CorrectionMatch::Any,
                                  [](const StoredDeclaration& row) {
                                    PIT36_30::OpenEDeclaration(row, QApplication::activeWindow());
                                  });
}
