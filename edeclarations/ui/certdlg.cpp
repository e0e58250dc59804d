#include "edeclarations/ui/certdlg.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/dates/packeddate.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/utf8.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "edeclarations/ui/uitext.h"
#include "platform/crypto/random.h"

namespace {

QString LocalDate(std::time_t when) {
  const QDate d = QDateTime::fromSecsSinceEpoch(when).date();
  return Q(FormatPackedDate(MakePackedDate(d.year(), d.month(), d.day()), true));
}

// Lines of the list drawn by the combo itself.
class CertDelegate : public QStyledItemDelegate {
 public:
  explicit CertDelegate(CertCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    combo_->PaintEntry(*painter, option.rect, index.row(),
                       (option.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), combo_->EntryHeight());
  }

 private:
  CertCombo* combo_;
};

// The PIN edit: hidden characters, at most 8.
QLineEdit* PinEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  SetCtrlId(edit, 1228);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(8);
  return edit;
}

// Empties an edit that held a PIN and the copy taken of it.
void Wipe(QLineEdit* edit, std::string& copy) {
  if (edit) edit->clear();
  platform::crypto::WipeSecret(copy);
}

class CertificateViewDlg : public BaseDlg {
 public:
  CertificateViewDlg(const platform::crypto::Certificate& cert, const QString& title,
                     QWidget* parent)
      : BaseDlg(0, 0, parent), cert_(cert) {
    setWindowTitle(title);
  }

 protected:
  void CreateControls() override {
    auto* form = new QFormLayout(Body());
    auto field = [&](const QString& label, const QString& value) {
      auto* edit = new QLineEdit(value, Body());
      edit->setReadOnly(true);
      edit->setMinimumWidth(420);
      edit->setCursorPosition(0);
      form->addRow(label, edit);
    };
    const platform::crypto::Bytes der = cert_.Der();
    unsigned char digest[32];
    Sha256Digest(der.data(), der.size(), digest);
    QString fingerprint;
    for (unsigned char b : digest)
      fingerprint += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    field(QStringLiteral("Wystawiony dla:"), Q(cert_.SubjectName()));
    field(QStringLiteral("Wystawiony przez:"), Q(cert_.IssuerName()));
    field(QStringLiteral("Numer seryjny:"), Q(cert_.SerialDecimal()));
    field(QStringLiteral("Ważny od:"), LocalDate(cert_.NotBefore()));
    field(QStringLiteral("Ważny do:"), LocalDate(cert_.NotAfter()));
    field(QStringLiteral("Odcisk SHA-256:"), fingerprint.trimmed());
  }

 private:
  platform::crypto::Certificate cert_;
};

}  // namespace

QString CertificateExpiryText(const platform::crypto::Certificate& cert) {
  return LocalDate(cert.NotAfter());
}

void ShowCertificate(QWidget* parent, const platform::crypto::Certificate& cert,
                     const QString& title) {
  if (!cert) return;
  CertificateViewDlg dlg(cert, title, parent);
  dlg.DoModal();
}

CertCombo::CertCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new CertDelegate(this));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void CertCombo::SetCandidates(const std::vector<SigningCertificate>* candidates) {
  candidates_ = candidates;
  clear();
  if (!candidates_) return;
  for (const SigningCertificate& c : *candidates_) addItem(Q(c.subject));
}

void CertCombo::SetColumns(int issuerX, int expiryX) {
  issuerX_ = issuerX;
  expiryX_ = expiryX;
  update();
}

const SigningCertificate* CertCombo::Selected() const {
  const int i = currentIndex();
  if (!candidates_ || i < 0 || i >= static_cast<int>(candidates_->size())) return nullptr;
  return &(*candidates_)[static_cast<std::size_t>(i)];
}

int CertCombo::EntryHeight() const { return DialogUnits::Of(this).Y(9) + 1; }

