#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit28/edition24/pit28return.h"
#include "pit28/edition25/pit28return.h"

class AttachPage;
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
  // The PIT/WZR page over the return's own model (WZ2 by default), and the
  // PIT-28/A page of the returns that have one.
  ReturnSheet(pit28::ReturnCore& r, std::unique_ptr<MainPageBase> main, bool edekMenu, QWidget* parent,
              std::unique_ptr<PITWZPage> wz = nullptr, std::unique_ptr<AttachPage> activities = nullptr,
              bool printOnly = false);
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
  void GoTo(const Pit28Focus& focus);
  bool OnInitDialog() override;
  bool event(QEvent* e) override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.IsNewlyFilled; }
  std::string ReturnSymbol() const override { return r_.Symbol(); }
  int ReturnYear() const override { return r_.TaxYear(); }
  bool HasFormsProgramCommand() const override { return r_.HasFormsProgramCommand(); }

 private:
  void TakeJustification();
  void Transfer();

  pit28::ReturnCore& r_;
  std::unique_ptr<MainPageBase> main_;
  std::unique_ptr<PIT28BPage> partnerships_;
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITDPage> pitD_;
  std::unique_ptr<PIT2KPage> pit2K_;
  std::unique_ptr<PITWZPage> wz_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
  std::unique_ptr<AttachPage> activities_;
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

namespace PIT28_15 {

// The sheet of a year up to 2020. The years up to 2012 have no
// e-declaration: OK keeps the year's block in the owner's data file, Cancel
// asks before dropping a change.
class PIT28Sheet : public pit28ui::ReturnSheet {
  Q_OBJECT
 public:
  PIT28Sheet(PIT28Return& r, bool edekMenu, QWidget* parent = nullptr);
  void OnCommand(int id) override;

 private:
  bool Save();
  PIT28Return& r15_;
};

// The tax hub's "PIT-&28..." of 2010 to 2020 (an estate refused from 2019),
// and the register's opening of a stored return below form version 24.
void CreateReturn(TaxHub& hub, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, bool pit28s, QWidget* parent);

}  // namespace PIT28_15
