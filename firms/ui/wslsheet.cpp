/*
 * Builds the modal sheet for one owner's data, from personal details and address to tax office,
 * bank account, shares and an optional insurance page. The pages work on the sheet's record_ and
 * shares_: the constructor loads both and fills the pages, and OK runs Store, which collects the
 * pages through TakePages and then writes to the database. A refusal at any step leaves the sheet
 * open. The insurance page and the income viewer are supplied from outside through two setters,
 * and without them the sheet does without that page and button. RunOwnerSheet is the entry point
 * and answers with the owner's ID, or 0 when nothing was stored.
 */
#include "firms/ui/wslsheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "bank/ui/controls/bankpg.h"
#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/commands.h"
#include "firms/ui/addressglue.h"
#include "firms/ui/uikit.h"
#include "firms/ui/urzadpg.h"

namespace {

// Empty until a factory is set, in which case the sheet has no insurance page.
OwnerInsurancePageFactory& InsuranceFactory() {
  static OwnerInsurancePageFactory factory;
  return factory;
}

// A doubtful number is not refused outright: the user is asked, and if he does not want to correct
// it, true is returned and the number is kept as typed. Otherwise the field is selected for
// retyping.
bool AcceptOwnerNumber(QLineEdit* edit, const char* kind, const std::string& text, const std::string& reason) {
  if (reason.empty() || !AskToCorrectNumber(kind, text, reason)) return true;
  edit->setFocus();
  edit->selectAll();
  return false;
}

// A share as typed: "1" or "100%" the whole, "n/d" a fraction, a whole
// percentage ("50", "50%") in percent mode, a decimal one reduced.
bool ParseShareText(const QString& typed, ShareRatio& out) {
  QString text = typed.trimmed();
  if (text.endsWith(QLatin1Char('%'))) text.chop(1);
  text = text.trimmed();
  // "1" without a percent sign means the whole, while "1%" goes on to the percentage branch and
  // gives 1/100. The original text is tested because the sign has already been cut from the copy.
  if (text == QStringLiteral("1") && !typed.contains(QLatin1Char('%'))) {
    out = ShareRatio::Whole();
    return true;
  }
  if (text.contains(QLatin1Char('/'))) {
    const QStringList parts = text.split(QLatin1Char('/'));
    bool okN = false, okD = false;
    const int n = parts.value(0).trimmed().toInt(&okN);
    const int d = parts.value(1).trimmed().toInt(&okD);
    // The size test refuses "1/2/3", and a missing part such as in "1/" fails to convert. The
    // limit of 32767 keeps both numbers within a signed 16-bit range.
    if (parts.size() != 2 || !okN || !okD || n <= 0 || d <= 0 || n > 32767 || d > 32767)
      return false;
    out = {0, n, d};
    return true;
  }
  bool whole = false;
  const int percent = text.toInt(&whole);
  // A whole percentage keeps 100 as its denominator: "50%" becomes {1, 50, 100}, where the leading
  // 1 marks percent mode. 0 and 101 are refused.
  if (whole) {
    if (percent <= 0 || percent > 100) return false;
    out = {1, percent, 100};
    return true;
  }
  // Parsing goes into a separate object, so out is untouched when the text is refused.
  ShareRatio parsed;
  if (!parsed.ParsePercent(S(text))) return false;
  out = parsed;
  return true;
}

QString MonthText(int year, int month, bool from) {
  // Years at or beyond the two limits stand for an open end and are shown in words, not as a date.
  if (from && year <= kShareOpenFromYear) return QStringLiteral("od zawsze");
  if (!from && year >= kShareOpenToYear) return QStringLiteral("bez końca");
  return Q(FormatMonthYear(year, month));
}

}  // namespace

// Returns the factory that was set before, so a caller can put it back. The sheet asks for it in
// its constructor, so it has to be set before a sheet is made.
OwnerInsurancePageFactory SetOwnerInsurancePageFactory(OwnerInsurancePageFactory factory) {
  return std::exchange(InsuranceFactory(), std::move(factory));
}

// Personal data.

