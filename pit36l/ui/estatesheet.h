#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "ownertax/taxhub.h"
#include "pit36l/estate/estatereturn.h"

class EstateMainPage;
class ORD_ZU_Pg;
class PITB17Page;
class PITOPage;
class PITWZPage;
class PITZGPage;
struct StoredDeclaration;
class TaxHub;

namespace estate {

// The sheet of the estate returns over one return: the own page, PIT/B,
// PIT/ZG, PIT/O, PIT/WZ (every return from 2021, in 2020 the earlier page)
// and ORD-ZU while the purpose is a correction. Every change of a page
// restarts the return's chain and the pages show it again.
class EstateSheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  EstateSheet(EstateReturn& r, bool edekMenu, QWidget* parent = nullptr);
  ~EstateSheet() override;

  EstateReturn& Return() { return r_; }
  EstateMainPage* MainPage() const { return main_.get(); }
  // The page list of a filled or read return.
  void BuildPageList();
  void UpdateOrdZuPage();
  void RefreshPages();

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* e) override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.IsNewlyFilled; }
  std::string ReturnSymbol() const override { return r_.Symbol(); }
  int ReturnYear() const override { return r_.TaxYear; }

 private:
  void TakeJustification();
  void GoTo(const EstateFocus& focus);
  void Transfer();

  EstateReturn& r_;
  std::unique_ptr<EstateMainPage> main_;
  std::unique_ptr<PITB17Page> pitB_;
  std::unique_ptr<PITZGPage> pitZG_;
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITWZPage> wz_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

// The tax hub's "PIT-36S..." (kind 0) or "PIT-36LS..." (kind 1) of an estate
// from 2019: a new return filled from the deceased's records.
void CreateReturn(int kind, TaxHub& hub, QWidget* parent);
// The hub's "PIT-36..." (kind 0) or "PIT-36L..." (kind 1): an estate's year
// from 2019 the estate's return, in the year of death as the user chooses
// (the deceased's own by the opener installed before); any other owner's by
// that opener.
void OpenHubReturn(int kind, TaxHub& hub, const HubOpener& before, QWidget* parent);
// The register's opening of a stored estate return of the family.
void OpenEDeclaration(Family family, int kind, const StoredDeclaration& row, QWidget* parent);

}  // namespace estate

// Installs the estate returns: the hub's openers for an estate from 2019
// (around the openers installed before, which keep the other owners) and the
// register's openers of "PIT-36S" and "PIT-36LS".
void InstallEstateReturnsUi();