void CertCombo::PaintEntry(QPainter& painter, const QRect& rect, int index, bool selected) const {
  const bool dark = IsDarkScheme();
  QColor background = dark ? QColor(0x20, 0x20, 0x20) : palette().color(QPalette::Base);
  QColor text = dark ? QColor(Qt::white) : palette().color(QPalette::Text);
  if (selected) {
    background = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, background);
  if (!candidates_ || index < 0 || index >= static_cast<int>(candidates_->size())) return;
  const SigningCertificate& c = (*candidates_)[static_cast<std::size_t>(index)];
  const int lefts[3] = {2, issuerX_, expiryX_};
  const QString texts[3] = {Q(c.subject), Q(c.issuer), CertificateExpiryText(c.certificate)};
  const QColor line = dark ? QColor(0x50, 0x50, 0x50) : palette().color(QPalette::Mid);
  painter.save();
  for (int col = 0; col < 3; ++col) {
    const int right = col < 2 ? lefts[col + 1] - 4 : rect.width();
    painter.setPen(text);
    painter.drawText(QRect(rect.left() + lefts[col], rect.top(), right - lefts[col], rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(texts[col], Qt::ElideRight, right - lefts[col]));
    if (col > 0) {
      const int x = rect.left() + lefts[col] - 3;
      painter.setPen(line);
      painter.drawLine(x, rect.top(), x, rect.bottom());
    }
  }
  painter.restore();
}

void CertCombo::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  QPainter painter(this);
  PaintEntry(painter, field, currentIndex(), false);
}

CertDlg::CertDlg(const std::vector<SigningCertificate>& candidates, bool pinNow, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), candidates_(candidates), pinNow_(pinNow) {
  setWindowTitle(QStringLiteral("Wybierz certyfikat do podpisania dokumentu"));
}

CertDlg::~CertDlg() { Wipe(pinEdit_, pin); }

void CertDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  const QString titles[3] = {QStringLiteral("Imię i &nazwisko"), QStringLiteral("Wystawca"),
                             QStringLiteral("Data ważności")};
  auto* heads = new QWidget(Body());
  for (int i = 0; i < 3; ++i) {
    headings_[i] = new QLabel(titles[i], heads);
    SetCtrlId(headings_[i], 1224 + i);
  }
  heads->setMinimumHeight(headings_[0]->sizeHint().height());
  grid->addWidget(heads, 0, 0, 1, 3);
  combo_ = new CertCombo(Body());
  SetCtrlId(combo_, 1223);
  combo_->setMinimumWidth(DialogUnits::Of(Body()).X(300));
  headings_[0]->setBuddy(combo_);
  grid->addWidget(combo_, 1, 0, 1, 3);
  pinLabel_ = new QLabel(QStringLiteral("&PIN (można podać później):"), Body());
  SetCtrlId(pinLabel_, 1227);
  pinEdit_ = PinEdit(Body());
  pinLabel_->setBuddy(pinEdit_);
  grid->addWidget(pinLabel_, 2, 0);
  grid->addWidget(pinEdit_, 2, 1);
  auto* show = new PushBtn(QStringLiteral("Pokaż &certyfikat"), Body());
  SetCtrlId(show, 1230);
  grid->addWidget(show, 2, 2, Qt::AlignRight);
  connect(show, &QPushButton::clicked, this, [this] {
    if (const SigningCertificate* c = combo_->Selected())
      ShowCertificate(this, c->certificate, QStringLiteral("Certyfikat"));
  });
}

void CertDlg::PlaceColumns() {
  // The headings sit over the columns: holder, issuer from 45 %, date from 80 %.
  const int w = combo_->width();
  const int xs[3] = {4, w * 45 / 100, w * 80 / 100};
  for (int i = 0; i < 3; ++i) {
    headings_[i]->adjustSize();
    headings_[i]->move(combo_->x() - headings_[i]->parentWidget()->x() + xs[i], 0);
  }
  combo_->SetColumns(xs[1], xs[2]);
}

void CertDlg::showEvent(QShowEvent* event) {
  BaseDlg::showEvent(event);
  PlaceColumns();
}

bool CertDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  combo_->SetCandidates(&candidates_);
  combo_->setCurrentIndex(
      PreselectedCertificate(candidates_, GetUserIniString("Settings", "Cert", "")));
  if (pinNow_) pinLabel_->setText(QStringLiteral("&PIN (trzeba podać teraz):"));
  PlaceColumns();
  return true;
}

