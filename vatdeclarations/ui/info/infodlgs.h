#pragma once

#include <cstdint>
#include <string>

#include "vatdeclarations/info/vat27.h"
#include "vatdeclarations/info/vatue.h"
#include "vatdeclarations/info/vatuek.h"
#include "vatdeclarations/ui/info/infoformdlg.h"

// The forms of the information returns on the e-declarations' base dialog:
// VAT-UE of both forms (dialog 971), VAT-UEK of both forms (972) and VAT-27
// (973). Each holds its model and shows its lists read-only.

namespace infoctl {
inline constexpr int kSupplies = 4891;
inline constexpr int kAcquisitions = 4892;
inline constexpr int kServices = 4893;
inline constexpr int kBuyersC = 4956;
inline constexpr int kBuyersD = 4958;
inline constexpr int kSumC = 4957;
inline constexpr int kSumD = 4959;
inline constexpr int kSheets = 4955;
inline constexpr int kPrint = 21;
}  // namespace infoctl

// What every information dialog takes from its model: the edition, the
// identity, the caption and the register target.
template <class Form>
class InfoFormDlgOf : public InfoFormDlg {
 public:
  Form form;

  // Opened on a stored document of the register under its reference.
  void MarkStored(const std::string& ref) {
    m_refNo = ref;
    m_fromRegister = true;
    form.h.refNo = ref;
  }

 protected:
  InfoFormDlgOf(unsigned templateId, bool edekCommands, QWidget* parent)
      : InfoFormDlg(templateId, edekCommands, form.h, parent) {}

  const EdekEdition* GetEdition() const override {
    edition_ = form.Edek();
    return &edition_;
  }
  std::string IdentityLine() const override { return form.IdentityLine(); }
  std::string IdentityLabel() const override { return form.IdentityLabel(); }
  std::string Caption() const override { return form.Caption(); }
  EdekTarget Target() const override { return form.Target(); }

 private:
  mutable EdekEdition edition_;
};

// VAT-UE and VAT-UEK: the older form's editions (0 to 3) or the fifth.
template <class Form>
class EuInfoDlgOf : public InfoFormDlgOf<Form> {
 protected:
  using InfoFormDlgOf<Form>::InfoFormDlgOf;

  std::string StatementText() const override {
    return EuStatementText(this->form.fifth, this->form.edition);
  }
  // The menus of the edition: the printed forms of the older editions up to
  // (3), the authorisation data for a person from (3) on.
  void UseEuInfoMenus() {
    const Form& f = this->form;
    this->UseInfoMenus(!f.fifth && f.edition < 3,
                       f.h.taxpayer.natural && (f.fifth || f.edition >= 2));
  }
};

class VatUeDlg : public EuInfoDlgOf<VatUeForm> {
  Q_OBJECT
 public:
  VatUeDlg(bool fifth, std::int32_t firmId, bool edekCommands, int year, int firstMonth,
           int lastMonth, QWidget* parent = nullptr);

  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  XmlElemRef BuildDeclaration(bool sending) override;
};

// The form of the editions up to (4) and the form of edition (5).
class VATUE2Dlg : public VatUeDlg {
  Q_OBJECT
 public:
  VATUE2Dlg(std::int32_t firmId, bool edekCommands, int year, int firstMonth, int lastMonth,
            QWidget* parent = nullptr)
      : VatUeDlg(false, firmId, edekCommands, year, firstMonth, lastMonth, parent) {}
};
class VATUE5Dlg : public VatUeDlg {
  Q_OBJECT
 public:
  VATUE5Dlg(std::int32_t firmId, bool edekCommands, int year, int firstMonth, int lastMonth,
            QWidget* parent = nullptr)
      : VatUeDlg(true, firmId, edekCommands, year, firstMonth, lastMonth, parent) {}
};

class VatUekDlg : public EuInfoDlgOf<VatUekForm> {
  Q_OBJECT
 public:
  VatUekDlg(bool fifth, std::int32_t firmId, bool edekCommands, QWidget* parent = nullptr);

  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  XmlElemRef BuildDeclaration(bool sending) override;
};

class VATUEK2Dlg : public VatUekDlg {
  Q_OBJECT
 public:
  VATUEK2Dlg(std::int32_t firmId, bool edekCommands, QWidget* parent = nullptr)
      : VatUekDlg(false, firmId, edekCommands, parent) {}
};
class VATUEK5Dlg : public VatUekDlg {
  Q_OBJECT
 public:
  VATUEK5Dlg(std::int32_t firmId, bool edekCommands, QWidget* parent = nullptr)
      : VatUekDlg(true, firmId, edekCommands, parent) {}
};

class VAT27Dlg : public InfoFormDlgOf<Vat27Form> {
  Q_OBJECT
 public:
  VAT27Dlg(std::int32_t firmId, bool edekCommands, QWidget* parent = nullptr);

  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  XmlElemRef BuildDeclaration(bool sending) override;

 private:
  void SelectBuyer(int list, std::size_t row);
};

// The entries of the firm list, the documents window and the register.
void CreateVat27(std::int32_t firmId, int year, int month);
void CreateVatUe(std::int32_t firmId, int year, int month);
void CreateVatUek(std::int32_t firmId, int year, int month);
void OpenStoredVat27(std::int32_t firmId, const XmlElemRef& root, const EdekFillerData& filler,
                     const std::string& ref, bool edekCommands);
void OpenStoredVatUe(bool fifth, std::int32_t firmId, const XmlElemRef& root,
                     const EdekFillerData& filler, const std::string& ref, bool edekCommands);
void OpenStoredVatUek(bool fifth, std::int32_t firmId, const XmlElemRef& root,
                      const EdekFillerData& filler, const std::string& ref, bool edekCommands);
