#pragma once

#include <map>
#include <string>

#include "employertax/ift1/ift1old.h"
#include "employertax/ui/ift1formdlg.h"

class CNumEdit;

namespace nsIFT1_14 {

// The IFT-1/IFT-1R of 2018 to 2023 (editions 14 to 16): ten rows, the last
// with up to three lines, each labelled with its positions; row 10's first
// line and the period against the lump-sum bills, Aktualizuj; printed,
// registered or sent in the edition the year requires.
class IFT1Form : public Ift1FormDlg {
  Q_OBJECT
 public:
  IFT1Form(const Ift1OldData& data, bool edekCommands, QWidget* parent = nullptr);
  ~IFT1Form() override;

  const Ift1OldData& Data() const { return d_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  Ift1Common& Common() override { return d_; }
  void TakeComputed() override { d_.TakeComputed(); }
  bool Differs() const override;

 private:
  void OnCell(int line, int column);

  Ift1OldData d_;
  std::map<int, CNumEdit*> cells_;
};

}  // namespace nsIFT1_14

// The employee window's IFT-1 of 2018 to 2023.
void ShowIft1Form14(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent);
// A stored IFT-1 of editions up to 16 from the register.
void OpenIft1Form14FromRegister(const StoredDeclaration& row, std::int32_t employeeId);
