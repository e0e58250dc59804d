#pragma once

#include <array>
#include <map>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/ift1/ift1form.h"

class CDateCombo;
class CNumEdit;
class QCheckBox;
class QLineEdit;

namespace nsIFT1_17 {

// The IFT-1/IFT-1R information of edition 17 for one foreign employee and a
// year: the twelve kinds of two lines (the tax of a line follows its rate and
// taxed income), kind N's first line and the period against the lump-sum
// bills (marked where they differ, Aktualizuj puts them back), the dates,
// signer and contact; printed three ways, registered or sent.
class IFT1Form : public EdekDlg {
  Q_OBJECT
 public:
  IFT1Form(const Ift1Data& data, bool edekCommands, QWidget* parent = nullptr);
  ~IFT1Form() override;

  const Ift1Data& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override {}
  const EdekEdition* GetEdition() const override { return &edition_; }
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  std::string InstructionText() const override;

 private:
  void OnCell(int kind, int line, int column);
  void UpdateRefreshCommand();
  void ShowMarks();
  void Focus(int ctrl);

  Ift1Data d_;
  EdekEdition edition_;
  bool listMode_ = false;
  bool reacting_ = true;
  std::map<int, CNumEdit*> cells_;
  std::map<int, CDateCombo*> dates_;
  std::map<int, QLineEdit*> texts_;
  QCheckBox* annual_ = nullptr;
  QCheckBox* related_ = nullptr;
};

}  // namespace nsIFT1_17

// The employee window's IFT-1 of the years from 2024: nothing opens when the
// firm or the bills cannot be read.
void ShowIft1Form17(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent);
// A stored IFT-1 of edition 17 from the register (the employee of its sub
// key); nothing opens when it cannot be read or the bills fail.
void OpenIft1Form17FromRegister(const StoredDeclaration& row, std::int32_t employeeId);
