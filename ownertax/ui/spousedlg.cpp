#include "ownertax/ui/spousedlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "firms/ui/taxoffices.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"


namespace {

const char* const kVoivodeships[] = {
    "DOLNOŚLĄSKIE",   "KUJAWSKO-POMORSKIE",  "LUBELSKIE",     "LUBUSKIE",
    "ŁÓDZKIE",        "MAŁOPOLSKIE",         "MAZOWIECKIE",   "OPOLSKIE",
    "PODKARPACKIE",   "PODLASKIE",           "POMORSKIE",     "ŚLĄSKIE",
    "ŚWIĘTOKRZYSKIE", "WARMIŃSKO-MAZURSKIE", "WIELKOPOLSKIE", "ZACHODNIOPOMORSKIE",
};

}  // namespace

SpouseDlg::SpouseDlg(std::int32_t ownerId, int year, const std::string& ownerShortName, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask | kBarHelp, parent),
      ownerId_(ownerId),
      year_(year),
      ownerShortName_(ownerShortName) {
  auto* box = new QVBoxLayout(Body());
  auto* who = new QGridLayout;
  auto edit = [&](Text t, int width) {
    auto* e = new QLineEdit(Body());
    e->setMaxLength(width);
    edits_[t] = e;
    return e;
  };
  struct Row {
    Text t;
    const char* label;
    int width;
  };
  const Row identity[] = {{kNip, "&NIP:", 10},        {kPesel, "&PESEL:", 11},
                          {kLast, "Na&zwisko:", 30},  {kFirst, "&Imię:", 15},
                          {kOffice, "&Urząd skarbowy:", 50}};
  int row = 0;
  for (const Row& r : identity) {
    auto* label = new QLabel(QString::fromUtf8(r.label), Body());
    label->setBuddy(edit(r.t, r.width));
    who->addWidget(label, row, 0);
    who->addWidget(edits_[r.t], row, 1);
    ++row;
  }
  auto* office = new QPushButton(QStringLiteral("..."), Body());
  SetCtrlId(office, kOfficeButtonId);
  who->addWidget(office, row - 1, 2);
  auto* birthLabel = new QLabel(QStringLiteral("&Data urodzenia:"), Body());
  who->addWidget(birthLabel, row, 0);
  birth_ = new CDateCombo(Body());
  birthLabel->setBuddy(birth_);
  who->addWidget(birth_, row, 1);
  ++row;
  sameAddress_ = new CheckBox(QStringLiteral("Adres taki sam jak ma ") + Q(ownerShortName), true, Body());
  SetCtrlId(sameAddress_, kSameAddressId);
  who->addWidget(sameAddress_, row, 0, 1, 3);
  box->addLayout(who);

  address_ = new QWidget(Body());
  auto* where = new QGridLayout(address_);
  where->setContentsMargins(0, 0, 0, 0);
  const Row place[] = {{kCountry, "Kraj:", 40},       {kCounty, "Powiat:", 36},   {kCommune, "Gmina:", 36},
                       {kTown, "Miejscowość:", 56},    {kStreet, "Ulica:", 65},    {kHouse, "Nr domu:", 9},
                       {kFlat, "Nr lokalu:", 10},      {kPostal, "Kod pocztowy:", 8},
                       {kPostOffice, "Poczta:", 56}};
  where->addWidget(new QLabel(QStringLiteral("Kod kraju:"), address_), 0, 0);
  auto* code = edit(kCountryCode, 2);
  code->setParent(address_);
  where->addWidget(code, 0, 1);
  auto* chooser = new QPushButton(QStringLiteral("..."), address_);
  SetCtrlId(chooser, kCountryButtonId);
  where->addWidget(chooser, 0, 2);
  where->addWidget(new QLabel(QStringLiteral("Województwo:"), address_), 1, 0);
  voivodeship_ = new QComboBox(address_);
  voivodeship_->setEditable(true);
  for (const char* v : kVoivodeships) voivodeship_->addItem(QString::fromUtf8(v));
  voivodeship_->lineEdit()->setMaxLength(36);
  where->addWidget(voivodeship_, 1, 1);
  row = 2;
  for (const Row& r : place) {
    where->addWidget(new QLabel(QString::fromUtf8(r.label), address_), row, 0);
    auto* e = edit(r.t, r.width);
    e->setParent(address_);
    where->addWidget(e, row, 1);
    ++row;
  }
  box->addWidget(address_);
  box->addStretch(1);

  connect(office, &QPushButton::clicked, this, [this] { OnCommand(kOfficeButtonId); });
  connect(chooser, &QPushButton::clicked, this, [this] { OnCommand(kCountryButtonId); });
  connect(sameAddress_, &QCheckBox::clicked, this, [this](bool on) { ShowSameAddress(on); });
  edits_[kNip]->installEventFilter(this);
  edits_[kPesel]->installEventFilter(this);
}