bool CertDlg::DoDataExchange(bool save) {
  if (!save) return true;
  const SigningCertificate* c = combo_->Selected();
  if (!c) return false;
  std::string typed = pinEdit_->text().toStdString();
  if (!CheckCertificatePin(*c, typed, pinNow_)) {
    platform::crypto::WipeSecret(typed);
    if (!typed.empty() || !pinEdit_->text().isEmpty()) pinEdit_->setFocus();
    return false;
  }
  chosen = combo_->currentIndex();
  pin = std::move(typed);
  return true;
}

PIN_Dlg::PIN_Dlg(const SigningCertificate& cert, bool knownQualified,
                 std::function<bool(const std::string& pin)> check, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent),
      cert_(cert),
      knownQualified_(knownQualified),
      check_(std::move(check)) {
  setWindowTitle(QStringLiteral("Podpis elektroniczny"));
}

PIN_Dlg::~PIN_Dlg() { Wipe(pinEdit_, pin); }

void PIN_Dlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* form = new QFormLayout;
  auto value = [&](int id, const QString& text) {
    auto* label = new QLabel(text, Body());
    SetCtrlId(label, id);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  form->addRow(QStringLiteral("Certyfikat:"), value(1224, Q(cert_.subject)));
  form->addRow(QStringLiteral("Wystawca:"), value(1225, Q(cert_.issuer)));
  form->addRow(QStringLiteral("Data ważności:"),
               value(1226, CertificateExpiryText(cert_.certificate)));
  box->addLayout(form);
  auto* warning = new QLabel(
      QStringLiteral("Uwaga: na podstawie certyfikatów zainstalowanych w programie nie można "
                     "stwierdzić czy ten jest kwalifikowany!"),
      Body());
  SetCtrlId(warning, 1231);
  warning->setWordWrap(true);
  warning->setStyleSheet(QStringLiteral("color: red"));
  box->addWidget(warning);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&PIN:"), Body());
  pinEdit_ = PinEdit(Body());
  label->setBuddy(pinEdit_);
  row->addWidget(label);
  row->addWidget(pinEdit_);
  row->addStretch(1);
  auto* show = new PushBtn(QStringLiteral("Pokaż &certyfikat"), Body());
  SetCtrlId(show, 1230);
  row->addWidget(show);
  box->addLayout(row);
  connect(show, &QPushButton::clicked, this,
          [this] { ShowCertificate(this, cert_.certificate, QStringLiteral("Certyfikat")); });
}

bool PIN_Dlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  FindCtrl(this, 1231)->setVisible(!knownQualified_);
  pinEdit_->setFocus();
  return false;
}

bool PIN_Dlg::DoDataExchange(bool save) {
  if (!save) return true;
  std::string typed = pinEdit_->text().toStdString();
  const std::size_t length = ToCodePoints(typed).size();
  bool accepted = false;
  if (length == 0)
    MsgBox("Trzeba podać PIN");
  else if (length < 4)
    MsgBox("PIN musi mieć przynajmniej 4 znaki", MB_OK | MB_ICONWARNING);
  else
    accepted = !check_ || check_(typed);
  if (!accepted) {
    platform::crypto::WipeSecret(typed);
    pinEdit_->setFocus();
    pinEdit_->selectAll();
    return false;
  }
  pin = std::move(typed);
  return true;
}

void InstallSigningDialogs() {
  SetCertificateChooser([](const std::vector<SigningCertificate>& candidates, bool pinNow,
                           int& index, std::string& pin) {
    CertDlg dlg(candidates, pinNow, GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    index = dlg.chosen;
    pin = dlg.pin;
    return true;
  });
  SetPinAsker([](const SigningCertificate& cert, bool knownQualified,
                 const std::function<bool(const std::string&)>& check, std::string& pin) {
    PIN_Dlg dlg(cert, knownQualified, check, GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    pin = dlg.pin;
    return true;
  });
}
