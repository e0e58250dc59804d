#include "pit36/ui/pit36ui.h"

#include <QApplication>

#include "base/msgbox/msgbox.h"
#include "edeclarations/kit/edekopen.h"
#include "ownertax/taxhub.h"
#include "pit36/ui/pit36sheet29.h"

namespace {

// The editions of the hub's "PIT-36..." by tax year; the estate's years
// take other returns.
struct YearRange {
  int first, last;
  void (*create)(TaxHub& hub, QWidget* parent);
};
constexpr YearRange kPit36Editions[] = {
    {2021, 2021, &PIT36_29::CreateReturn},
};

void OpenPit36(TaxHub& hub) {
  if (!hub.owner.estate)
    for (const YearRange& e : kPit36Editions)
      if (hub.year >= e.first && hub.year <= e.last) {
        e.create(hub, QApplication::activeWindow());
        return;
      }
  MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void InstallPit36Ui() {
  RegisterHubOpener(hubctl::kPit36, &OpenPit36);
  RegisterStoredDeclarationOpener("PIT-36", 29, 29, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    PIT36_29::OpenEDeclaration(row, QApplication::activeWindow());
  });
}
