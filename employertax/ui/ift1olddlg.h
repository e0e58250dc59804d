#pragma once

#include <map>
#include <string>

#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/edekdlg.h"
#include "employertax/ift1/ift1old.h"

class CDateCombo;
class CNumEdit;
class QCheckBox;
class QLineEdit;

namespace nsIFT1_14 {

// The IFT-1/IFT-1R of 2018 to 2023 (editions 14 to 16): ten rows, the last
// with up to three lines, each labelled with its positions; row 10's first
// line and the period against the lump-sum bills, Aktualizuj; printed,
// registered or sent in the edition the year requires.
class IFT1Form : public EdekDlg {
  Q_OBJECT
 public:
  IFT1Form(const Ift1OldData& data, bool edekCommands, QWidget* parent = nullptr);
  ~IFT1Form() override;

  const Ift1OldData& Data() const { return d_; }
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
  std::string InstructionText() const override;

 private:
  void OnCell(int line, int column);
  bool Differs() const;

  Ift1OldData d_;
  EdekEdition edition_;
  bool listMode_ = false;
  bool reacting_ = true;
  std::map<int, CNumEdit*> cells_;
  std::map<int, CDateCombo*> dates_;
  std::map<int, QLineEdit*> texts_;
  QCheckBox* annual_ = nullptr;
};

}  // namespace nsIFT1_14

// The employee window's IFT-1 of 2018 to 2023.
void ShowIft1Form14(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent);
// A stored IFT-1 of editions up to 16 from the register.
void OpenIft1Form14FromRegister(const StoredDeclaration& row, std::int32_t employeeId);