CWslDanePg::CWslDanePg(OwnerRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Dane osobowe"), parent) {}

void CWslDanePg::CreateControls() {
  FormRows rows(this);
  surname_ = rows.Edit(QStringLiteral("&Nazwisko:"), 30, 30);
  first_ = rows.Edit(QStringLiteral("&Imię:"), 15, 16);
  second_ = rows.Edit(QStringLiteral("&Drugie imię:"), 15, 16);
  father_ = rows.Edit(QStringLiteral("Imię &ojca:"), 15, 16);
  mother_ = rows.Edit(QStringLiteral("Imię &matki:"), 15, 16);
  birthDate_ = rows.Date(QStringLiteral("Data &urodzenia:"));
  birthPlace_ = rows.Edit(QStringLiteral("Miejsce u&rodzenia:"), 30, 30);
  nip_ = rows.Edit(QStringLiteral("NI&P:"), 15, 16);
  pesel_ = rows.Edit(QStringLiteral("P&ESEL:"), 11, 12);
  code_ = rows.Edit(QStringLiteral("&Kod:"), 5, 6);
  zusShortName_ = rows.Edit(QStringLiteral("Nazwa skrócona dla &ZUS:"), 31, 31);
  pdfPassword_ = rows.Edit(QStringLiteral("&Hasło PDF:"), 32, 20);
  pdfPassword_->setEchoMode(QLineEdit::Password);
  taxFree_ = rows.Check(QStringLiteral("Odliczać kwotę &wolną od podatku"));
  estate_ = rows.Check(QStringLiteral("Przedsiębiorstwo w &spadku"));
  deathDate_ = rows.Date(QStringLiteral("Da&ta śmierci:"));
  fromFlat_ = rows.Check(QStringLiteral("W 2022 r. powrót na skalę z podatku &liniowego"));
  fromLumpSum_ = rows.Check(QStringLiteral("W 2022 r. powrót na skalę z ry&czałtu"));
  rows.Stretch();
  ConnectModified(this);
  // The date of death goes with the estate mark.
  connect(estate_, &QCheckBox::toggled, deathDate_, &QWidget::setEnabled);
  // A valid PESEL gives the birth date, as on the employee's sheet.
  connect(pesel_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const std::string pesel = S(text.trimmed());
    if (IsValidPesel(pesel)) SetComboDate(birthDate_, BirthDateFromPesel(pesel));
  });
}

bool CWslDanePg::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(surname_, record_.Surname());
    SetEditText(first_, record_.FirstName());
    SetEditText(second_, record_.SecondName());
    SetEditText(father_, record_.FatherName());
    SetEditText(mother_, record_.MotherName());
    SetComboDate(birthDate_, record_.BirthDate());
    SetEditText(birthPlace_, record_.BirthPlace());
    SetEditText(nip_, record_.Nip());
    SetEditText(pesel_, record_.Pesel());
    SetEditText(code_, record_.Code());
    SetEditText(zusShortName_, record_.ZusShortName());
    SetEditText(pdfPassword_, record_.PdfPassword());
    taxFree_->setChecked(record_.DeductsTaxFreeAmount());
    estate_->setChecked(record_.IsEstate());
    // Without the estate mark the date is shown empty, even if the record holds one.
    SetComboDate(deathDate_, record_.IsEstate() ? record_.DeathDate() : 0);
    // toggled is not emitted when setChecked leaves the box as it was, so the date's state is also
    // set here by hand.
    deathDate_->setEnabled(record_.IsEstate());
    fromFlat_->setChecked((record_.Sw2022() & 1) != 0);
    fromLumpSum_->setChecked((record_.Sw2022() & 2) != 0);
    return true;
  }
  const std::string surname = EditText(surname_);
  if (surname.empty()) return RefuseField(surname_, "Podaj nazwisko właściciela.");
  PackedDate birth = 0;
  if (!ReadComboDate(birthDate_, birth)) return false;
  // Stays 0 without the estate mark, so clearing the mark also clears the stored date of death
  // further down.
  PackedDate death = 0;
  if (estate_->isChecked()) {
    if (!ReadComboDate(deathDate_, death)) return false;
    // 0 means no date, so the order is checked when both dates are given; the same day is
    // accepted.
    if (death != 0 && birth != 0 && death < birth)
      return RefuseField(deathDate_, "Data śmierci nie może być wcześniejsza niż data urodzenia.");
    if (death != 0 && GetToday().ToPacked() < death)
      return RefuseField(deathDate_, "Data śmierci nie może być późniejsza niż dzisiejsza.");
  }
  const std::string nip = EditText(nip_);
  // An empty NIP is allowed and skips the check; the same goes for the PESEL below.
  if (!nip.empty() && !AcceptOwnerNumber(nip_, "NIP", nip, ValidateNip(nip, false, false))) return false;
  const std::string pesel = EditText(pesel_);
  if (!pesel.empty() && !IsValidPesel(pesel) &&
      !AcceptOwnerNumber(pesel_, "PESEL", pesel, "niepoprawna cyfra kontrolna lub długość numeru PESEL"))
    return false;
  // The record is written from here on, after the last check, so a refused page leaves it entirely
  // unchanged.
  record_.SetSurname(surname);
  record_.SetFirstName(EditText(first_));
  record_.SetSecondName(EditText(second_));
  record_.SetFatherName(EditText(father_));
  record_.SetMotherName(EditText(mother_));
  record_.SetBirthDate(birth);
  record_.SetBirthPlace(EditText(birthPlace_));
  record_.SetNip(nip);
  record_.SetPesel(pesel);
  record_.SetCode(EditText(code_));
  record_.SetZusShortName(EditText(zusShortName_));
  record_.SetPdfPassword(S(pdfPassword_->text()));
  record_.SetFlags(ownerflag::kTaxFreeAmount, taxFree_->isChecked());
  record_.SetFlags(ownerflag::kEstate, estate_->isChecked());
  record_.SetDeathDate(death);
  // The two lowest bits are replaced and the others kept: a stored 6 with just the first box
  // ticked becomes 4 | 1 = 5.
  record_.SetSw2022(static_cast<std::uint8_t>((record_.Sw2022() & ~3u) |
                                              (fromFlat_->isChecked() ? 1u : 0u) |
                                              (fromLumpSum_->isChecked() ? 2u : 0u)));
  return true;
}

