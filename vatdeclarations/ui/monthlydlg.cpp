#include "vatdeclarations/ui/monthlydlg.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <cstdio>
#include <span>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/menuresources.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "vatdeclarations/common/taxpayer.h"
#include "vatdeclarations/ui/formctrls.h"
#include "vatdeclarations/ui/vattransfer.h"

namespace {

constexpr int kNipStatic = 4322;
constexpr int kIdentityLabel = 4324;
constexpr int kIdentityText = 4325;
constexpr int kStatement = 4321;
constexpr int kInstructionButton = 4320;
constexpr int kTransferButton = 4316;
constexpr int kArt108d = 4359;

struct PairRow {
  const char* caption;
  int netId, taxId;
};

const PairRow kVat12Pairs[] = {
    {"Podatek od przychodów z usług przewozu osób taksówkami (przychód, podatek)", 4281, 4282}};
const PairRow kVat8Pairs[] = {
    {"Wewnątrzwspólnotowe nabycie towarów", 4264, 4265},
    {"Import usług z wyłączeniem usług nabywanych wg art. 28b", 4268, 4269},
    {"Import usług nabywanych wg art. 28b", 4270, 4271},
    {"Nabycie towarów, dla których podatnikiem jest nabywca wg art. 17 ust. 1 pkt 5", 4275, 4276},
    {"Nabycie towarów i usług, dla których podatnikiem jest nabywca wg art. 17 ust. 1 pkt 7 lub 8",
     4277, 4278},
};

std::span<const PairRow> PairRows(MonthlyKind kind) {
  switch (kind) {
    case MonthlyKind::Vat12:
      return kVat12Pairs;
    case MonthlyKind::Vat8:
      return kVat8Pairs;
    case MonthlyKind::Vat9M:
      return std::span<const PairRow>(kVat8Pairs).subspan(1);
  }
  return {};
}

unsigned MonthlyBarFlags(bool edek) {
  return kBarHelp | kBarPrint | kBarUpdate | (edek ? kBarEdek : 0u);
}

}  // namespace

MonthlyDlg::MonthlyDlg(MonthlyKind kind, bool edekCommands, QWidget* parent)
    : EdekDlg(kind == MonthlyKind::Vat12  ? 144
              : kind == MonthlyKind::Vat8 ? 166
                                          : 290,
              MonthlyBarFlags(edekCommands), parent) {
  form.kind = kind;
  edekCommands_ = edekCommands;
  UsePrintMenu();
  if (kind != MonthlyKind::Vat12)
    if (QMenu* print = GetCmdBar().GetPrintMenu())
      if (QAction* outside = FindMenuCommand(print, edekcmd::kPrintFormsProgram))
        print->removeAction(outside);
}

MonthlyDlg::~MonthlyDlg() = default;