bool SpouseDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  setWindowTitle(QStringLiteral("%1 - dane małżonka za rok %2").arg(Q(ownerShortName_)).arg(year_));
  Show(loaded_);
  return result;
}

void SpouseDlg::Show(const SpouseRecord& r) {
  edits_[kNip]->setText(Q(r.nip));
  edits_[kLast]->setText(Q(r.lastName));
  edits_[kFirst]->setText(Q(r.firstName));
  edits_[kPesel]->setText(Q(r.pesel));
  edits_[kOffice]->setText(Q(r.taxOffice));
  birth_->SetDate(CDate(r.birthDate));
  const bool same = !r.IsEmpty() && !r.HasOwnAddress();
  if (r.IsEmpty() || same) {
    edits_[kCountryCode]->setText(QStringLiteral("PL"));
    edits_[kCountry]->setText(QStringLiteral("Polska"));
    voivodeship_->setCurrentText(Q(GetUserIniString("settings", "woj", "")));
  } else {
    edits_[kCountryCode]->setText(Q(r.countryCode));
    edits_[kCountry]->setText(Q(r.country));
    voivodeship_->setCurrentText(Q(r.voivodeship));
    edits_[kCounty]->setText(Q(r.county));
    edits_[kCommune]->setText(Q(r.commune));
    edits_[kTown]->setText(Q(r.town));
    edits_[kStreet]->setText(Q(r.street));
    edits_[kHouse]->setText(Q(r.house));
    edits_[kFlat]->setText(Q(r.flat));
    edits_[kPostal]->setText(Q(r.postalCode));
    edits_[kPostOffice]->setText(Q(r.postOffice));
  }
  sameAddress_->setChecked(same);
  ShowSameAddress(same);
}

void SpouseDlg::ShowSameAddress(bool same) {
  address_->setVisible(!same);
  adjustSize();
}

SpouseRecord SpouseDlg::ReadControls() {
  SpouseRecord r;
  r.nip = S(edits_[kNip]->text().trimmed());
  r.pesel = S(edits_[kPesel]->text().trimmed());
  if (r.IsEmpty()) return r;
  r.lastName = S(edits_[kLast]->text().trimmed());
  r.firstName = S(edits_[kFirst]->text().trimmed());
  r.taxOffice = S(edits_[kOffice]->text().trimmed());
  r.birthDate = birth_->GetDate().ToPacked();
  if (sameAddress_->isChecked()) {
    r.countryCode = SpouseRecord::kSameAddress;
  } else {
    r.countryCode = S(edits_[kCountryCode]->text().trimmed());
    r.country = S(edits_[kCountry]->text().trimmed());
    r.voivodeship = S(voivodeship_->currentText().trimmed());
    r.county = S(edits_[kCounty]->text().trimmed());
    r.commune = S(edits_[kCommune]->text().trimmed());
    r.town = S(edits_[kTown]->text().trimmed());
    r.street = S(edits_[kStreet]->text().trimmed());
    r.house = S(edits_[kHouse]->text().trimmed());
    r.flat = S(edits_[kFlat]->text().trimmed());
    r.postalCode = S(edits_[kPostal]->text().trimmed());
    r.postOffice = S(edits_[kPostOffice]->text().trimmed());
    SetUserIniString("settings", "woj", r.voivodeship.c_str());
  }
  r.CutToFields();
  return r;
}

bool SpouseDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edits_[kNip]) LookupByNip();
    if (watched == edits_[kPesel]) LookupByPesel();
  }
  return BaseDlg::eventFilter(watched, event);
}

