#include "firms/ui/firmpages.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/ui/uikit.h"

namespace {

KsefTokenService& TokenService() {
  static KsefTokenService service;
  return service;
}

// A check box bound to bits of the firm's flag word (inverted: checked while
// the bits are clear).
void ShowFlag(CheckBox* box, const FirmRecord& r, std::uint32_t mask, bool inverted = false) {
  box->setChecked(r.HasFlag(mask) != inverted);
}
void TakeFlag(CheckBox* box, FirmRecord& r, std::uint32_t mask, bool inverted = false) {
  r.SetFlag(mask, box->isChecked() != inverted);
}

// A wrong NIP or REGON is told; the user keeps it (OK) or corrects it.
bool AcceptNumber(QLineEdit* edit, const char* kind, const std::string& text, const std::string& reason) {
  if (reason.empty() || !AskToCorrectNumber(kind, text, reason)) return true;
  edit->setFocus();
  edit->selectAll();
  return false;
}

QGroupBox* Group(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  return box;
}

}  // namespace

void SetKsefTokenService(KsefTokenService service) { TokenService() = std::move(service); }
const KsefTokenService& GetKsefTokenService() { return TokenService(); }

int NumEditInt(const CNumEdit* edit) {
  const CAmount a = edit->GetAmount();
  return a.IsNull() ? 0 : static_cast<int>(a.GetRaw() / 10000);
}

void SetNumEditInt(CNumEdit* edit, int value) {
  edit->SetAmount(CAmount::FromRaw(static_cast<std::int64_t>(value) * 10000));
}

KsefTokenBox::KsefTokenBox(const QString& title, int module, QWidget* parent)
    : QWidget(parent), module_(module) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = Group(title, this);
  outer->addWidget(box);
  FormRows rows(box);
  token_ = rows.Edit(QStringLiteral("&Token:"), 64, 40);
  token_->setEchoMode(QLineEdit::Password);
  environment_ = new DropList(box);
  environment_->addItem(QStringLiteral("produkcyjne"));
  environment_->addItem(QStringLiteral("demonstracyjne"));
  rows.Add(QStringLiteral("Śr&odowisko:"), environment_);
  note_ = new QLabel(box);
  note_->setWordWrap(true);
  rows.AddWide(note_);
  auto* buttons = new QHBoxLayout;
  generate_ = new PushBtn(QStringLiteral("Wygeneruj token"), box);
  revoke_ = new PushBtn(QStringLiteral("Unieważnij token"), box);
  buttons->addWidget(generate_);
  buttons->addWidget(revoke_);
  buttons->addStretch(1);
  rows.Grid()->addLayout(buttons, rows.Grid()->rowCount(), 0, 1, 2);
  if (module_ == 2) {
    // The certificate of invoices issued offline belongs with the invoicing token.
    offlineState_ = new QLabel(box);
    offlineState_->setWordWrap(true);
    rows.AddWide(offlineState_);
    auto* line = new QHBoxLayout;
    offline_ = new PushBtn(QStringLiteral("Certyfikat do faktur offline..."), box);
    line->addWidget(offline_);
    line->addStretch(1);
    rows.Grid()->addLayout(line, rows.Grid()->rowCount(), 0, 1, 2);
    offline_->setEnabled(static_cast<bool>(TokenService().enrollOffline));
    connect(offline_, &QPushButton::clicked, this, [this] {
      if (TokenService().enrollOffline) TokenService().enrollOffline(this, firmId_, Demo());
      ShowOfflineState();
    });
    connect(environment_, &QComboBox::currentIndexChanged, this, [this] { ShowOfflineState(); });
  }
  // The commands belong to the KSeF client; until it is installed they wait.
  const bool installed = TokenService().generate && TokenService().revoke;
  generate_->setEnabled(installed);
  revoke_->setEnabled(installed);
  connect(token_, &QLineEdit::textEdited, this, &KsefTokenBox::changed);
  connect(environment_, &QComboBox::currentIndexChanged, this, &KsefTokenBox::changed);
  connect(generate_, &QPushButton::clicked, this, [this] {
    std::string token;
    if (TokenService().generate && TokenService().generate(this, firmId_, module_, Demo(), token)) {
      token_->setText(Q(token));
      note_->clear();
      emit changed();
    }
  });
  connect(revoke_, &QPushButton::clicked, this, [this] {
    if (TokenService().revoke && TokenService().revoke(this, firmId_, module_, Demo(), Token())) {
      token_->clear();
      emit changed();
    }
  });
}

