#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit28/edition25/pit28return.h"

class ORD_ZU_Pg;
class PIT28BPage;
class PIT28MainPage;
class PIT2KPage;
class PITDPage;
class PITOPage;
class PITWZPage;
struct StoredDeclaration;
class TaxHub;

namespace PIT28_25 {

// The sheet of PIT-28 edition 25: the main page and the attachment pages
// over one return. Pages are added as the return needs them; every change
// of a page restarts the return's chain and the pages show it again.
class PIT28Sheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent = nullptr);
  ~PIT28Sheet() override;

  PIT28Return& Return() { return r_; }
  PIT28MainPage* MainPage() const { return main_.get(); }
  // The page list of a filled or read return.
  void AddPages();
  void ShowPitDPages(bool show);
  void ShowPit2KPage(bool show);
  void ShowOrdZuPage();
  // The pages show the return again.
  void RefreshPages();

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* e) override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.IsNewlyFilled; }

 private:
  void TakeJustification();
  void GoTo(const Pit28Focus& focus);
  void Transfer();

  PIT28Return& r_;
  std::unique_ptr<PIT28MainPage> main_;
  std::unique_ptr<PIT28BPage> partnerships_;
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITDPage> pitD_;
  std::unique_ptr<PIT2KPage> pit2K_;
  std::unique_ptr<PITWZPage> wz_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

// The tax hub's "PIT-&28..." of a year from 2022: a new return filled from
// the owner's records; nothing shows when the filling fails (told).
void CreateReturn(TaxHub& hub, QWidget* parent);
// The register's opening of a stored return.
void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent);

}  // namespace PIT28_25