void MonthlyDlg::CreateControls() {
  const MonthlyKind kind = form.kind;
  const int e = form.edition;
  auto* box = new QVBoxLayout(Body());
  box->addWidget(CreateOfficeControls(Body()));

  auto* who = new QGridLayout;
  who->addWidget(new QLabel(QStringLiteral("NIP:"), Body()), 0, 0);
  who->addWidget(MakeCtrl<QLabel>(Body(), kNipStatic), 0, 1);
  who->addWidget(MakeCtrl<QLabel>(Body(), kIdentityLabel), 1, 0);
  auto* identity = MakeCtrl<QLabel>(Body(), kIdentityText);
  identity->setWordWrap(true);
  who->addWidget(identity, 1, 1);
  who->setColumnStretch(1, 1);
  box->addLayout(who);

  box->addWidget(SectionCaption(kind == MonthlyKind::Vat12
                                    ? QStringLiteral("C. OBLICZENIE WYSOKOŚCI ZOBOWIĄZANIA")
                                    : QStringLiteral("C. ROZLICZENIE PODATKU NALEŻNEGO"),
                                Body()));
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Podstawa opodatkowania"), Body()), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Podatek"), Body()), 0, 2);
  int row = 1, number = 10;
  int index = 0;
  for (const PairRow& pair : PairRows(kind)) {
    CNumStatic* net;
    CNumStatic* tax;
    if (kind == MonthlyKind::Vat12) {
      net = MakeCtrl<CIntStatic>(Body(), pair.netId);
      tax = MakeCtrl<CIntStatic>(Body(), pair.taxId);
    } else {
      net = MakeCtrl<CIntStaticBlank>(Body(), pair.netId);
      tax = MakeCtrl<CIntStaticBlank>(Body(), pair.taxId);
    }
    net->SetLabel(PositionLabel(number++));
    tax->SetLabel(PositionLabel(number++));
    pairs_[static_cast<std::size_t>(index++)] = net;
    pairs_[static_cast<std::size_t>(index++)] = tax;
    AddCaptionRow(grid, row++, QString::fromUtf8(pair.caption), net, tax);
  }
  auto edit = [&](int id, bool nonNegative) {
    CNumEdit* w = nonNegative ? static_cast<CNumEdit*>(MakeCtrl<UNumEdit8d0>(Body(), id))
                              : static_cast<CNumEdit*>(MakeCtrl<CNumEdit8d0>(Body(), id));
    w->SetLabel(PositionLabel(number++));
    connect(w, &CNumEdit::changed, this, [this] { OnAmountEdited(); });
    return w;
  };
  auto total = [&](int id) {
    auto* w = MakeCtrl<CIntStatic>(Body(), id);
    w->SetLabel(PositionLabel(number++));
    return w;
  };
  if (kind == MonthlyKind::Vat12) {
    deduction_ = edit(monthlyctl::kDeduction, false);
    AddCaptionRow(grid, row++,
                  QStringLiteral("Kwota wydatków na zakup kas rejestrujących, do odliczenia"),
                  nullptr, deduction_);
    toPay_ = total(4296);
    AddCaptionRow(grid, row++, QStringLiteral("Kwota podatku podlegająca wpłacie"), nullptr,
                  toPay_);
  } else if (kind == MonthlyKind::Vat8) {
    transport_ = edit(4280, true);
    AddCaptionRow(grid, row++,
                  QStringLiteral("Kwota podatku od wewnątrzwspólnotowego nabycia środków "
                                 "transportu, wpłacona wg art. 103 ust. 3"),
                  nullptr, transport_);
    if (e >= 2) {
      fuel_ = edit(4342, true);
      AddCaptionRow(grid, row++,
                    QStringLiteral("Kwota podatku od wewnątrzwspólnotowego nabycia paliw "
                                   "silnikowych, wpłacona wg art. 103 ust. 5a i 5b"),
                    nullptr, fuel_);
    }
    previous_ = edit(monthlyctl::kPrevOverpayment, true);
    AddCaptionRow(grid, row++, QStringLiteral("Nadwyżka z poprzedniej deklaracji"), nullptr,
                  previous_);
    toPay_ = total(4296);
    AddCaptionRow(grid, row++, QStringLiteral("Kwota podatku podlegająca wpłacie"), nullptr,
                  toPay_);
    toCarry_ = MakeCtrl<CIntStaticBlank>(Body(), 4303);
    toCarry_->SetLabel(PositionLabel(number++));
    AddCaptionRow(grid, row++, QStringLiteral("Nadwyżka do przeniesienia na następny okres"),
                  nullptr, toCarry_);
  } else {
    toPay_ = total(4296);
    AddCaptionRow(grid, row++, QStringLiteral("Kwota podatku podlegająca wpłacie"), nullptr,
                  toPay_);
  }
  box->addLayout(grid);

  const bool with108d = kind == MonthlyKind::Vat12  ? e == 2
                        : kind == MonthlyKind::Vat8 ? e >= 3
                                                    : e >= 4;
  if (with108d) {
    box->addWidget(SectionCaption(QStringLiteral("D. INFORMACJE DODATKOWE"), Body()));
    art108d_ = MakeCtrl<CheckBox>(
        Body(), kArt108d, QStringLiteral("Obniżenie zobowiązania podatkowego wg art. 108d"));
    WatchChanges(art108d_);
    box->addWidget(art108d_);
  }
  auto* contact = new QGridLayout;
  int crow = 0;
  if (with108d && kind != MonthlyKind::Vat12) {
    box->addWidget(SectionCaption(QStringLiteral("E. DANE KONTAKTOWE PODATNIKA"), Body()));
    filler_.email = MakeLimitedEdit(Body(), monthlyctl::kEmail, 254);
    WatchChanges(filler_.email);
    AddCaptionRow(contact, crow++, QStringLiteral("&E-mail:"), filler_.email);
  }
  filler_.Create(Body(), monthlyctl::kFillDate);
  for (QLineEdit* w : {filler_.firstName, filler_.surname, filler_.phone}) WatchChanges(w);
  connect(filler_.date, &QComboBox::editTextChanged, this, [this] { m_modified = true; });
  AddCaptionRow(contact, crow++, QStringLiteral("&Imię:"), filler_.firstName);
  AddCaptionRow(contact, crow++, QStringLiteral("&Nazwisko:"), filler_.surname);
  AddCaptionRow(contact, crow++, QStringLiteral("&Telefon:"), filler_.phone);
  AddCaptionRow(contact, crow++, QStringLiteral("&Data wypełnienia:"), filler_.date);
  box->addLayout(contact);
  auto* statement = MakeCtrl<QLabel>(Body(), kStatement);
  statement->setWordWrap(true);
  box->addWidget(statement);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CreateCorrectionControls(Body()));
  buttons->addStretch(1);
  buttons->addWidget(MakeCtrl<PushBtn>(Body(), kInstructionButton, QStringLiteral("*")));
  buttons->addWidget(MakeCtrl<PushBtn>(Body(), kTransferButton, QStringLiteral("Prze&lew...")));
  box->addLayout(buttons);
}

