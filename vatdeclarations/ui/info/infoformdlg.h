#pragma once

#include <QString>
#include <functional>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "vatdeclarations/info/infocommon.h"

class CDateCombo;
class InfoRowList;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// What the forms of VAT-27, VAT-UE and VAT-UEK share: the tax office, the
// taxpayer's NIP and identity line, the address of the older editions, the
// statement, the filler's name, phone and date; the lists and the commands
// are the forms'.
class InfoFormDlg : public EdekDlg {
  Q_OBJECT
 public:
  InfoFormDlg(unsigned templateId, bool edekCommands, InfoHeader& header, QWidget* parent);
  ~InfoFormDlg() override;

  // A list of the form by its control id (tests, pictures).
  InfoRowList* List(int id) const;

 protected:
  // The head: office, NIP, identity (and the address when asked).
  void CreateHead(QVBoxLayout* box, bool withAddress);
  // A captioned list; its caption and the counter beside it.
  InfoRowList* CreateList(QVBoxLayout* box, int id, const QString& caption, int counterId = 0);
  // The statement, the legend and the filler's fields.
  void CreateFoot(QVBoxLayout* box, bool legend, int phoneLength);

  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  EdekTarget GetTarget() const override;
  void OnOK() override {}

  // The identity line and its label, the caption, the statement.
  virtual std::string IdentityLine() const = 0;
  virtual std::string IdentityLabel() const = 0;
  virtual std::string Caption() const = 0;
  virtual std::string StatementText() const { return kStatementText; }
  virtual EdekTarget Target() const = 0;
  // After a refused build: the row of a part or the office button.
  void FocusRefused(int part, std::size_t row, const int* listIds);
  // The command bar's menus: the print menu without the outside program
  // for the forms printed on official forms, the e-declaration menu (with
  // authorisation data when allowed) while the form offers its commands.
  void UseInfoMenus(bool printedForms, bool authData);
  // Command 21 prints the drawn form, 41985, 41986 and 41988 the printed
  // forms, each after the controls' data are taken; true when handled.
  bool HandlePrint(int id, const std::function<void()>& drawn,
                   const std::function<void(int)>& printed);
  // The document of a model of the three EU parts, the refused row or the
  // office focused.
  template <class Form>
  XmlElemRef BuildEuDocument(Form& form, bool sending, const int* listIds) {
    int part = -1;
    std::size_t row = 0;
    XmlElemRef root = form.BuildXml(sending, &part, &row);
    if (!root) FocusRefused(part, row, listIds);
    return root;
  }

  InfoHeader& h_;
  bool edekCommands_;

 private:
  QLineEdit* firstName_ = nullptr;
  QLineEdit* surname_ = nullptr;
  QLineEdit* phone_ = nullptr;
  CDateCombo* date_ = nullptr;
  QGridLayout* address_ = nullptr;
};

// Draws the mark of a triangular transaction (a small filled triangle) in
// the square of the side at the point.
void DrawTriangularMark(QPainter& painter, const QPoint& at, int side, const QColor& colour);
// Draws the check mark of a changed buyer.
void DrawCheckMark(QPainter& painter, const QRect& box, const QColor& colour);