// Shares.

namespace {

OwnerSourceIncomeViewer& IncomeViewer() {
  static OwnerSourceIncomeViewer viewer;
  return viewer;
}

}  // namespace

// Like the insurance factory's setter, this hands back the previous viewer.
OwnerSourceIncomeViewer SetOwnerSourceIncomeViewer(OwnerSourceIncomeViewer viewer) {
  return std::exchange(IncomeViewer(), std::move(viewer));
}

// An owner ID of 0, a new owner, leaves out the income button, as there is nothing stored to show
// yet. Without editable the page can be read but not changed, and its hint says so.
CWslUdzialyPg::CWslUdzialyPg(std::vector<OwnerShareRow>& rows, bool editable, QWidget* parent,
                             std::int32_t ownerId)
    : EntryVectorPage(rows, QStringLiteral("Udziały"),
                    editable ? QStringLiteral("Udziały właściciela w firmach i innych źródłach "
                                              "przychodów; udział wpisz jako procent (50), "
                                              "ułamek (1/3) lub 1 (całość).")
                             : QStringLiteral("Nie masz prawa określać źródeł przychodów tego "
                                              "właściciela."),
                    parent),
      editable_(editable),
      ownerId_(ownerId) {}

void CWslUdzialyPg::CreateControls() {
  // The base class goes first, because the editors and buttons disabled below must already exist.
  EntryListPage::CreateControls();
  for (QWidget* w : std::initializer_list<QWidget*>{source_, from_, to_, share_, AddButton(),
                                                    ChangeButton(), RemoveButton()})
    w->setEnabled(editable_);
  if (IncomeViewer() && ownerId_ != 0) {
    income_ = new QPushButton(QStringLiteral("&Przychody..."), this);
    layout()->addWidget(income_);
    connect(income_, &QPushButton::clicked, this, [this] {
      const int row = List()->currentIndex().row();
      // The viewer is tested again at the click, since it may have been withdrawn after the button
      // was made.
      if (row < 0 || row >= Count() || !IncomeViewer()) return;
      IncomeViewer()(this, ownerId_, At(row).isFirm, At(row).sourceId);
    });
  }
}

QStringList CWslUdzialyPg::Columns() const {
  return {QStringLiteral("Źródło"), QStringLiteral("Od"), QStringLiteral("Do"),
          QStringLiteral("Udział")};
}