void KsefTokenBox::Show(const std::string& token, bool demo, bool unreadable) {
  token_->setText(Q(token));
  environment_->setCurrentIndex(demo ? 1 : 0);
  ShowOfflineState();
  note_->setText(unreadable ? QStringLiteral("Zapisanego tokenu nie można odczytać na tym "
                                             "komputerze; zostanie zachowany, dopóki nie "
                                             "wpiszesz nowego.")
                            : QString());
}

void KsefTokenBox::ShowOfflineState() {
  if (!offlineState_) return;
  const std::string text = TokenService().describeOffline && firmId_ != 0
                               ? TokenService().describeOffline(firmId_, Demo())
                               : std::string();
  offlineState_->setText(Q(text));
}

std::string KsefTokenBox::Token() const { return S(token_->text().trimmed()); }
bool KsefTokenBox::Demo() const { return environment_->currentIndex() == 1; }

// Identification.

CFirmaIdPg::CFirmaIdPg(FirmRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Identyfikacja"), parent) {}

void CFirmaIdPg::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  auto* top = new QWidget(this);
  FormRows rows(top);
  shortName_ = rows.Edit(QStringLiteral("Nazwa &skrócona:"), 60, 50);
  fullName_ = rows.Edit(QStringLiteral("Nazwa &pełna:"), 255, 50);
  alias_ = rows.Edit(QStringLiteral("&Alias:"), 30, 30);
  nip_ = rows.Edit(QStringLiteral("&NIP:"), 15, 16);
  regon_ = rows.Edit(QStringLiteral("&REGON:"), 9, 12);
  legalPerson_ = rows.Check(QStringLiteral("Oso&ba prawna?"));
  privateRental_ = rows.Check(QStringLiteral("Najem prywatny"));
  pdfPassword_ = rows.Edit(QStringLiteral("&Hasło PDF:"), 32, 20);
  pdfPassword_->setEchoMode(QLineEdit::Password);
  outer->addWidget(top);
  token_ = new KsefTokenBox(QStringLiteral("KSeF: token księgowości"), 1, this);
  outer->addWidget(token_);
  outer->addStretch(1);
  ConnectModified(this);
  connect(token_, &KsefTokenBox::changed, this, [this] { SetModified(); });
}

bool CFirmaIdPg::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(shortName_, record_.ShortName());
    SetEditText(fullName_, record_.fullName);
    SetEditText(alias_, record_.Alias());
    SetEditText(nip_, record_.Nip());
    SetEditText(regon_, record_.Regon());
    ShowFlag(legalPerson_, record_, firmflag::kLegalPerson);
    ShowFlag(privateRental_, record_, firmflag::kPrivateRental);
    SetEditText(pdfPassword_, record_.PdfPassword());
    token_->SetFirmId(record_.id);
    token_->Show(record_.token1, record_.demo1 != 0, record_.token1Unreadable);
    return true;
  }
  const std::string shortName = EditText(shortName_);
  if (shortName.empty()) return RefuseField(shortName_, "Podaj nazwę skróconą firmy.");
  const std::string nip = EditText(nip_);
  if (!nip.empty() && !AcceptNumber(nip_, "NIP", nip, ValidateNip(nip, false, false))) return false;
  const std::string regon = EditText(regon_);
  if (!regon.empty() && !IsValidRegon9(regon) &&
      !AcceptNumber(regon_, "REGON", regon, "niepoprawna cyfra kontrolna lub długość numeru REGON"))
    return false;
  record_.SetShortName(shortName);
  record_.fullName = EditText(fullName_);
  record_.SetAlias(EditText(alias_));
  record_.SetNip(nip);
  record_.SetRegon(regon);
  TakeFlag(legalPerson_, record_, firmflag::kLegalPerson);
  const bool wasRental = record_.IsPrivateRental();
  TakeFlag(privateRental_, record_, firmflag::kPrivateRental);
  // The code byte follows the private rental as the record's rules read it.
  if (record_.IsPrivateRental())
    record_.SetCodeByte(131);
  else if (wasRental && record_.CodeByte() == 131)
    record_.SetCodeByte(1);
  record_.SetPdfPassword(S(pdfPassword_->text()));
  const std::string token = token_->Token();
  if (token != record_.token1) {
    record_.token1 = token;
    record_.token1Unreadable = false;
  }
  record_.demo1 = token_->Demo() ? 1 : 0;
  return true;
}

