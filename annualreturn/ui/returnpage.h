#pragma once

#include <QSize>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "ownertax/attachments/ui/attachpage.h"

class EditBtn;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct TaxpayerIdFields;
struct XmlAddress;
class CDateCombo;

namespace annualui {

// A grid in a scrolling area filling the page; the area asks for a
// screenful (hint), not for the whole form.
QGridLayout* ScrolledGrid(QWidget* page, QSize hint = {1000, 560}, QSize minimum = {900, 440});

// What the own pages of the annual returns share beside their positions:
// one-line entries by control, the refund account, the office button and
// the controls that hand over to the sheet. The pages keep their layouts;
// these pieces only wire and show what the pages placed.
class ReturnPage : public AttachPage {
  Q_OBJECT
 public:
  using AttachPage::AttachPage;

 protected:
  // A one-line entry of at most maxChars characters (0: no limit), kept in
  // texts_; typing marks the sheet modified.
  QLineEdit* LineEntry(int ctrl, int maxChars);
  // Shows the text in its entry unless it holds it already (typing is not
  // disturbed); a control the page has not placed is passed over.
  void ShowLine(int ctrl, const std::string& text);

  // The identity entries (NIP/PESEL, surname, first name) and the birth date
  // taken into the person, and shown.
  void TakeIdentity(TaxpayerIdFields& person, const CDateCombo* birth) const;
  void ShowIdentity(const TaxpayerIdFields& person, CDateCombo* birth);
  // The eight address entries from the voivodeship to the postal code, each
  // with its caption, handed to `place` (index 0 to 7) to lay out; taken
  // and shown.
  void AddAddressEntries(
      const std::function<void(int index, QLabel* caption, QLineEdit* entry)>& place);
  void TakeAddress(XmlAddress& address) const;
  void ShowAddress(const XmlAddress& address);
  // The country button of the address: another country picked goes into
  // the address and the page shows it.
  void ConnectCountry(EditBtn* button, XmlAddress& address);

  // The refund account: the holder (spaces normalised) and the number
  // (without spaces) go into the model as typed, then `show` runs.
  void ConnectAccount(std::string& holder, std::string& iban, std::function<void()> show);
  // Shows the account's entries as far as they apply: the holder with a
  // refund, the number once there is a holder, with a valid number the
  // currency (where the page has it) and, abroad, the SWIFT code. True when
  // the number shows (the refund can be claimed).
  bool ShowAccount(bool refund, const std::string& holder, const std::string& iban);

  // The office: its caption, button and name in a row of the grid (the
  // name over nameSpan columns); another office picked goes into the model
  // and the page shows it.
  void AddOffice(QGridLayout* grid, int row, int nameSpan, std::string& code, std::string& name);
  void ShowOffice(const std::string& code, const std::string& name);
  // The account's texts shown (the number in groups of digits); then
  // ShowAccount decides what shows.
  void ShowAccountTexts(const std::string& holder, const std::string& iban,
                        const std::string& swift, const std::string& currency);
  // The page's entries taken, then the sheet's handler: the transfer, a
  // changed purpose (a combo or the "&Korekta" check) or PIT/D choice (the
  // page shown again before).
  void ConnectTransfer(QPushButton* button, const std::function<void()>& handler);
  void ConnectPurpose(QWidget* purpose, const std::function<void()>& handler);
  void ConnectPitDChoice(std::initializer_list<QComboBox*> combos,
                         const std::function<void()>& handler);

  std::map<int, QLineEdit*> texts_;  // by control

 private:
  EditBtn* office_ = nullptr;
  QLabel* officeName_ = nullptr;
};

}  // namespace annualui