QStringList CWslUdzialyPg::RowTexts(int row) const {
  const OwnerShareRow& r = At(row);
  return {(r.isFirm ? QStringLiteral("firma: ") : QStringLiteral("źródło: ")) + Q(r.sourceName),
          MonthText(r.fromYear, r.fromMonth, true), MonthText(r.toYear, r.toMonth, false),
          Q(r.share.Format())};
}

void CWslUdzialyPg::CreateEditors(QHBoxLayout* line) {
  source_ = new DropList(this);
  std::vector<ShareSource> sources;
  ListShareSources(sources);
  for (const ShareSource& s : sources)
    source_->addItem(
        (s.isFirm ? QStringLiteral("firma: ") : QStringLiteral("źródło: ")) + Q(s.name),
        QVariantList{s.isFirm, s.id});
  source_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 30);
  from_ = new CMonthCombo(this);
  to_ = new CMonthCombo(this);
  share_ = new QLineEdit(this);
  share_->setMaxLength(12);
  share_->setMaximumWidth(QFontMetrics(font()).averageCharWidth() * 10);
  line->addWidget(source_, 1);
  line->addWidget(new QLabel(QStringLiteral("od:"), this));
  line->addWidget(from_);
  line->addWidget(new QLabel(QStringLiteral("do:"), this));
  line->addWidget(to_);
  line->addWidget(new QLabel(QStringLiteral("udział:"), this));
  line->addWidget(share_);
}

void CWslUdzialyPg::ShowEntry(int row) {
  const OwnerShareRow& r = At(row);
  // The key must be built as in CreateEditors, a pair of firm mark and ID, because a firm and
  // another source may share the same number. A source missing from the list gives index -1, and
  // ReadEntry then asks for a choice.
  source_->setCurrentIndex(source_->findData(QVariantList{r.isFirm, r.sourceId}));
  // An open end is shown as an empty month, which ReadEntry turns back into an open end.
  from_->SetMonth(r.fromYear <= kShareOpenFromYear ? CMonth() : CMonth(r.fromYear, r.fromMonth));
  to_->SetMonth(r.toYear >= kShareOpenToYear ? CMonth() : CMonth(r.toYear, r.toMonth));
  share_->setText(Q(r.share.Format()));
}

bool CWslUdzialyPg::ReadEntry(int row) {
  if (source_->currentIndex() < 0)
    return RefuseField(source_, "Wybierz firmę lub źródło przychodów.");
  OwnerShareRow r;
  const QVariantList key = source_->currentData().toList();
  r.isFirm = key.value(0).toBool();
  r.sourceId = key.value(1).toInt();
  // The prefix is cut at the first ": " and the rest kept whole, so "firma: Alfa: Beta" gives
  // "Alfa: Beta".
  r.sourceName = S(source_->currentText().section(QStringLiteral(": "), 1));
  for (CMonthCombo* c : {from_, to_})
    if (!c->IsEmpty() && !c->IsValid()) return RefuseField(c, "Błędny miesiąc");
  // An empty month leaves the years and months that a new OwnerShareRow starts with.
  if (!from_->IsEmpty()) {
    r.fromYear = from_->GetMonth().year();
    r.fromMonth = from_->GetMonth().month();
  }
  if (!to_->IsEmpty()) {
    r.toYear = to_->GetMonth().year();
    r.toMonth = to_->GetMonth().month();
  }
  if (!ParseShareText(share_->text(), r.share))
    return RefuseField(share_, "Niepoprawny udział: wpisz procent (50), ułamek (1/3) lub 1.");
  // The change is tried on a copy and checked together with the other shares; entries_ is replaced
  // after the check passes, so a refused entry leaves the list as it was.
  std::vector<OwnerShareRow> next = entries_;
  Put(next, row, r);
  const std::string reason = CheckOwnerShares(next, nullptr);
  if (!reason.empty()) return RefuseField(share_, reason);
  entries_ = std::move(next);
  return true;
}

// Checks the whole list again and passes on the index of the offending row through bad.
std::string CWslUdzialyPg::CheckAll(int* bad) { return CheckOwnerShares(entries_, bad); }

// The sheet.