void SpouseDlg::LookupByNip() {
  const std::string nip = S(edits_[kNip]->text().trimmed());
  if (nip.size() != 10 || !edits_[kPesel]->text().isEmpty() || !edits_[kLast]->text().isEmpty()) return;
  SpouseRecord found;
  if (!FillSpouseFromCooperating(ownerId_, true, nip, found) && !FillSpouseFromOwner(nip, found)) return;
  found.nip = nip;
  found.taxOffice = found.taxOffice.empty() ? S(edits_[kOffice]->text()) : found.taxOffice;
  Show(found);
}

void SpouseDlg::LookupByPesel() {
  const std::string pesel = S(edits_[kPesel]->text().trimmed());
  if (pesel.size() != 11 || !edits_[kNip]->text().isEmpty() || !edits_[kLast]->text().isEmpty()) return;
  SpouseRecord found;
  if (!FillSpouseFromCooperating(ownerId_, false, pesel, found)) return;
  found.pesel = pesel;
  found.taxOffice = S(edits_[kOffice]->text());
  Show(found);
}

void SpouseDlg::OnCommand(int id) {
  switch (id) {
    case kCountryButtonId: {
      std::string code = S(edits_[kCountryCode]->text()), name;
      if (!ChooseCode("country", 2, code, &name, false)) return;
      edits_[kCountryCode]->setText(Q(code));
      edits_[kCountry]->setText(Q(name));
      if (code == "PL")
        voivodeship_->setFocus();
      else
        edits_[kStreet]->setFocus();
      return;
    }
    case kOfficeButtonId: {
      CUrzBroDlg dlg(S(edits_[kOffice]->text()), this);
      if (dlg.DoModal() == IDOK) edits_[kOffice]->setText(Q(dlg.chosen.name));
      return;
    }
    default:
      BaseDlg::OnCommand(id);
  }
}

bool SpouseDlg::Save(const SpouseRecord& r) {
  if (!SaveSpouseRecord(r, ownerId_, year_)) return false;
  loaded_ = r;
  BaseDlg::OnOK();
  return true;
}

void SpouseDlg::OnOK() {
  const SpouseRecord r = ReadControls();
  if (r == loaded_) {
    BaseDlg::OnOK();
    return;
  }
  if (!r.nip.empty()) {
    ErrorRange bad = kNoErrorRange;
    if (CheckNipMsg(r.nip, false, &bad)) {
      edits_[kNip]->setFocus();
      if (bad != kNoErrorRange) {
        const int first = ErrorRangeFirst(bad), after = ErrorRangeAfter(bad);
        edits_[kNip]->setSelection(first, (after == kRangeToEnd ? edits_[kNip]->text().size() : after) - first);
      }
      return;
    }
  }
  if (r.IsEmpty()) {
    if (MsgBox("Brak NIP i PESEL oznacza brak małżonka", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    Save(r);
    return;
  }
  auto refuse = [](QWidget* field, const char* text) {
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
  };
  if (r.lastName.empty()) return refuse(edits_[kLast], "Trzeba podać nazwisko");
  if (r.firstName.empty()) return refuse(edits_[kFirst], "Trzeba podać imię");
  if (birth_->IsEmpty() || !birth_->IsValid() || r.birthDate == 0)
    return refuse(birth_, "Niepoprawna data urodzenia");
  if (!r.pesel.empty() && !IsValidPesel(r.pesel)) {
    MsgBoxId(65264, MB_OK | MB_ICONEXCLAMATION);
    edits_[kPesel]->setFocus();
    return;
  }
  Save(r);
}

void SpouseDlg::OnCancel() {
  const int answer = ownertaxui::AskToSaveOnCancel(!(ReadControls() == loaded_));
  if (answer == IDYES)
    OnOK();
  else if (answer == IDNO)
    BaseDlg::OnCancel();
}

void ShowSpouseDlg(std::int32_t ownerId, int year, const std::string& ownerShortName, QWidget* parent) {
  SpouseDlg dlg(ownerId, year, ownerShortName, parent);
  if (!dlg.Load()) return;
  dlg.DoModal();
}
