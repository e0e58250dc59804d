#pragma once

#include <array>
#include <map>
#include <string>

#include "employertax/ui/ift1formdlg.h"

class CNumEdit;

namespace nsIFT1_17 {

// The IFT-1/IFT-1R information of edition 17 for one foreign employee and a
// year: the twelve kinds of two lines (the tax of a line follows its rate and
// taxed income), kind N's first line and the period against the lump-sum
// bills (marked where they differ, Aktualizuj puts them back), the dates,
// signer and contact; printed three ways, registered or sent.
class IFT1Form : public Ift1FormDlg {
  Q_OBJECT
 public:
  IFT1Form(const Ift1Data& data, bool edekCommands, QWidget* parent = nullptr);
  ~IFT1Form() override;

  const Ift1Data& Data() const { return d_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  Ift1Common& Common() override { return d_; }
  void TakeComputed() override { d_.TakeComputed(); }
  bool Differs() const override { return d_.DiffersFromComputed(); }

 private:
  void OnCell(int kind, int line, int column);
  void ShowMarks();

  Ift1Data d_;
  std::map<int, CNumEdit*> cells_;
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