CWslSheet::CWslSheet(std::int32_t ownerId, bool sharesEditable, QWidget* parent)
    : BaseSheet(QStringLiteral("Dane właściciela"), 1, parent), sharesEditable_(sharesEditable) {
  // The sheet counts as loaded when both the owner and his shares were read; for a new owner
  // nothing is read and loaded_ keeps its initial value.
  if (ownerId != 0) loaded_ = record_.Load(ownerId) && LoadOwnerShares(ownerId, shares_);
  danePg_ = std::make_unique<CWslDanePg>(record_);
  addrPg_ = std::make_unique<CAddrPg>(1);
  urzadPg_ = std::make_unique<CUrzadPg>();
  udzialyPg_ = std::make_unique<CWslUdzialyPg>(shares_, sharesEditable, nullptr, ownerId);
  bankPg_ = std::make_unique<CBankPg>();
  // The account and the tax office are handed over here and taken back in TakePages, since those
  // two pages hold their own copies instead of working on the record.
  bankPg_->SetAccount(record_.BankAccount());
  // Shown from the e-mail's new place, else from the older one (cleared at
  // saving).
  if (ownerId != 0) ShowAddressPage(record_, *addrPg_, record_.PostalCode(), record_.Email());
  urzadPg_->officeName = record_.TaxOffice();
  AddPage(danePg_.get());
  AddPage(addrPg_.get());
  AddPage(urzadPg_.get(), CUrzadPg::kTemplateId);
  AddPage(bankPg_.get(), CBankPg::kTemplateId);
  AddPage(udzialyPg_.get());
  if (InsuranceFactory()) {
    // The sheet takes ownership of the page, and a factory may answer null to leave it out.
    insurancePg_.reset(InsuranceFactory()(record_));
    if (insurancePg_) AddPage(insurancePg_.get());
  }
}

// Defined here, where the page classes are complete, as unique_ptr needs that to delete them.
CWslSheet::~CWslSheet() = default;

bool CWslSheet::TakePages() {
  if (!TakeShownPages(this)) return false;
  // The address page is validated once its controls exist; before that it holds what the
  // constructor put there.
  if (addrPg_->IsInitialized() && !addrPg_->Validate(this)) return false;
  // The surname is tested in the record and not in the field, so the rule also holds if the
  // personal page was not among the pages taken.
  if (record_.Surname().empty()) {
    SetActivePage(danePg_.get());
    MsgBox("Podaj nazwisko właściciela.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // TakeAddressPage writes the address into the record and returns the postal code, which is
  // stored separately.
  record_.SetPostalCode(TakeAddressPage(record_, *addrPg_));
  record_.SetEmail(addrPg_->email);
  record_.SetBankAccount(bankPg_->GetAccount());
  record_.SetTaxOffice(urzadPg_->officeName);
  return true;
}

bool CWslSheet::Store() {
  if (!TakePages()) return false;
  // Null is passed when the user may not edit the shares, so his sheet does not offer any list for
  // saving.
  const std::vector<OwnerShareRow>* shares = sharesEditable_ ? &shares_ : nullptr;
  if (record_.id == 0) {
    if (!CreateOwner(record_)) return false;
    // A new owner is created first, because his shares need his ID. If saving them fails the sheet
    // stays open, and as record_.id is then set, the next OK takes the other branch and does not
    // create him twice.
    if (shares && !shares->empty() && !SaveOwnerWithShares(record_, shares)) return false;
  } else if (!SaveOwnerWithShares(record_, shares)) {
    return false;
  }
  SetSheetModified(false);
  return true;
}

void CWslSheet::OnCommand(int id) {
  if (id == IDOK) {
    // The sheet closes after a successful save; otherwise it stays open with what the user typed.
    if (Store()) EndDialog(IDOK);
    return;
  }
  BaseSheet::OnCommand(id);
}

std::int32_t RunOwnerSheet(std::int32_t ownerId, bool sharesEditable, QWidget* parent) {
  CWslSheet sheet(ownerId, sharesEditable, parent);
  // A failed load and a cancelled sheet both give 0, which callers take as nothing to update.
  if (!sheet.IsLoaded()) return 0;
  if (sheet.DoModal() != IDOK) return 0;
  return sheet.Record().id;
}
