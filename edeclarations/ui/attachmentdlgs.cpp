/*
 * Runs the editors of three attachments to a declaration: the justification of a correction, as a
 * dialog and as a sheet page, and two refund requests that share RefundRequestDlg. The dialogs
 * hold references to the caller's values, fill the controls from them in DoDataExchange(false) and
 * write them back in DoDataExchange(true) after the checks pass. The page keeps its own text and
 * must also work before its editor exists. Printing and the XML go to the attachment functions;
 * the refund requests print what is typed, the ORD_ZU dialog what is stored.
 */
#include "edeclarations/ui/attachmentdlgs.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/ui/justificationedit.h"

namespace {

JustificationEdit* MakeJustificationEdit(QWidget* parent, int id, const JustificationBox& box) {
  auto* edit = new JustificationEdit(box, parent);
  SetCtrlId(edit, id);
  return edit;
}

// The & in the text marks the Alt shortcut that moves the focus to the buddy, so the buddy has to
// be created before its label.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// Keeps a reference to the justification, so the caller's string must outlive the dialog.
ORD_ZU::ORD_ZU(std::string& justification, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), justification_(justification) {
  setWindowTitle(QStringLiteral("Uzasadnienie korekty deklaracji (ORD-ZU)"));
}

void ORD_ZU::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  edit_ = MakeJustificationEdit(Body(), 5733, kOrdZuBox);
  box->addWidget(BuddyLabel(QStringLiteral("&Uzasadnienie przyczyn korekty:"), edit_, Body()));
  box->addWidget(edit_);
}

bool ORD_ZU::OnInitDialog() {
  BaseDlg::OnInitDialog();
  UpdateData(false);
  // The focus is set here, with the caret after the existing text, and false is returned, by the
  // Windows dialog convention that the default focus is then not applied.
  edit_->setFocus();
  edit_->CaretToEnd();
  return false;
}

bool ORD_ZU::DoDataExchange(bool save) {
  if (!save) {
    edit_->SetText(justification_);
    return true;
  }
  const std::string text = edit_->Text();
  // With required set, an empty text is refused. A refusal leaves the caller's string as it was
  // and puts the user back in the editor.
  if (!CheckOrdZuJustification(text, required)) {
    edit_->setFocus();
    return false;
  }
  justification_ = text;
  return true;
}

bool ORD_ZU::WriteXml(std::string_view justification, XmlElemRef& root, int version) {
  return WriteOrdZuXml(justification, root, version);
}

bool ORD_ZU::ReadXml(const XmlElemRef& root, std::string& justification) {
  return ReadOrdZuXml(root, justification);
}

// Uses the stored justification, so it needs no controls; text typed but not yet confirmed is not
// printed.
std::string ORD_ZU::PrintAttachment() const {
  return PrintOrdZu(output, ref, identity, justification_);
}

ORD_ZU_Pg::ORD_ZU_Pg() : BasePage(kTemplateId, 65325) {}

ORD_ZU_Pg::~ORD_ZU_Pg() = default;

void ORD_ZU_Pg::CreateControls() {
  auto* box = new QVBoxLayout(this);
  edit_ = MakeJustificationEdit(this, 5733, kOrdZuBox);
  box->addWidget(BuddyLabel(QStringLiteral("&Uzasadnienie przyczyn korekty:"), edit_, this));
  box->addWidget(edit_);
}

bool ORD_ZU_Pg::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool ORD_ZU_Pg::OnSetActive() {
  // The editor may not have been created yet when the page is activated.
  if (edit_) {
    edit_->setFocus();
    edit_->CaretToEnd();
  }
  return true;
}

// Unlike the dialog, the page takes the text unchecked. Without an editor there is nothing to
// exchange and justification stays as set by the owner.
bool ORD_ZU_Pg::DoDataExchange(bool save) {
  if (!edit_) return true;
  if (save)
    justification = edit_->Text();
  else
    edit_->SetText(justification);
  return true;
}

