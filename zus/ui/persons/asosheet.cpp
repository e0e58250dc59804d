#include "zus/ui/persons/asosheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "base/app/workmonth.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ownerrecord.h"
#include "firms/ui/uikit.h"
#include "payroll/records/eeparms.h"
#include "zus/names/zusnames.h"
#include "zus/titles/titletree.h"
#include "zus/ui/titles/tytulubdlg.h"

namespace {

constexpr PackedDate kPreferenceSince = MakePackedDate(2005, 8, 24);

// The code as the mask keeps it: the digits without the mask's blanks.
std::string CodeDigits(const QString& data) {
  std::string out;
  for (QChar c : data)
    if (c != QLatin1Char(' ')) out += static_cast<char>(c.toLatin1());
  return out;
}

// The person's address columns in the order of the address page's fields.
template <class Rec>
auto AddressColumns(Rec& r) {
  return std::array{&r.kodKraju, &r.kraj,   &r.woj,      &r.powiat,      &r.gmina,
                    &r.ulica,    &r.nrDomu, &r.nrLokalu, &r.miejscowosc, &r.poczta,
                    &r.skrPoczt, &r.tel,    &r.fax,      &r.email};
}

// Calls link(field, column) for each field of the identification and
// insurance pages with the record's column it shows.
template <class Rec, class Link>
void LinkPersonFields(CAsoPgID& id, CAsoPgUb& ub, Rec& r, Link link) {
  link(id.surname, r.nazwisko);
  link(id.first, r.imie1);
  link(id.second, r.imie2);
  link(id.nip, r.nip);
  link(id.pesel, r.pesel);
  link(id.birth, r.dataUrodz);
  link(ub.code, r.tytulUb);
  link(ub.insured[0], r.emeryt);
  link(ub.insured[1], r.rent);
  link(ub.insured[2], r.chorob);
  link(ub.insured[3], r.wypad);
  link(ub.preference, r.pref);
  link(ub.from, r.dataSpol);
  link(ub.to, r.dataKonc);
}

}  // namespace

// Identification.

CAsoPgID::CAsoPgID() : BasePage(kTemplateId) { SetTitle(QStringLiteral("Dane identyfikacyjne")); }

void CAsoPgID::CreateControls() {
  FormRows rows(this);
  surname_ = rows.Edit(QStringLiteral("&Nazwisko:"), 30, 30);
  first_ = rows.Edit(QStringLiteral("&Imię:"), 15, 16);
  second_ = rows.Edit(QStringLiteral("&Drugie imię:"), 15, 16);
  nip_ = rows.Edit(QStringLiteral("NI&P:"), 13, 14);
  pesel_ = rows.Edit(QStringLiteral("P&ESEL:"), 11, 12);
  birth_ = rows.Date(QStringLiteral("Data &urodzenia:"));
  id_ = new QLabel(this);
  QFont small = id_->font();
  small.setPointSize(8);
  id_->setFont(small);
  rows.AddWide(id_);
  rows.Stretch();
  SetCtrlId(surname_, kSurname);
  SetCtrlId(first_, kFirst);
  SetCtrlId(second_, kSecond);
  SetCtrlId(nip_, kNip);
  SetCtrlId(pesel_, kPesel);
  SetCtrlId(birth_, kBirth);
  SetCtrlId(id_, kIdLabel);
  connect(pesel_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string typed = S(text.trimmed());
    if (IsValidPesel(typed)) SetComboDate(birth_, BirthDateFromPesel(typed));
  });
  for (QLineEdit* e : {surname_, first_, second_, nip_, pesel_})
    connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(birth_, &CDateCombo::editChange, this, [this] { SetModified(); });
}

QLineEdit* CAsoPgID::Field(int id) const { return qobject_cast<QLineEdit*>(FindCtrl(const_cast<CAsoPgID*>(this), id)); }

bool CAsoPgID::OnInitDialog() {
  DoDataExchange(false);
  id_->setText(idLabel);
  id_->setVisible(!idLabel.isEmpty());
  return true;
}

bool CAsoPgID::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(surname_, surname);
    SetEditText(first_, first);
    SetEditText(second_, second);
    SetEditText(nip_, nip);
    SetEditText(pesel_, pesel);
    SetComboDate(birth_, birth);
    return true;
  }
  surname = EditText(surname_);
  first = EditText(first_);
  second = EditText(second_);
  nip = EditText(nip_);
  pesel = EditText(pesel_);
  birthValid = birth_->IsEmpty() || birth_->IsValid();
  birth = birthValid ? ComboDate(birth_) : 0;
  return true;
}

