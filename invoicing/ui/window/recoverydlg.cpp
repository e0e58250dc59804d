/*
 * Turns two typed numbers into a stored send record, and closes with IDOK only once that record is
 * written. OnOK works as a chain of gates: the format of both fields, the invoice fetched from
 * KSeF and compared with check_, then proof that the given session holds the number. That proof
 * comes from the session's UPO in the database if there is one, otherwise from KSeF's status list.
 * A gate that fails returns early and leaves the dialog open with its fields intact.
 */
#include "invoicing/ui/window/recoverydlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/ksefnumbers.h"
#include "firms/firmrecord.h"
#include "invoicing/ui/uikit.h"
#include "invoicing/window/ksefport.h"

using invui::Button;
using invui::Edit;
using invui::Static;

// The firm and the database are kept as references, so both must outlive the dialog. The suggested
// session number is only stored here; OnInitDialog puts it in the field.
RecoveryDlg::RecoveryDlg(FirmRecord& firm, platform::dao::CdbDatabase& db, std::int32_t invoiceId, std::string suggested,
                         KsefCheckData check, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent),
      firm_(firm),
      db_(db),
      invoiceId_(invoiceId),
      suggested_(std::move(suggested)),
      check_(std::move(check)) {
  setWindowTitle(QStringLiteral("Wprowadź dane KSeF faktury"));
  auto* grid = new QGridLayout(Body());
  ksef_ = Edit(Body(), 8538, 36);
  session_ = Edit(Body(), 8545, 36);
  ksef_->setMinimumWidth(300);
  auto* ksefLabel = Static(Body(), 0, QStringLiteral("Numer KS&eF:"));
  ksefLabel->setBuddy(ksef_);
  auto* sessionLabel = Static(Body(), 0, QStringLiteral("Numer &sesji*:"));
  sessionLabel->setBuddy(session_);
  findHint_ = Static(Body(), 8547,
                     QStringLiteral("Numer sesji, w której wysłano fakturę, musisz znaleźć w Aplikacji Podatnika KSeF, "
                                    "bo tylko ona ma niezbędny do tego dostęp do KSeF."));
  suggestHint_ = Static(Body(), 8548,
                        QStringLiteral("Podpowiadamy numer ostatniej sesji. Jeśli fakturę wysłano w innej sesji, to "
                                       "numer sesji musisz znaleźć w Aplikacji Podatnika KSeF, bo tylko ona ma "
                                       "niezbędny do tego dostęp do KSeF."));
  findHint_->setWordWrap(true);
  suggestHint_->setWordWrap(true);
  auto* app = Button(Body(), 8546, QStringLiteral("Otwórz &Aplikację Podatnika KSeF"));
  grid->addWidget(ksefLabel, 0, 0);
  grid->addWidget(ksef_, 0, 1);
  grid->addWidget(sessionLabel, 1, 0);
  grid->addWidget(session_, 1, 1);
  grid->addWidget(findHint_, 2, 0, 1, 2);
  grid->addWidget(suggestHint_, 3, 0, 1, 2);
  grid->addWidget(app, 4, 1, Qt::AlignRight);
  // textEdited fires for the user's typing but not for setText, so filling in the suggestion
  // leaves its hint up; the first edit swaps the hints.
  connect(session_, &QLineEdit::textEdited, this, [this] {
    suggestHint_->hide();
    findHint_->show();
  });
  connect(app, &QPushButton::clicked, this, [this] {
    if (KsefClientPort* port = GetKsefClientPort()) OpenUrl("https://" + port->HostOf(firm_.demo2) + "/web/login");
  });
}

RecoveryDlg::~RecoveryDlg() = default;

bool RecoveryDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  session_->setText(Q(suggested_));
  // Exactly one hint is visible, depending on whether there is a suggestion.
  suggestHint_->setVisible(!suggested_.empty());
  findHint_->setVisible(suggested_.empty());
  return result;
}

// Shared by the four field checks in OnOK; the result is always false, and OnOK returns by itself.
bool RecoveryDlg::Refuse(QLineEdit* field, const std::string& message) {
  field->setFocus();
  MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void RecoveryDlg::OnOK() {
  const std::string number = S(ksef_->text().trimmed());
  const std::string session = S(session_->text().trimmed());
  if (number.empty()) {
    Refuse(ksef_, "Trzeba podać numer KSeF");
    return;
  }
  // The validator gives the reason for rejecting, and an empty string means the number is
  // accepted.
  if (const std::string why = ValidateKsefNumber(number); !why.empty()) {
    Refuse(ksef_, "Niepoprawny numer KSeF (" + why + ")");
    return;
  }
  if (session.empty()) {
    Refuse(session_, "Trzeba podać numer sesji");
    return;
  }
  if (const std::string why = ValidateKsefReferenceNumber(session); !why.empty()) {
    Refuse(session_, "Niepoprawny numer sesji (" + why + ")");
    return;
  }
  KsefClientPort* port = GetKsefClientPort();
  if (!port) return;
  // Separators are dropped, so 123-456 becomes 123456.
  const std::string nip = DigitsOnly(firm_.Nip());
  std::string xml;
  {
    // The inner block releases this session before the status query further down may acquire
    // another.
    auto held = port->AcquireSession(nip, firm_.demo2, firm_.token2);
    if (!held) return;
    xml = held->GetInvoice(number);
  }
  std::string message;
  // Two outcomes are kept apart: false ends without a box here, while true with a message is a
  // refusal to show.
  if (xml.empty() || !CompareKsefInvoice(xml, check_, message)) return;
  if (!message.empty()) {
    MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  KsefSendRecord rec;
  rec.sessionRef = session;
  rec.ref = number;
  bool found = false;
  const std::string upo = ReadSessionUpo(db_, session);
  // A stored UPO settles the matter: if it lacks the number, found stays false and KSeF is not
  // asked.
  if (!upo.empty()) {
    UpoDocument doc;
    if (FindUpoDocument(upo, number, doc)) {
      found = true;
      rec.fullNumber = doc.fullNumber;
      rec.timeSent = port->ParseTimestamp(doc.sent);
      rec.timeDone = port->ParseTimestamp(doc.accepted);
      rec.digest = doc.digest;
    }
  } else {
    auto held = port->AcquireSession(nip, firm_.demo2, firm_.token2);
    if (!held) return;
    std::int64_t accepted = 0;
    bool batch = false;
    const int listed = held->SessionStatusPage(session, number, rec.fullNumber, accepted, batch);
    // A list that could not be read was told: it says nothing of the number.
    if (listed < 0) return;
    if (listed > 0) {
      found = true;
      // The list gives a single time, so it serves as both sent and done; the digest is not set on
      // this path.
      rec.timeSent = rec.timeDone = accepted;
      rec.batch = batch;
    }
  }
  if (!found) {
    MsgBox("W sesji o podanym numerze nie nadano żadnej fakturze podanego numeru KSeF", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string error;
  // A failed write shows its error and keeps the dialog open, so OK can be pressed again.
  if (!RecordKsefSend(db_, invoiceId_, rec, 5, &error)) {
    MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}