void ORD_ZU_Pg::OnPrintCommand(int id) {
  if (id != edekcmd::kPrintFilledPdf) {
    MsgBox("ORD-ZU można wydrukować tylko jako wypełniony formularz PDF",
           MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The sheet is asked to update before printing, so this must stay ahead of PrintAttachment. A
  // page without a sheet prints what it has.
  if (GetSheet()) SendFrameMessage(GetSheet(), kMsgUpdateSheet);
  PrintAttachment();
}

std::string ORD_ZU_Pg::PrintAttachment() {
  // A page never shown has no editor; the text wraps the same without it.
  if (edit_) UpdateData(true);
  return PrintOrdZu(output, ref, identity, justification);
}

// The amount and the justification are references that must outlive the dialog; the identity is a
// copy.
RefundRequestDlg::RefundRequestDlg(unsigned templateId, CAmount& amount, std::string& justification,
                                   const AttachmentIdentity& identity, QWidget* parent)
    : BaseDlg(templateId, kBarConfirmMask | kBarPrint, parent),
      identity_(identity),
      amount_(amount),
      justification_(justification) {}

// Appends to the caller's layout: a row with the amount, then the label and the editor of the
// justification. The derived dialogs call it from CreateControls, and ExchangeRefund relies on
// both edits existing.
void RefundRequestDlg::AddAmountAndJustification(QVBoxLayout* box, const QString& amountLabel,
                                                 int amountId, int justificationId) {
  auto* row = new QHBoxLayout;
  amountEdit_ = new CNumEdit6d2(Body());
  SetCtrlId(amountEdit_, amountId);
  row->addWidget(BuddyLabel(amountLabel, amountEdit_, Body()));
  row->addWidget(amountEdit_);
  row->addStretch(1);
  box->addLayout(row);
  edit_ = MakeJustificationEdit(Body(), justificationId, kVatZtZzBox);
  box->addWidget(BuddyLabel(QStringLiteral("&Uzasadnienie:"), edit_, Body()));
  box->addWidget(edit_);
}

bool RefundRequestDlg::ExchangeRefund(bool save) {
  if (!save) {
    amountEdit_->SetAmount(amount_);
    edit_->SetText(justification_);
    edit_->CaretToEnd();
    return true;
  }
  const CAmount amount = amountEdit_->GetAmount();
  const std::string text = edit_->Text();
  int focus = 0;
  // Both values are read and checked before either is stored, so a refusal changes neither. The
  // check reports the field at fault through focus: 0 is the amount, other values the
  // justification.
  if (!CheckRefundRequest(amount, text, focus)) {
    if (focus == 0)
      amountEdit_->setFocus();
    else
      edit_->setFocus();
    return false;
  }
  amount_ = amount;
  justification_ = text;
  return true;
}

bool RefundRequestDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  UpdateData(false);
  return true;
}

// Reads the edit without validation, so printing works before OK. An empty edit gives the default
// amount instead of a null one; before the controls exist the caller's amount is used.
CAmount RefundRequestDlg::TypedAmount() const {
  const CAmount amount = amountEdit_ ? amountEdit_->GetAmount() : amount_;
  return amount.IsNull() ? CAmount() : amount;
}

std::string RefundRequestDlg::TypedJustification() const {
  return edit_ ? edit_->Text() : justification_;
}

// Print is virtual, so the command reaches the request that is open; other commands go on to
// BaseDlg.
void RefundRequestDlg::OnCommand(int id) {
  if (id == ID_CMD_PRINT)
    Print();
  else
    BaseDlg::OnCommand(id);
}

VAT_ZT::VAT_ZT(CAmount& amount, std::string& justification, const AttachmentIdentity& identity,
               QWidget* parent)
    : RefundRequestDlg(kTemplateId, amount, justification, identity, parent) {
  setWindowTitle(QStringLiteral("Wniosek o przyspieszenie zwrotu (VAT-ZT)"));
}

void VAT_ZT::CreateControls() {
  AddAmountAndJustification(new QVBoxLayout(Body()), QStringLiteral("Do &zwrotu w 25 dni:"), 5743,
                            5744);
}

bool VAT_ZT::OnInitDialog() {
  RefundRequestDlg::OnInitDialog();
  // Found by its ID, because the pointer to the amount edit is private to the base class.
  FindCtrl(this, 5743)->setFocus();
  return false;
}

bool VAT_ZT::DoDataExchange(bool save) { return ExchangeRefund(save); }

std::string VAT_ZT::Print() {
  // The owner flag is false here, as the ID passed is the firm's.
  return PrintVatZt({false, identity_.firmId}, identity_, TypedAmount(), TypedJustification());
}

VAT_ZZ::VAT_ZZ(int& reason, CAmount& amount, std::string& justification,
               const AttachmentIdentity& identity, QWidget* parent)
    : RefundRequestDlg(kTemplateId, amount, justification, identity, parent), reason_(reason) {
  setWindowTitle(QStringLiteral("Wniosek o zwrot podatku (VAT-ZZ)"));
}

void VAT_ZZ::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  box->addWidget(new QLabel(QStringLiteral("^tPrzyczyna zwrotu"), Body()));
  static const char* const kReasons[4] = {
      "&1 - dostawa towarów lub świadczenie usług poza terytorium kraju",
      "&2 - brak czynności opodatkowanych na terytorium kraju",
      "&3 - nabycie towarów lub usług finansowane ze środków bezzwrotnej pomocy zagranicznej",
      "&4 - w innych przypadkach niż wymienione w pkt 1 – 3",
  };
  for (int i = 0; i < 4; ++i) {
    reasons_[i] = new RadioBtn(QString::fromUtf8(kReasons[i]), Body());
    // The IDs run on from 5735 in the order of the reasons: reason 3 is index 2 and has ID 5737.
    SetCtrlId(reasons_[i], 5735 + i);
    box->addWidget(reasons_[i]);
  }
  AddAmountAndJustification(box, QStringLiteral("&Kwota do zwrotu:"), 5741, 5742);
}

// Turns the button index 0 to 3 into the reason 1 to 4. With no button checked, or none created
// yet, the caller's reason is kept.
int VAT_ZZ::SelectedReason() const {
  for (int i = 0; i < 4; ++i)
    if (reasons_[i] && reasons_[i]->isChecked()) return i + 1;
  return reason_;
}

bool VAT_ZZ::DoDataExchange(bool save) {
  // A reason outside 1 to 4 leaves the buttons unchecked; the range test also guards the array
  // index.
  if (!save && reason_ >= 1 && reason_ <= 4) reasons_[reason_ - 1]->setChecked(true);
  if (!ExchangeRefund(save)) return false;
  // Stored after ExchangeRefund has accepted the rest, so a refused OK changes none of the three
  // values.
  if (save) reason_ = SelectedReason();
  return true;
}

std::string VAT_ZZ::Print() {
  return PrintVatZz({false, identity_.firmId}, identity_, SelectedReason(), TypedAmount(),
                    TypedJustification());
}