bool MonthlyDlg::OnInitDialog() {
  m_officeCode = form.officeCode;
  m_officeName = form.officeName;
  m_correction = form.correction;
  m_justification = form.justification;
  if (!m_refNo.empty()) form.refNo = m_refNo;
  if (edekCommands_) UseEdekMenu(form.AuthDataAllowed());
  const bool result = EdekDlg::OnInitDialog();
  SetHelpId(form.Edition().templateId);
  FindCtrlAs<QLabel>(this, kNipStatic)->setText(Q(form.taxpayer.nip));
  FindCtrlAs<QLabel>(this, kIdentityLabel)->setText(Q(form.IdentityLabel()) + ":");
  FindCtrlAs<QLabel>(this, kIdentityText)->setText(Q(form.IdentityLine()));
  FindCtrlAs<QLabel>(this, kStatement)
      ->setText(QStringLiteral("^m") + Q(MonthlyStatement(form.kind, form.edition)));
  setWindowTitle((form.isNew ? QStringLiteral("Nowo tworzony ") : QString()) + Q(form.Title()));
  UpdateData(false);
  ShowAmounts();
  if (form.isNew) m_modified = true;
  return result;
}

bool MonthlyDlg::DoDataExchange(bool save) {
  if (save) {
    form.officeCode = m_officeCode;
    form.officeName = m_officeName;
    form.correction = m_correction;
    form.justification = m_justification;
    form.refNo = m_refNo;
    filler_.Save(form);
    if (art108d_) form.art108d = art108d_->isChecked();
    return true;
  }
  filler_.Show(form);
  if (art108d_) art108d_->setChecked(form.art108d);
  return true;
}

void MonthlyDlg::ShowAmounts() {
  notifications_ = false;
  for (int i = 0; i < 2 * form.PairCount(); ++i)
    pairs_[static_cast<std::size_t>(i)]->SetAmount(form.shown[static_cast<std::size_t>(i)]);
  if (deduction_) deduction_->SetAmount(form.deduction);
  if (transport_) transport_->SetAmount(form.transportTax);
  if (fuel_) fuel_->SetAmount(form.fuelTax);
  if (previous_) previous_->SetAmount(form.prevOverpayment);
  toPay_->SetAmount(form.toPay);
  if (toCarry_) toCarry_->SetAmount(form.toCarry);
  notifications_ = true;
  ShowMarks();
}

void MonthlyDlg::ShowMarks() {
  for (int i = 0; i < 2 * form.PairCount(); ++i)
    SetMarked(pairs_[static_cast<std::size_t>(i)], form.shown[static_cast<std::size_t>(i)] !=
                                                       form.computed[static_cast<std::size_t>(i)]);
  if (previous_) SetMarked(previous_, form.prevOverpayment != form.foundPrevOverpayment);
  EnableCommand(kCmdUpdate, form.DiffersFromRegisters());
}