// Insurances.

CAsoPgUb::CAsoPgUb(const std::string* ownerNip, bool withShortName)
    : BasePage(kTemplateId), ownerNip_(ownerNip), withShortName_(withShortName) {
  SetTitle(QStringLiteral("Ubezpieczenia"));
}

PackedDate WorkMonthFirstDay() {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  return MakePackedDate(year, month, 1);
}

void CAsoPgUb::CreateControls() {
  auto* v = new QVBoxLayout(this);
  auto* codeLine = new QHBoxLayout;
  auto* codeLabel = new QLabel(QStringLiteral("&Kod tytułu ubezpieczenia:"), this);
  code_ = new CMaskEdit(QStringLiteral("9999 9 9"), this);
  SetCtrlId(code_, kCode);
  codeLabel->setBuddy(code_);
  auto* choose = new PushBtn(QStringLiteral("&..."), this);
  choose->setAutoDefault(false);
  SetCtrlId(choose, kChoose);
  codeLine->addWidget(codeLabel);
  codeLine->addWidget(code_);
  codeLine->addWidget(choose);
  codeLine->addStretch(1);
  v->addLayout(codeLine);
  auto* group = new QGroupBox(QStringLiteral("Jakim ubezpieczeniom podlega"), this);
  auto* g = new QVBoxLayout(group);
  const std::pair<int, const char*> boxes[4] = {
      {kPension, "&Emerytalne"}, {kDisability, "&Rentowe"}, {kSickness, "&Chorobowe"}, {kAccident, "&Wypadkowe"}};
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = new CheckBox(QString::fromUtf8(boxes[i].second), true, group);
    SetCtrlId(boxes_[i], boxes[i].first);
    g->addWidget(boxes_[i]);
    connect(boxes_[i], &QCheckBox::clicked, this, [this] {
      ShowDateControls();
      SetModified();
    });
  }
  v->addWidget(group);
  auto* fromLine = new QHBoxLayout;
  fromLabel_ = new QLabel(QStringLiteral("od kiedy"), this);
  from_ = new CDateCombo(this);
  SetCtrlId(from_, kFrom);
  fromLabel_->setBuddy(from_);
  fromLine->addWidget(fromLabel_);
  fromLine->addWidget(from_);
  fromLine->addStretch(1);
  v->addLayout(fromLine);
  if (ownerNip_) {
    preference_ = new CheckBox(
        QStringLiteral("&Preferencyjne składki dla rozpoczynających działalność"), true, this);
    SetCtrlId(preference_, kPreference);
    v->addWidget(preference_);
    connect(preference_, &QCheckBox::clicked, this, [this] { SetModified(); });
  } else {
    auto* toLine = new QHBoxLayout;
    auto* toLabel = new QLabel(QStringLiteral("&do kiedy"), this);
    to_ = new CDateCombo(this);
    SetCtrlId(to_, kTo);
    toLabel->setBuddy(to_);
    toLine->addWidget(toLabel);
    toLine->addWidget(to_);
    toLine->addStretch(1);
    v->addLayout(toLine);
    connect(to_, &CDateCombo::editChange, this, [this] { SetModified(); });
  }
  auto* note = new QLabel(QStringLiteral("Niepodleganie ubezpieczeniu zdrowotnemu zaznacza się w indywidualnych "
                                         "ustawieniach ZUS."),
                          this);
  note->setWordWrap(true);
  v->addWidget(note);
  if (withShortName_) {
    auto* label = new QLabel(QStringLiteral("Nazwa skrócona dla ZUS:"), this);
    shortName_ = new QLineEdit(this);
    shortName_->setMaxLength(31);
    SetCtrlId(shortName_, kShortName);
    label->setBuddy(shortName_);
    v->addWidget(label);
    v->addWidget(shortName_);
    connect(shortName_, &QLineEdit::textEdited, this, [this] {
      shortNameTyped_ = true;
      SetModified();
    });
  }
  if (ownerNip_) {
    auto* label = new QLabel(QStringLiteral("Numer rachunku ZUS:"), this);
    account_ = new QLineEdit(this);
    account_->setMaxLength(40);
    SetCtrlId(account_, kAccount);
    label->setBuddy(account_);
    v->addWidget(label);
    v->addWidget(account_);
    connect(account_, &QLineEdit::textEdited, this, [this](const QString& t) { OnAccountEdited(t); });
  }
  v->addStretch(1);
  connect(choose, &QPushButton::clicked, this, [this] {
    std::string chosen = CodeDigits(code_->GetText());
    if (!ChooseInsuranceTitle(this, year ? year : GetWorkYear(), chosen)) return;
    code_->SetText(Q(chosen));
    SetModified();
  });
  connect(code_, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(from_, &CDateCombo::editChange, this, [this] { SetModified(); });
}

