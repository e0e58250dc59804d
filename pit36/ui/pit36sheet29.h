#pragma once

#include <memory>

#include "annualreturn/ui/returnsheet.h"
#include "pit36/edition29/pit36return.h"

class AttachPage;
class ORD_ZU_Pg;
class PIT2KPage;
class PITDPage;
class PITMPage;
class PITOPage;
class PITUZPage;
class PITWZPage;
class PITZGPage;
struct StoredDeclaration;
class TaxHub;

namespace PIT36_29 {

class MainPage;
class SubjectPage;

// The sheet of PIT-36 (29), and of (27)/(28) over their return, over one
// return: the main page, the taxpayer's page and attachments (PIT/WZ where
// the form counts it), the spouse's (on a joint return), PIT/O, and PIT/D,
// PIT-2K and ORD-ZU as the return's choices want them.
class Sheet : public AnnualReturnSheet {
  Q_OBJECT
 public:
  Sheet(Return& r, bool edekMenu, QWidget* parent = nullptr);
  ~Sheet() override;

  Return& GetReturn() { return r_; }
  MainPage* Main() const { return main_.get(); }
  SubjectPage* Subject(int person) const { return subjects_[person].get(); }
  // The page list of a filled or read return.
  void BuildPages();
  void ShowPitDPage(bool show);
  void ShowPit2KPage(bool show);
  void UpdateOrdZuPage();
  void ShowPitUzPage(bool show);
  void RefreshPages();

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* e) override;
  void PrintReturn(int command) override;
  bool RunEdekCommand(int command) override;
  bool IsNewReturn() const override { return r_.isNew; }

 private:
  void TakeJustification();
  void GoTo(const Focus& focus);
  void Transfer();

  Return& r_;
  std::unique_ptr<MainPage> main_;
  std::unique_ptr<SubjectPage> subjects_[2];
  std::unique_ptr<AttachPage> pitB_[2];
  std::unique_ptr<PITMPage> pitM_[2];
  std::unique_ptr<PITZGPage> pitZG_[2];
  std::unique_ptr<PITWZPage> pitWZ_[2];
  std::unique_ptr<PITOPage> pitO_;
  std::unique_ptr<PITUZPage> pitUZ_;
  std::unique_ptr<PITDPage> pitD_;
  std::unique_ptr<PIT2KPage> pit2K_;
  std::unique_ptr<ORD_ZU_Pg> ordZu_;
};

// The tax hub's "PIT-36..." of 2021: a new return filled from the owner's
// records; nothing shows when the filling fails (told) or is stopped.
void CreateReturn(TaxHub& hub, QWidget* parent);
// The register's opening of a stored PIT-36 (29).
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);

}  // namespace PIT36_29

// PIT-36 (27) for 2019 and (28) for 2020 on the same sheet.
namespace PIT36_27 {
void CreateReturn(TaxHub& hub, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);
}  // namespace PIT36_27

// PIT-36 (19) to (26) up to 2018 and the estate's PIT-36S (26) on the same
// sheet.
namespace PIT36_19 {
void CreateReturn(TaxHub& hub, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, bool estate, QWidget* parent);
}  // namespace PIT36_19
