#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit36/edition30/pit36return.h"

class ORD_ZU_Pg;
class PIT2KPage;
class PITB17Page;
class PITDPage;
class PITMPage;
class PITOPage;
class PITWZPage;
class PITZGPage;
class BasePage;
struct StoredDeclaration;
class TaxHub;

namespace PIT36_30 {

class MainPage;
class SubjPage;

// The sheet of PIT-36 (30)/(31): the main page, each person's page with
// PIT/B, PIT/M, PIT/ZG and PIT/WZ (the spouse's only on a joint return),
// PIT/O, and PIT/D, PIT-2K and ORD-ZU as the return needs them.
class Sheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  Sheet(Return& r, bool edekMenu, QWidget* parent = nullptr);
  ~Sheet() override;

  Return& TheReturn() { return r_; }
  MainPage* Main() const { return main_.get(); }
  SubjPage* Person(int p) const { return subj_[p].get(); }
  // The page list of a filled or read return.
  void AddPages();
  void ShowPitDPages();
  void ShowOrdZuPage();
  void RefreshPages();

 protected:
  bool OnInitDialog() override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.IsNewlyFilled; }
  std::string ReturnSymbol() const override { return "PIT-36"; }
  int ReturnYear() const override { return r_.TaxYear; }

 private:
  void TakeJustification();
  void GoTo(const Focus& focus);
  void Transfer();

  Return& r_;
  std::unique_ptr<MainPage> main_;
  std::unique_ptr<SubjPage> subj_[2];
  std::unique_ptr<PITB17Page> pitB_[2];
  std::unique_ptr<PITMPage> pitM_[2];
  std::unique_ptr<PITZGPage> pitZG_[2];
  std::unique_ptr<PITWZPage> wz_[2];
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITDPage> pitD_;
  std::unique_ptr<PIT2KPage> pit2K_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

// The tax hub's "PIT-36..." from 2022: a new return filled from the
// owner's records; nothing shows when the filling fails (told).
void CreateReturn(TaxHub& hub, QWidget* parent);
// The register's opening of a stored "PIT-36" from edition 30, checked
// against the books first.
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);

}  // namespace PIT36_30
