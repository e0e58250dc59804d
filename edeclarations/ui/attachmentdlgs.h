#pragma once

#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/basepage.h"
#include "edeclarations/attachments/attachments.h"

class CNumEdit;
class JustificationEdit;
class QVBoxLayout;
class RadioBtn;

// "Uzasadnienie korekty deklaracji (ORD-ZU)": the justification of a
// correction, kept in the form's text.
class ORD_ZU : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1013;

  ORD_ZU(std::string& justification, QWidget* parent = nullptr);

  bool required = false;   // OK refuses an empty justification
  AttachmentOwner output;  // owner flag, firm or owner ID
  std::string ref;         // the declaration's reference number
  OrdZuIdentity identity;

  // The block of the declaration document, and reading it back.
  static bool WriteXml(std::string_view justification, XmlElemRef& root, int version);
  static bool ReadXml(const XmlElemRef& root, std::string& justification);
  // Prints the form's justification, whether or not the editor was opened.
  std::string PrintAttachment() const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  std::string& justification_;
  JustificationEdit* edit_ = nullptr;
};

// The same as a page of the annual returns' sheets (caption "Uzasadnienie
// korekty").
class ORD_ZU_Pg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1013;
  // The message that asks the sheet to bring its data up to date.
  static constexpr int kMsgUpdateSheet = 1379;

  ORD_ZU_Pg();
  ~ORD_ZU_Pg() override;

  std::string justification;
  AttachmentOwner output;
  std::string ref;
  OrdZuIdentity identity;

  bool OnSetActive() override;
  // The sheet's print commands while the page is active: 41988 prints, the
  // others tell that only the filled PDF exists.
  void OnPrintCommand(int id);
  std::string PrintAttachment();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  JustificationEdit* edit_ = nullptr;
};

// What the two refund requests share: the amount, the justification and the
// identity block of their printout; the print command prints what is typed.
class RefundRequestDlg : public BaseDlg {
  Q_OBJECT
 public:
  RefundRequestDlg(unsigned templateId, CAmount& amount, std::string& justification,
                   const AttachmentIdentity& identity, QWidget* parent);

  virtual std::string Print() = 0;

 protected:
  // The amount edit (with its label) and the justification edit.
  void AddAmountAndJustification(QVBoxLayout* box, const QString& amountLabel, int amountId,
                                 int justificationId);
  // Data exchange of the amount and the justification; false (told, the
  // focus set) when OK must wait.
  bool ExchangeRefund(bool save);
  bool OnInitDialog() override;
  // The amount and the text as typed, for printing.
  CAmount TypedAmount() const;
  std::string TypedJustification() const;
  void OnCommand(int id) override;

  AttachmentIdentity identity_;

 private:
  CAmount& amount_;
  std::string& justification_;
  CNumEdit* amountEdit_ = nullptr;
  JustificationEdit* edit_ = nullptr;
};

// "Wniosek o przyspieszenie zwrotu (VAT-ZT)": the amount to be refunded in 25
// days and the justification.
class VAT_ZT : public RefundRequestDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1016;

  VAT_ZT(CAmount& amount, std::string& justification, const AttachmentIdentity& identity,
         QWidget* parent = nullptr);

  std::string Print() override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
};

// "Wniosek o zwrot podatku (VAT-ZZ)": the reason (1 to 4), the amount and the
// justification.
class VAT_ZZ : public RefundRequestDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1014;

  VAT_ZZ(int& reason, CAmount& amount, std::string& justification,
         const AttachmentIdentity& identity, QWidget* parent = nullptr);

  std::string Print() override;

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  int SelectedReason() const;

  int& reason_;
  RadioBtn* reasons_[4] = {};
};