// Registration and business.

CFirmaRegPg::CFirmaRegPg(FirmRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Rejestracja i działalność"), parent) {}

void CFirmaRegPg::CreateControls() {
  FormRows rows(this);
  authority_ = rows.Edit(QStringLiteral("&Organ rejestrowy:"), 60, 50);
  registerName_ = rows.Edit(QStringLiteral("Nazwa &rejestru:"), 60, 50);
  registerNo_ = rows.Edit(QStringLiteral("&Numer w rejestrze:"), 11, 14);
  registerDate_ = rows.Date(QStringLiteral("&Data rejestracji:"));
  kind_ = rows.Edit(QStringLiteral("Rodza&j działalności:"), 50, 50);
  place_ = rows.Edit(QStringLiteral("&Miejsce działalności:"), 30, 30);
  start_ = rows.Date(QStringLiteral("Da&ta rozpoczęcia działalności:"));
  end_ = rows.Date(QStringLiteral("Data &zakończenia działalności:"));
  numbering_ = rows.Edit(QStringLiteral("&Format numerów dokumentów:"), 15, 16);
  ekd_ = rows.Edit(QStringLiteral("Kod &EKD:"), 10, 12);
  signerFirst_ = rows.Edit(QStringLiteral("&Imię podpisującego deklaracje:"), 15, 16);
  signerLast_ = rows.Edit(QStringLiteral("Naz&wisko podpisującego deklaracje:"), 30, 30);
  stocktakingDate_ = rows.Date(QStringLiteral("Data &spisu z natury:"));
  stocktakingTax_ = new UNumEdit8d2(this);
  rows.Add(QStringLiteral("&Podatek od spisu z natury:"), stocktakingTax_);
  vat7Address_ =
      rows.Check(QStringLiteral("Na VAT-7 drukować &adres działalności\na nie - zamieszkania"));
  jpkBefore2018_ = rows.Check(QStringLiteral("Składać JPK_VAT przed rokiem 2018"));
  checkBuyers_ = rows.Check(QStringLiteral(
      "Sprawdzać nabywców w giełdzie długów przy wystawianiu niezapłaconej faktury"));
  rows.Stretch();
  ConnectModified(this);
}

bool CFirmaRegPg::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(authority_, record_.RegAuthority());
    SetEditText(registerName_, record_.RegName());
    SetEditText(registerNo_, record_.RegNumber());
    SetComboDate(registerDate_, record_.RegDate());
    SetEditText(kind_, record_.BusinessKind());
    SetEditText(place_, record_.BusinessPlace());
    SetComboDate(start_, record_.StartDate());
    SetComboDate(end_, record_.EndDate());
    SetEditText(numbering_, record_.NumberFormat());
    SetEditText(ekd_, record_.Ekd());
    SetEditText(signerFirst_, record_.SignerFirstName());
    SetEditText(signerLast_, record_.SignerSurname());
    SetComboDate(stocktakingDate_, record_.StocktakingDate());
    stocktakingTax_->SetAmount(record_.StocktakingTax());
    ShowFlag(vat7Address_, record_, firmflag::kVat7BusinessAddress);
    ShowFlag(jpkBefore2018_, record_, firmflag::kJpkVatBefore2018);
    ShowFlag(checkBuyers_, record_, firmflag::kCheckBuyersDebt);
    return true;
  }
  PackedDate registered = 0, start = 0, end = 0, stocktaking = 0;
  if (!ReadComboDate(registerDate_, registered) || !ReadComboDate(start_, start) ||
      !ReadComboDate(end_, end) || !ReadComboDate(stocktakingDate_, stocktaking))
    return false;
  if (start && end && end < start)
    return RefuseField(end_,
                       "Data zakończenia działalności nie może poprzedzać daty jej "
                       "rozpoczęcia.");
  record_.SetRegAuthority(EditText(authority_));
  record_.SetRegName(EditText(registerName_));
  record_.SetRegNumber(EditText(registerNo_));
  record_.SetRegDate(registered);
  record_.SetBusinessKind(EditText(kind_));
  record_.SetBusinessPlace(EditText(place_));
  record_.SetStartDate(start);
  record_.SetEndDate(end);
  record_.SetNumberFormat(EditText(numbering_));
  record_.SetEkd(EditText(ekd_));
  record_.SetSignerFirstName(EditText(signerFirst_));
  record_.SetSignerSurname(EditText(signerLast_));
  record_.SetStocktakingDate(stocktaking);
  record_.SetStocktakingTax(stocktakingTax_->GetAmount());
  TakeFlag(vat7Address_, record_, firmflag::kVat7BusinessAddress);
  TakeFlag(jpkBefore2018_, record_, firmflag::kJpkVatBefore2018);
  TakeFlag(checkBuyers_, record_, firmflag::kCheckBuyersDebt);
  return true;
}