void CAsoPgUb::ShowDateControls() {
  bool any = false;
  for (CheckBox* b : boxes_) any = any || b->isChecked();
  from_->setVisible(any);
  fromLabel_->setVisible(any);
  if (!preference_) return;
  if (!any) preference_->setChecked(false);
  preference_->setVisible(any);
}

void CAsoPgUb::OnAccountEdited(const QString& text) {
  const std::string typed = S(text);
  const std::string completed = CompleteZusAccountNumber(typed, accountBefore_, ownerNip_ ? *ownerNip_ : "");
  if (completed != typed) {
    account_->setText(Q(completed));
    account_->setCursorPosition(account_->text().size());
  }
  accountBefore_ = S(account_->text());
  SetModified();
}

void CAsoPgUb::UpdateZusShortName(const std::string& firstName, const std::string& surname) {
  if (shortNameTyped_) return;
  shortName = MakeZusPersonName(firstName, surname);
  if (shortName_) shortName_->setText(Q(shortName));
}

bool CAsoPgUb::OnInitDialog() {
  DoDataExchange(false);
  return true;
}

bool CAsoPgUb::DoDataExchange(bool save) {
  if (!save) {
    code_->SetText(Q(code));
    for (int i = 0; i < 4; ++i) boxes_[i]->setChecked(insured[i]);
    if (preference_) preference_->setChecked(preference);
    SetComboDate(from_, from);
    if (to_) SetComboDate(to_, to);
    if (shortName_) shortName_->setText(Q(shortName));
    if (account_) {
      account_->setText(Q(account));
      accountBefore_ = account;
    }
    ShowDateControls();
    return true;
  }
  const std::string typedCode = CompleteTitleCode(CodeDigits(code_->GetText()));
  if (!IsFullTitleCode(typedCode) && MsgBox(kBadTitleCodeMessage, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
    code_->setFocus();
    return false;
  }
  PackedDate date = from;
  if (from_->isVisibleTo(this)) {
    if (!from_->IsValid() || from_->IsEmpty()) return RefuseField(from_, LoadStringId(61223));
    date = ComboDate(from_);
    if (preference_ && preference_->isChecked() && date < kPreferenceSince)
      return RefuseField(from_, FormatStringId(65339, {FormatPackedDate(kPreferenceSince, true)}));
  }
  PackedDate last = 0;
  if (to_) {
    if (!ReadComboDate(to_, last)) return false;
    if (last != 0 && from_->isVisibleTo(this) && last < date)
      return RefuseField(to_,
                         "Współpraca nie może się skończyć przed dniem, od którego osoba podlega "
                         "ubezpieczeniom.");
  }
  if (account_) {
    const std::string message = CheckZusAccountText(EditText(account_), ownerNip_ ? *ownerNip_ : "");
    if (!message.empty() && MsgBox(message, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK) {
      account_->setFocus();
      return false;
    }
    account = EditText(account_);
  }
  code = typedCode;
  for (int i = 0; i < 4; ++i) insured[i] = boxes_[i]->isChecked();
  // A cooperating person's mark from elsewhere goes once she is saved here.
  preference = preference_ && preference_->isChecked();
  from = date;
  to = last;
  if (shortName_) shortName = EditText(shortName_);
  return true;
}

bool CAsoPgUb::OnKillActive() { return UpdateData(true); }

// The sheet.

CAsoSheet::CAsoSheet(QWidget* parent, unsigned selectPage)
    : BaseSheet(QStringLiteral("Osoba współpracująca"), 7, parent, selectPage),
      id_(std::make_unique<CAsoPgID>()),
      addr_(std::make_unique<CAddrPg>(3)),
      ub_(std::make_unique<CAsoPgUb>()) {
  AddPage(id_.get(), CAsoPgID::kTemplateId);
  AddPage(addr_.get(), CAddrPg::kTemplateId);
  AddPage(ub_.get(), CAsoPgUb::kTemplateId);
}

CAsoSheet::~CAsoSheet() = default;

void CAsoSheet::LoadFromRecord(const AsoRec& r) {
  LinkPersonFields(*id_, *ub_, r, [](auto& field, const auto& column) { field = column; });
  addr_->ShowTextFields(AddressColumns(r));
  addr_->postalCode = PostalCodeToMaskData(r.kodPoczt);
}

void CAsoSheet::StoreToRecord(AsoRec& r) const {
  LinkPersonFields(*id_, *ub_, r, [](const auto& field, auto& column) { column = field; });
  addr_->TakeTextFields(AddressColumns(r));
  r.kodPoczt = PostalCodeFromMaskData(addr_->postalCode);
  r.CutToFields();
}

bool CAsoSheet::Check() {
  BasePage* active = GetActivePage();
  if (active && !active->OnKillActive()) return false;
  for (BasePage* page : {static_cast<BasePage*>(id_.get()), static_cast<BasePage*>(addr_.get())})
    if (page->IsInitialized() && page != active) page->UpdateData(true);
  auto toId = [this](int field) {
    SetActivePage(id_.get());
    if (QWidget* w = FindCtrl(id_.get(), field)) w->setFocus();
  };
  if (id_->surname.empty()) {
    toId(CAsoPgID::kSurname);
    MsgBox("Należy podać nazwisko", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!id_->birthValid) {
    toId(CAsoPgID::kBirth);
    MsgBoxId(61223, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  ErrorRange range = kNoErrorRange;
  if (CheckNipMsg(id_->nip, false, &range)) {
    SetActivePage(id_.get());
    if (QLineEdit* nip = id_->Field(CAsoPgID::kNip)) {
      nip->setFocus();
      if (range == kNoErrorRange || range == kWholeTextRange)
        nip->selectAll();
      else
        nip->setSelection(ErrorRangeFirst(range), ErrorRangeAfter(range) - ErrorRangeFirst(range));
    }
    return false;
  }
  if (id_->pesel.empty() || !IsValidPesel(id_->pesel)) {
    const unsigned message = id_->pesel.empty() ? 65340 : 65264;
    if (MsgBoxId(message, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
      toId(CAsoPgID::kPesel);
      return false;
    }
  }
  if (addr_->IsInitialized() && !addr_->Validate(this)) return false;
  return true;
}

void CAsoSheet::OnCommand(int id) {
  if (id == IDOK) {
    if (Check()) EndDialog(IDOK);
    return;
  }
  BaseSheet::OnCommand(id);
}

// The owner's own insurance page.

namespace {

class OwnerInsurancePg : public CAsoPgUb {
 public:
  explicit OwnerInsurancePg(OwnerRecord& record) : CAsoPgUb(&nip_), record_(record) {
    nip_ = record.Nip();
    code = record.InsuranceTitle();
    const std::uint16_t flags = record.Flags();
    const std::uint16_t bits[4] = {ownerflag::kPension, ownerflag::kDisability, ownerflag::kSickness,
                                   ownerflag::kAccident};
    for (int i = 0; i < 4; ++i) insured[i] = (flags & bits[i]) != 0;
    preference = (flags & ownerflag::kPreferential) != 0;
    // A new owner's insurances are proposed from the working month, as a new
    // cooperating person's are.
    if (record.id != 0) from = record.InsuranceFrom();
    account = record.ZusAccount();
  }

 protected:
  bool DoDataExchange(bool save) override {
    nip_ = record_.Nip();
    if (!CAsoPgUb::DoDataExchange(save)) return false;
    if (!save) return true;
    record_.SetInsuranceTitle(code);
    record_.SetFlags(ownerflag::kPension, insured[0]);
    record_.SetFlags(ownerflag::kDisability, insured[1]);
    record_.SetFlags(ownerflag::kSickness, insured[2]);
    record_.SetFlags(ownerflag::kAccident, insured[3]);
    record_.SetFlags(ownerflag::kPreferential, preference);
    record_.SetInsuranceFrom(from);
    record_.SetZusAccount(account);
    return true;
  }

 private:
  std::string nip_;
  OwnerRecord& record_;
};

}  // namespace

BasePage* MakeOwnerInsurancePage(OwnerRecord& record) { return new OwnerInsurancePg(record); }
