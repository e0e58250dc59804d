#include "annualreturn/ui/returnpage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

#include "base/dates/date.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/bankaccount.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "edeclarations/xml/idblocks.h"
#include "firms/ui/taxoffices.h"
#include "ownertax/spouse.h"

namespace annualui {
namespace {

constexpr int kIdEdit = 4322, kSurname = 2539, kFirstName = 2540, kHolder = 2550, kIban = 2552,
              kSwift = 2553, kCurrency = 8292, kAddressFirst = 4327, kOffice = 4323,
              kOfficeName = 2542;

// The address's texts in the order of the entries.
template <class Address>
auto AddressFields(Address& a) {
  return std::array{&a.voivodeship, &a.county, &a.commune,  &a.street,
                    &a.house,       &a.flat,   &a.locality, &a.postalCode};
}

class PositionsArea : public QScrollArea {
 public:
  PositionsArea(QSize hint, QWidget* parent) : QScrollArea(parent), hint_(hint) {}
  QSize sizeHint() const override { return hint_; }

 private:
  QSize hint_;
};

}  // namespace

QGridLayout* ScrolledGrid(QWidget* page, QSize hint, QSize minimum) {
  auto* outer = new QVBoxLayout(page);
  auto* scroll = new PositionsArea(hint, page);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(minimum);
  auto* body = new QWidget(scroll);
  auto* grid = new QGridLayout(body);
  scroll->setWidget(body);
  outer->addWidget(scroll);
  return grid;
}

QLineEdit* ReturnPage::LineEntry(int ctrl, int maxChars) {
  auto* edit = new QLineEdit(this);
  SetCtrlId(edit, ctrl);
  if (maxChars > 0) edit->setMaxLength(maxChars);
  texts_[ctrl] = edit;
  connect(edit, &QLineEdit::textEdited, this, [this] {
    if (!showing_) SetModified();
  });
  return edit;
}

void ReturnPage::ShowLine(int ctrl, const std::string& text) {
  const auto it = texts_.find(ctrl);
  if (it != texts_.end() && it->second->text() != Q(text)) it->second->setText(Q(text));
}

void ReturnPage::TakeIdentity(TaxpayerIdFields& person, const CDateCombo* birth) const {
  const std::string id = texts_.at(kIdEdit)->text().toStdString();
  // Eleven digits are a PESEL, anything else a NIP.
  if (id.size() == 11) {
    person.pesel = id;
    person.nip.clear();
  } else {
    person.nip = id;
    person.pesel.clear();
  }
  person.lastName = texts_.at(kSurname)->text().toStdString();
  person.firstName = texts_.at(kFirstName)->text().toStdString();
  person.birthDate = birth->GetDate().ToPacked();
}

void ReturnPage::ShowIdentity(const TaxpayerIdFields& person, CDateCombo* birth) {
  ShowLine(kIdEdit, person.nip.empty() ? person.pesel : person.nip);
  ShowLine(kSurname, person.lastName);
  ShowLine(kFirstName, person.firstName);
  birth->SetDate(CDate(person.birthDate));
}

void ReturnPage::AddAddressEntries(const std::function<void(int, QLabel*, QLineEdit*)>& place) {
  const char* captions[] = {"Województwo", "Powiat",    "Gmina",       "Ulica",
                            "Nr domu",     "Nr lokalu", "Miejscowość", "Kod pocztowy"};
  for (int i = 0; i < 8; ++i) {
    auto* caption = new QLabel(QString::fromUtf8(captions[i]), this);
    place(i, caption, LineEntry(kAddressFirst + i, i == 7 ? 8 : 56));
  }
}

void ReturnPage::TakeAddress(XmlAddress& address) const {
  const auto fields = AddressFields(address);
  for (int i = 0; i < 8; ++i) *fields[i] = texts_.at(kAddressFirst + i)->text().toStdString();
}

void ReturnPage::ShowAddress(const XmlAddress& address) {
  const auto fields = AddressFields(address);
  for (int i = 0; i < 8; ++i) ShowLine(kAddressFirst + i, *fields[i]);
}

void ReturnPage::ConnectCountry(EditBtn* button, XmlAddress& address) {
  connect(button, &QPushButton::clicked, this, [this, &address] {
    std::string code = address.country;
    if (!ChooseCode("country", 2, code, nullptr, false) || code == address.country) return;
    address.country = code;
    SetModified();
    Refresh();
  });
}

void ReturnPage::ConnectAccount(std::string& holder, std::string& iban,
                                std::function<void()> show) {
  QLineEdit* holderEdit = texts_.at(kHolder);
  QLineEdit* ibanEdit = texts_.at(kIban);
  connect(holderEdit, &QLineEdit::textEdited, this, [holderEdit, &holder, show] {
    holder = NormalizeSpaces(holderEdit->text().toStdString());
    show();
  });
  connect(ibanEdit, &QLineEdit::textEdited, this, [ibanEdit, &iban, show] {
    std::string plain;
    for (char c : ibanEdit->text().toStdString())
      if (c != ' ') plain += c;
    iban = plain;
    show();
  });
}

bool ReturnPage::ShowAccount(bool refund, const std::string& holder, const std::string& iban) {
  const bool claimable = refund && !holder.empty();
  const bool valid = claimable && IsValidIban(iban);
  texts_.at(kHolder)->setVisible(refund);
  texts_.at(kIban)->setVisible(claimable);
  if (const auto it = texts_.find(kCurrency); it != texts_.end()) it->second->setVisible(valid);
  texts_.at(kSwift)->setVisible(valid && iban.rfind("PL", 0) != 0);
  return claimable;
}

void ReturnPage::AddOffice(QGridLayout* grid, int row, int nameSpan, std::string& code,
                           std::string& name) {
  office_ = new EditBtn(this);
  SetCtrlId(office_, kOffice);
  officeName_ = new QLabel(this);
  SetCtrlId(officeName_, kOfficeName);
  grid->addWidget(new QLabel(QStringLiteral("Urząd skarbowy"), this), row, 0);
  grid->addWidget(office_, row, 1);
  grid->addWidget(officeName_, row, 2, 1, nameSpan);
  connect(office_, &QPushButton::clicked, this, [this, &code, &name] {
    std::string pickedCode = code, pickedName = name;
    if (!PickTaxOffice(pickedCode, &pickedName, this) || (pickedCode == code && pickedName == name))
      return;
    code = pickedCode;
    name = pickedName;
    SetModified();
    Refresh();
  });
}

void ReturnPage::ShowOffice(const std::string& code, const std::string& name) {
  office_->setText(Q(code));
  officeName_->setText(Q(name));
}

void ReturnPage::ShowAccountTexts(const std::string& holder, const std::string& iban,
                                  const std::string& swift, const std::string& currency) {
  ShowLine(kHolder, holder);
  ShowLine(kIban, GroupAccountDigits(iban));
  ShowLine(kSwift, swift);
  ShowLine(kCurrency, currency);
}

void ReturnPage::ConnectTransfer(QPushButton* button, const std::function<void()>& handler) {
  connect(button, &QPushButton::clicked, this, [this, &handler] {
    UpdateData(true);
    if (handler) handler();
  });
}

void ReturnPage::ConnectPurpose(QWidget* purpose, const std::function<void()>& handler) {
  const auto changed = [this, &handler] {
    UpdateData(true);
    SetModified();
    if (handler) handler();
  };
  if (auto* combo = qobject_cast<QComboBox*>(purpose))
    connect(combo, qOverload<int>(&QComboBox::activated), this, changed);
  else
    connect(static_cast<QAbstractButton*>(purpose), &QAbstractButton::clicked, this, changed);
}

void ReturnPage::ConnectPitDChoice(std::initializer_list<QComboBox*> combos,
                                   const std::function<void()>& handler) {
  for (QComboBox* combo : combos)
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, &handler] {
      UpdateData(true);
      SetModified();
      Refresh();
      if (handler) handler();
    });
}

}  // namespace annualui