// Invoicing.

CFirmaInvPg::CFirmaInvPg(FirmRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Fakturowanie"), parent) {}

void CFirmaInvPg::CreateControls() {
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  outer->addLayout(left, 1);
  outer->addLayout(right, 1);

  auto* titles = Group(QStringLiteral("Tytuły dokumentów"), this);
  FormRows t(titles);
  invoiceTitle_ = t.Edit(QStringLiteral("Faktura &VAT:"), 40, 30);
  billTitle_ = t.Edit(QStringLiteral("&Rachunek:"), 40, 30);
  correctionTitle_ = t.Edit(QStringLiteral("Faktura &korygująca:"), 40, 30);
  billCorrectionTitle_ = t.Edit(QStringLiteral("Rachunek kor&ygujący:"), 40, 30);
  descr1_ = t.Edit(QStringLiteral("&Dopisek na fakturze:"), 40, 30);
  daysDue_ = new UNumEdit3d0(titles);
  t.Add(QStringLiteral("Ter&min płatności (dni):"), daysDue_);
  left->addWidget(titles);

  auto* options = Group(QStringLiteral("Wydruk i numeracja"), this);
  FormRows o(options);
  receiver_ = o.Check(QStringLiteral("Otrzymujący"));
  issuer_ = o.Check(QStringLiteral("Wystawiający"));
  marginBreakdown_ = o.Check(QStringLiteral("Specyfikacja VAT marża"));
  pricesGross_ = o.Check(QStringLiteral("Ceny zawierają VAT"));
  commonNumbering_ = o.Check(QStringLiteral("Wspólna numeracja wszystkich rodzajów dokumentów"));
  deliveryMonth_ = o.Check(QStringLiteral("Przed rokiem 2014 drukować tylko miesiąc dostawy"));
  selfBilling_ = o.Check(QStringLiteral("Samofakturowanie"));
  left->addWidget(options);
  left->addStretch(1);

  auto* logoBox = Group(QStringLiteral("Logo"), this);
  auto* logoGrid = new QGridLayout(logoBox);
  printLogo_ = new CheckBox(QStringLiteral("Drukować &logo"), true, logoBox);
  printSeller_ = new CheckBox(QStringLiteral("Drukować dane &sprzedawcy"), true, logoBox);
  logoGrid->addWidget(printLogo_, 0, 0, 1, 4);
  logoGrid->addWidget(printSeller_, 1, 0, 1, 4);
  const struct {
    const char* label;
    CNumEdit** edit;
  } mm[] = {{"x (mm):", &logoX_},
            {"y (mm):", &logoY_},
            {"szerokość (mm):", &logoCxEdit_},
            {"wysokość (mm):", &logoCyEdit_},
            {"tekst od (mm):", &textOffset_}};
  int r = 2;
  for (const auto& m : mm) {
    *m.edit = new UNumEdit3d0(logoBox);
    logoGrid->addWidget(new QLabel(QString::fromUtf8(m.label), logoBox), r, 0, Qt::AlignRight);
    logoGrid->addWidget(*m.edit, r, 1);
    ++r;
  }
  picture_ = new QLabel(logoBox);
  picture_->setFixedSize(200, 60);
  picture_->setFrameShape(QFrame::Box);
  picture_->setAlignment(Qt::AlignCenter);
  logoGrid->addWidget(picture_, 2, 2, 3, 2);
  auto* choose = new PushBtn(QStringLiteral("&Wybierz plik..."), logoBox);
  auto* remove = new PushBtn(QStringLiteral("&Usuń logo"), logoBox);
  logoGrid->addWidget(choose, 5, 2);
  logoGrid->addWidget(remove, 5, 3);
  right->addWidget(logoBox);
  connect(choose, &QPushButton::clicked, this, &CFirmaInvPg::OnChooseLogo);
  connect(remove, &QPushButton::clicked, this, [this] {
    logo.clear();
    logoCx = logoCy = 0;
    logoChanged = true;
    SetModified();
    ShowLogo();
  });

  token_ = new KsefTokenBox(QStringLiteral("KSeF: token fakturowania"), 2, this);
  right->addWidget(token_);
  auto* ksef = new QWidget(this);
  FormRows k(ksef);
  demoPdf_ = k.Check(QStringLiteral("Drukować numery KSeF ze środowiska demonstracyjnego"));
  interval_ = new UNumEdit3d0(ksef, true);
  k.Add(QStringLiteral("Pobieranie UPO co (minut, 0 - nie):"), interval_);
  right->addWidget(ksef);
  right->addStretch(1);

  ConnectModified(this);
  connect(token_, &KsefTokenBox::changed, this, [this] { SetModified(); });
}

bool CFirmaInvPg::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(invoiceTitle_, record_.InvoiceTitle());
    SetEditText(billTitle_, record_.BillTitle());
    SetEditText(correctionTitle_, record_.CorrectionTitle());
    SetEditText(billCorrectionTitle_, record_.docNameRK);
    SetEditText(descr1_, record_.Descr1());
    SetNumEditInt(daysDue_, record_.DaysDue());
    ShowFlag(receiver_, record_, firmflag::kReceiverBox);
    ShowFlag(issuer_, record_, firmflag::kIssuerBox);
    ShowFlag(marginBreakdown_, record_, firmflag::kNoMarginBreakdown, true);
    ShowFlag(pricesGross_, record_, firmflag::kPricesIncludeVat);
    ShowFlag(commonNumbering_, record_, firmflag::kCommonNumbering);
    ShowFlag(deliveryMonth_, record_, firmflag::kDeliveryAsMonth);
    ShowFlag(selfBilling_, record_, firmflag::kSelfBilling);
    printLogo_->setChecked(record_.PrintLogo() != 0);
    printSeller_->setChecked(record_.PrintSeller() != 0);
    SetNumEditInt(logoX_, record_.LogoX());
    SetNumEditInt(logoY_, record_.LogoY());
    SetNumEditInt(logoCxEdit_, record_.LogoCx());
    SetNumEditInt(logoCyEdit_, record_.LogoCy());
    SetNumEditInt(textOffset_, record_.TextOffset());
    token_->SetFirmId(record_.id);
    token_->Show(record_.token2, record_.demo2 != 0, record_.token2Unreadable);
    demoPdf_->setChecked(record_.demo2pdf != 0);
    SetNumEditInt(interval_, record_.intvl);
    ShowLogo();
    return true;
  }
  if (NumEditInt(interval_) > 255) return RefuseField(interval_, "Podaj liczbę minut od 0 do 255.");
  record_.SetInvoiceTitle(EditText(invoiceTitle_));
  record_.SetBillTitle(EditText(billTitle_));
  record_.SetCorrectionTitle(EditText(correctionTitle_));
  record_.docNameRK = EditText(billCorrectionTitle_);
  record_.SetDescr1(EditText(descr1_));
  record_.SetDaysDue(static_cast<std::int16_t>(NumEditInt(daysDue_)));
  TakeFlag(receiver_, record_, firmflag::kReceiverBox);
  TakeFlag(issuer_, record_, firmflag::kIssuerBox);
  TakeFlag(marginBreakdown_, record_, firmflag::kNoMarginBreakdown, true);
  TakeFlag(pricesGross_, record_, firmflag::kPricesIncludeVat);
  TakeFlag(commonNumbering_, record_, firmflag::kCommonNumbering);
  TakeFlag(deliveryMonth_, record_, firmflag::kDeliveryAsMonth);
  TakeFlag(selfBilling_, record_, firmflag::kSelfBilling);
  record_.SetPrintLogo(printLogo_->isChecked() ? 1 : 0);
  record_.SetPrintSeller(printSeller_->isChecked() ? 1 : 0);
  record_.SetLogoX(static_cast<std::int16_t>(NumEditInt(logoX_)));
  record_.SetLogoY(static_cast<std::int16_t>(NumEditInt(logoY_)));
  record_.SetLogoCx(static_cast<std::int16_t>(NumEditInt(logoCxEdit_)));
  record_.SetLogoCy(static_cast<std::int16_t>(NumEditInt(logoCyEdit_)));
  record_.SetTextOffset(static_cast<std::int16_t>(NumEditInt(textOffset_)));
  const std::string token = token_->Token();
  if (token != record_.token2) {
    record_.token2 = token;
    record_.token2Unreadable = false;
  }
  record_.demo2 = token_->Demo() ? 1 : 0;
  record_.demo2pdf = demoPdf_->isChecked() ? 1 : 0;
  record_.intvl = static_cast<std::uint8_t>(NumEditInt(interval_));
  return true;
}