void MonthlyDlg::OnAmountEdited() {
  if (!notifications_) return;
  if (deduction_) form.deduction = deduction_->GetAmount();
  if (transport_) form.transportTax = transport_->GetAmount();
  if (fuel_) form.fuelTax = fuel_->GetAmount();
  if (previous_) form.prevOverpayment = previous_->GetAmount();
  for (CAmount* a : {&form.deduction, &form.transportTax, &form.fuelTax, &form.prevOverpayment})
    if (a->IsNull()) *a = CAmount();
  form.ComputeToPay();
  toPay_->SetAmount(form.toPay);
  if (toCarry_) toCarry_->SetAmount(form.toCarry);
  m_modified = true;
  ShowMarks();
}

void MonthlyDlg::OnUpdate() {
  form.ApplyRegisters();
  ShowAmounts();
  m_modified = true;
}

void MonthlyDlg::OnCommand(int id) {
  if (IsPrintCommand(id)) {
    OnPrint(id);
    return;
  }
  switch (id) {
    case ID_CMD_UPDATE:
      OnUpdate();
      return;
    case kTransferButton:
      OnTransfer();
      return;
    default:
      EdekDlg::OnCommand(id);
  }
}

void MonthlyDlg::OnPrint(int id) {
  if (!UpdateData(true)) return;
  if (form.kind == MonthlyKind::Vat12 && !CheckCashRegisterDeduction(form)) {
    if (deduction_) deduction_->setFocus();
    return;
  }
  printMode_ = PrintModeOfCommand(id);
  EdekEdition edition = form.Edition().edek;
  if (id == edekcmd::kPrintPositions) edition.name = edition.symbol;
  if (!PrintEdekForm(id, edition, GetTarget(),
                     [this](CMakeSth& out) { return WritePositions(out); }))
    return;
  if (printMode_ == 0 && form.correction && !form.justification.empty()) {
    PrintOrdZu({false, form.firmId}, form.refNo, GetOrdZuIdentity(), form.justification);
  }
}

void MonthlyDlg::OnTransfer() {
  if (!UpdateData(true)) return;
  char period[16];
  std::snprintf(period, sizeof period, "%02dM%02d", form.year % 100, form.month);
  RunDeclarationTransfer(form.firmId, form.officeName, form.toPay, form.taxpayer.nip,
                         form.taxpayer.natural, period, MonthlySymbol(form.kind), this);
}

const EdekEdition* MonthlyDlg::GetEdition() const {
  return &MonthlyEditionOf(form.kind, MonthlyEditionForPeriod(form.kind, form.year, form.month))
              .edek;
}

EdekTarget MonthlyDlg::GetTarget() const {
  return FirmDeclarationTarget(form.firmId, form.IdentityLine(), form.FirstDay(), form.LastDay(),
                               form.correction, MonthlyFillerData(form), form.taxpayer.birth);
}

XmlElemRef MonthlyDlg::BuildDeclaration(bool sending) {
  int focus = 0;
  XmlElemRef root = BuildMonthlyXml(form, sending, focus);
  if (!root && focus)
    if (QWidget* w = FindCtrl(this, focus)) w->setFocus();
  return root;
}

bool MonthlyDlg::WritePositions(CMakeSth& out) {
  return WriteMonthlyPositions(form, out, printMode_);
}

OrdZuIdentity MonthlyDlg::GetOrdZuIdentity() const { return OrdZuIdentityOfSubject(form.taxpayer); }

std::string MonthlyDlg::InstructionText() const { return form.Edition().instruction; }

void CreateMonthlyDeclaration(MonthlyKind kind, std::int32_t firmId, int year, int month) {
  if (!AskMonthWhenNone(year, month)) return;
  if (!CheckMonthlyPeriod(kind, year, month)) return;
  const EdekRegKey key(0, firmId, "");
  const PackedDate last = PackedLastDayOfMonth(year, month);
  if (!key.ConfirmNewFiling(MonthlySymbol(kind), &last, 0, true)) return;
  MonthlyDlg dlg(kind, true, GetMainWindow());
  if (!InitNewMonthly(dlg.form, kind, firmId, year, month)) return;
  dlg.DoModal();
}

void OpenStoredMonthly(MonthlyKind kind, std::int32_t firmId, const XmlElemRef& root,
                       const EdekFillerData& filler, const std::string& ref, bool edekCommands) {
  MonthlyDlg dlg(kind, edekCommands, GetMainWindow());
  dlg.m_refNo = ref;
  dlg.m_fromRegister = true;
  if (!ReadMonthlyXml(dlg.form, kind, firmId, root, filler)) return;
  dlg.form.refNo = ref;
  dlg.DoModal();
}
