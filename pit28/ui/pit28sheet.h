#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit28/edition24/pit28return.h"
#include "pit28/edition25/pit28return.h"

class ORD_ZU_Pg;
class PIT28BPage;
class PIT2KPage;
class PITDPage;
class PITOPage;
class PITWZPage;
struct StoredDeclaration;
class TaxHub;

namespace pit28ui {

using pit28::Pit28Focus;
using pit28::Pit28Page;

class MainPageBase;

// The sheet of a lump-sum return: the edition's main page and the attachment
// pages over one return. Pages are added as the return needs them; every
// change of a page restarts the return's chain and the pages show it again.
class ReturnSheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  ReturnSheet(pit28::ReturnCore& r, std::unique_ptr<MainPageBase> main, bool edekMenu, QWidget* parent);
  ~ReturnSheet() override;

  MainPageBase* MainPage() const { return main_.get(); }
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

  pit28::ReturnCore& r_;
  std::unique_ptr<MainPageBase> main_;
  std::unique_ptr<PIT28BPage> partnerships_;
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITDPage> pitD_;
  std::unique_ptr<PIT2KPage> pit2K_;
  std::unique_ptr<PITWZPage> wz_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

}  // namespace pit28ui

namespace PIT28_25 {

class PIT28Sheet : public pit28ui::ReturnSheet {
  Q_OBJECT
 public:
  PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent = nullptr);
};

// The tax hub's "PIT-&28..." of a year from 2022: a new return filled from
// the owner's records; nothing shows when the filling fails (told).
void CreateReturn(TaxHub& hub, QWidget* parent);
// The register's opening of a stored return.
void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent);

}  // namespace PIT28_25

namespace PIT28_24 {

class PIT28Sheet : public pit28ui::ReturnSheet {
  Q_OBJECT
 public:
  PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent = nullptr);
};

// The tax hub's "PIT-&28..." of 2021 (an estate is refused), and the
// register's opening of a stored "PIT-28" or "PIT-28S" of form version 24.
void CreateReturn(TaxHub& hub, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent);

}  // namespace PIT28_24