bool CFirmaInvPg::TakeLogoFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    MsgBox("Nie można odczytać pliku " + S(path) + ".", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (file.size() > static_cast<qint64>(kMaxLogoBytes)) {
    MsgBox("Plik logo jest za duży: logo może mieć najwyżej 1 MB.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const QByteArray bytes = file.readAll();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // Only the JPEG reader is asked, so a picture of another kind is refused.
  QImageReader reader(&buffer, "jpeg");
  reader.setDecideFormatFromContent(false);
  const QImage image = reader.read();
  if (image.isNull() || !bytes.startsWith("\xFF\xD8\xFF")) {
    MsgBox("Plik " + S(path) + " nie jest obrazem JPEG.\nLogo musi być plikiem JPEG.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  logo.assign(bytes.begin(), bytes.end());
  logoCx = image.width();
  logoCy = image.height();
  logoChanged = true;
  SetModified();
  if (picture_) ShowLogo();
  return true;
}

void CFirmaInvPg::OnChooseLogo() {
  QFileDialog dialog(this, QStringLiteral("Wybierz logo firmy"), FileDialogStartFolder(),
                     QStringLiteral("Obrazy JPEG (*.jpg *.jpeg *.JPG *.JPEG)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  RememberFileDialogChoice(dialog.selectedFiles().front());
  TakeLogoFile(dialog.selectedFiles().front());
}

void CFirmaInvPg::ShowLogo() {
  if (logo.empty()) {
    picture_->setPixmap(QPixmap());
    picture_->setText(QStringLiteral("(brak logo)"));
    return;
  }
  QImage image;
  image.loadFromData(logo.data(), static_cast<int>(logo.size()), "JPEG");
  picture_->setPixmap(QPixmap::fromImage(
      image.scaled(picture_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Payroll.

CFirmaKadryPg::CFirmaKadryPg(FirmRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Kadry i płace"), parent) {}

void CFirmaKadryPg::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  auto* rateBox =
      Group(QStringLiteral("Indywidualna stopa składki na ubezpieczenie wypadkowe"), this);
  FormRows r(rateBox);
  rateFrom_ = r.Date(QStringLiteral("od kiedy:"));
  rate_ = new UNumEdit2d2(rateBox);
  r.Add(QStringLiteral("w jakiej wysokości:"), rate_);
  outer->addWidget(rateBox);
  auto* rest = new QWidget(this);
  FormRows rows(rest);
  zusBranch_ = rows.Edit(QStringLiteral("&Oddział ZUS:"), 30, 30);
  zusUnit_ = rows.Edit(QStringLiteral("&Jednostka ZUS:"), 9, 10);
  nkpEmployment_ = rows.Edit(QStringLiteral("NKP (umowy o &pracę):"), 10, 12);
  nkpMandate_ = rows.Edit(QStringLiteral("NKP (umowy &zlecenia):"), 10, 12);
  zusAccount_ = rows.Edit(QStringLiteral("&Rachunek ZUS:"), 40, 34);
  zusShortName_ = rows.Edit(QStringLiteral("Nazwa &skrócona dla ZUS:"), 31, 31);
  ppkDate_ = rows.Date(QStringLiteral("Data umowy PP&K:"));
  ppkFund_ = new UNumEdit6d0(rest);
  rows.Add(QStringLiteral("&Fundusz PPK:"), ppkFund_);
  apprentices_ = rows.Check(QStringLiteral("Czy uwzględniać &uczniów na PIT-4?"));
  pit11Address_ =
      rows.Check(QStringLiteral("Na PIT-11 i PIT-40 &adres działalności a nie - zamieszkania"));
  sickness_ = rows.Check(QStringLiteral("Firma wypłaca zasiłki c&horobowe"));
  outer->addWidget(rest);
  outer->addStretch(1);
  ConnectModified(this);
}

bool CFirmaKadryPg::DoDataExchange(bool save) {
  if (!save) {
    SetComboDate(rateFrom_, record_.AccidentRateFrom());
    rate_->SetShort(record_.AccidentRate().IsNull() ? 0 : record_.AccidentRate().GetValue());
    SetEditText(zusBranch_, record_.ZusBranch());
    SetEditText(zusUnit_, record_.ZusUnit());
    SetEditText(nkpEmployment_, record_.NkpEmployment());
    SetEditText(nkpMandate_, record_.NkpMandate());
    SetEditText(zusAccount_, record_.ZusAccount());
    SetEditText(zusShortName_, record_.zusShortName);
    SetComboDate(ppkDate_, record_.ppkDate.IsNull() ? 0 : record_.ppkDate.ToPacked());
    SetNumEditInt(ppkFund_, record_.ppkFund);
    ShowFlag(apprentices_, record_, firmflag::kApprenticesOnPit4);
    ShowFlag(pit11Address_, record_, firmflag::kPit11BusinessAddress);
    ShowFlag(sickness_, record_, firmflag::kPaysSicknessBenefits);
    return true;
  }
  PackedDate from = 0, ppk = 0;
  if (!ReadComboDate(rateFrom_, from) || !ReadComboDate(ppkDate_, ppk)) return false;
  const int rate = rate_->GetShort();
  if (rate < 0 || rate > 10000) return RefuseField(rate_, "Podaj stopę od 0 do 100%.");
  const std::string account = EditText(zusAccount_);
  if (!account.empty() && !IsValidIban(account) &&
      MsgBox("Numer rachunku ZUS " + account + " jest niepoprawny.\nCzy mimo to go zapisać?",
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    zusAccount_->setFocus();
    return false;
  }
  record_.SetAccidentRateFrom(from);
  record_.SetAccidentRate(CRatio(static_cast<std::int16_t>(rate)));
  record_.SetZusBranch(EditText(zusBranch_));
  record_.SetZusUnit(EditText(zusUnit_));
  record_.SetNkpEmployment(EditText(nkpEmployment_));
  record_.SetNkpMandate(EditText(nkpMandate_));
  record_.SetZusAccount(account);
  record_.zusShortName = EditText(zusShortName_);
  record_.ppkDate = ppk ? CDate(ppk) : CDate();
  record_.ppkFund = static_cast<std::int16_t>(NumEditInt(ppkFund_));
  TakeFlag(apprentices_, record_, firmflag::kApprenticesOnPit4);
  TakeFlag(pit11Address_, record_, firmflag::kPit11BusinessAddress);
  TakeFlag(sickness_, record_, firmflag::kPaysSicknessBenefits);
  return true;
}
