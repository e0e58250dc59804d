#pragma once

#include <functional>
#include <string>

#include "base/xml/xmlelemref.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"

class CMakeSth;
class EditBtn;
class QLabel;

// The tax-office lookup of the office button: preset with the code, the chosen
// code and name back; false when cancelled. The e-declarations' installation
// puts the firms' tax-office dialog behind it.
using TaxOfficePicker = std::function<bool(QWidget* parent, std::string& code, std::string& name)>;
TaxOfficePicker SetTaxOfficePicker(TaxOfficePicker picker);

// The e-declaration menus 153 to 156 (registered once).
void RegisterEdekMenus();

// The base of the declaration forms that are kept in the register and sent as
// e-declarations: the tax office (button 4323, name 2542), the reference
// number, the modified flag, the correction (4317) and its justification
// (5734, ORD-ZU), the instruction (4320), the print commands 41985 to 41988
// and the e-declaration commands 42331 to 42338. A form supplies its edition,
// the register target, the document and the positions through the virtual
// operations below; commands it does not want it handles in its own OnCommand.
class EdekDlg : public BaseDlg {
  Q_OBJECT
 public:
  EdekDlg(unsigned templateId, unsigned barFlags, QWidget* parent = nullptr);
  ~EdekDlg() override;

  std::string m_refNo;       // the gateway's reference number (from the register)
  std::string m_officeCode;  // KodUrzedu
  std::string m_officeName;  // the filler data's US
  bool m_modified = false;
  bool m_fromRegister = false;  // opened from the register (the cancel question)
  bool m_correction = false;
  std::string m_justification;  // of the correction (ORD-ZU)

  void OnCommand(int id) override;

 protected:
  // The e-declaration menu (153 to 156) and the print menu 152 of the command
  // bar; call them in the constructor.
  void UseEdekMenu(bool allowAuthorizationData);
  void UsePrintMenu();
  // The office button and name for the form's layout.
  QWidget* CreateOfficeControls(QWidget* parent, bool withName = true);
  // The correction check box and the justification button.
  QWidget* CreateCorrectionControls(QWidget* parent);

  bool OnInitDialog() override;

  // What the form supplies.
  virtual const EdekEdition* GetEdition() const { return nullptr; }
  virtual EdekTarget GetTarget() const { return {}; }
  // The declaration's document; null when it cannot be built (told).
  virtual XmlElemRef BuildDeclaration(bool sending) {
    (void)sending;
    return {};
  }
  // The positions into a printout.
  virtual bool WritePositions(CMakeSth& out) {
    (void)out;
    return false;
  }
  virtual OrdZuIdentity GetOrdZuIdentity() const { return {}; }
  virtual std::string InstructionText() const { return {}; }
  // The form's last question before an e-declaration command builds its
  // document (after the attachments reminder); false stops the command.
  virtual bool ConfirmBeforeBuilding(int command) {
    (void)command;
    return true;
  }

  // The justification editor; true when confirmed (the text is kept).
  bool EditJustification();
  // Sets the modified flag when the user changes the widget.
  void WatchChanges(QWidget* widget);

 private:
  void OnOfficeButton();
  void OnCorrection();
  void OnEdekCommand(int id);
  void OnPrintCommand(int id);
  void OnCancelCommand();
  void ShowOffice();
};

// Saves an XML text to a file the user chooses ("%s.xml" proposed).
void SaveXmlAs(std::string_view text, std::string_view baseName, QWidget* parent = nullptr);
