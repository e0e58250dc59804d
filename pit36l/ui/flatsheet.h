#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit36l/flat/flatreturn.h"
#include "pit36l/ui/flatmainpage.h"

class ORD_ZU_Pg;
class PITB17Page;
class PITBPage;
class PITOPage;
class PITWZPage;
class PITZGPage;

// The sheet of a PIT-36L return of any edition: the edition's main page,
// PIT/B, PIT/ZG, PIT/O, PIT/WZ and, for a correction, ORD-ZU, over one
// return. Every change of an attachment restarts the return's chain and
// the pages show it again.
class FlatSheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  FlatSheet(flat::FlatReturn& r, FlatLayout layout, bool edekMenu, QWidget* parent = nullptr);
  ~FlatSheet() override;

  flat::FlatReturn& Return() { return r_; }
  FlatMainPage* MainPage() const { return main_.get(); }
  void AddPages();
  // ORD-ZU present exactly while the purpose is a correction.
  void UpdateCorrectionPage();
  void RefreshPages();

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* e) override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.IsNewlyFilled; }
  std::string ReturnSymbol() const override { return r_.Symbol(); }
  int ReturnYear() const override { return r_.TaxYear(); }

 private:
  void TakeJustification();
  void GoTo(const flat::FlatFocus& focus);
  void Transfer();

  flat::FlatReturn& r_;
  // The pages of the returns up to 2018 (the layout's choice).
  bool later_, zgPage_;
  const char* transferSymbol_;
  std::unique_ptr<PITBPage> earlyPitB_;
  std::unique_ptr<FlatMainPage> main_;
  std::unique_ptr<PITB17Page> pitB_;
  std::unique_ptr<PITZGPage> pitZg_;
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITWZPage> wz_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

// Shows a filled or read return in its sheet (modified when asked).
void RunFlatSheet(flat::FlatReturn& r, FlatLayout layout, bool edekMenu, bool modified, QWidget* parent);
