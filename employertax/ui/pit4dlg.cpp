/*
 * Edits the PIT-4 of one month and stores it with SavePit4. The figures live in f_: a typed amount
 * is written there at once, and the totals and the marks against the computed figures are redrawn
 * from it. The signer's names and the explanation are read from their controls in
 * DoDataExchange(true), so code that needs them calls UpdateData(true) first. Ids made by
 * GroupCtrl and PosCtrl are the keys of edits_ and also tell OnEdited which figure to change.
 * While recalculation_ is false, OnEdited ignores the values ShowValues puts in.
 */
#include "employertax/ui/pit4dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/calendar.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit4/pit4store.h"
#include "vatdeclarations/ui/vattransfer.h"

namespace {

using CIntEdit = NumEditPreset<4, 0, true, false, true>;

constexpr const char* kGroupLabels[kPit4Groups] = {
    "&1. Wynagrodzenia",           "&2. Dniówki i udziały",         "&3. Emerytury-renty krajowe",
    "&4. Emerytury-renty zagr.",   "&5. Zasiłki z organu rentowego", "&6. Należności aresztowanych",
    "&7. Świadczenia z FP i FGŚP", "&8. Inne przychody"};

// A single field below the groups. CreateControls gives an edit with two decimals when decimals is
// 2 and a whole-number edit for other values.
struct PosRow {
  Pit4Pos pos;
  int number;
  const char* label;
  int decimals;
};
// The order here is the order on screen. Number 51 is missing because no edit has it; the
// collected tax, a computed total, is shown between 50 and 52.
constexpr PosRow kPosRows[] = {
    {Pit4Pos::k44, 44, "&Ograniczenie wg art.32 ust.2", 0},
    {Pit4Pos::k45, 45, "Pobranie po ograniczeniach", 0},
    {Pit4Pos::k46, 46, "Dodatkowy podatek za ubiegły rok", 2},
    {Pit4Pos::k47, 47, "Zaliczenie nadpłaty za ubiegły rok", 2},
    {Pit4Pos::k48, 48, "Zwrot nadpłaty za ubiegły rok", 2},
    {Pit4Pos::k49, 49, "Przekazano na PFRON i ZFRON", 0},
    {Pit4Pos::k50, 50, "Art.13 pkt 2 i 4-9 oraz art.18 ustawy", 0},
    {Pit4Pos::k52, 52, "Potrącenie za &terminowe wpłaty", 0},
};

// The edits compared with the computed figures, and what each is.
struct Computable {
  int ctrl;
  Pit4Computable which;
};
// Just these ten edits have a computed counterpart: groups 1 and 8 and positions 46, 47, 48 and
// 50. The others, such as groups 2 to 7, are never marked. A new entry needs its control in
// edits_, since UpdateRefreshCommand looks it up without a test.
constexpr Computable kComputables[] = {
    {CPIT4Dlg::GroupCtrl(1, 0), Pit4Computable::kCount1}, {CPIT4Dlg::GroupCtrl(1, 1), Pit4Computable::kPay1},
    {CPIT4Dlg::GroupCtrl(1, 2), Pit4Computable::kAdv1},   {CPIT4Dlg::GroupCtrl(8, 0), Pit4Computable::kCount8},
    {CPIT4Dlg::GroupCtrl(8, 1), Pit4Computable::kPay8},   {CPIT4Dlg::GroupCtrl(8, 2), Pit4Computable::kAdv8},
    {CPIT4Dlg::PosCtrl(Pit4Pos::k46), Pit4Computable::k46}, {CPIT4Dlg::PosCtrl(Pit4Pos::k47), Pit4Computable::k47},
    {CPIT4Dlg::PosCtrl(Pit4Pos::k48), Pit4Computable::k48}, {CPIT4Dlg::PosCtrl(Pit4Pos::k50), Pit4Computable::k50},
};

CAmount Whole(int n) { return CAmount::FromParts(n, 0); }

}  // namespace

// The edition is filled in by hand here, with no version or namespace, and the bar has no kBarEdek
// bit: the dialog offers OK, printing and the update.
CPIT4Dlg::CPIT4Dlg(const Pit4Form& form, const std::string& caption, QWidget* parent)
    : EdekDlg(kTemplateId, 3u | kBarHelp | kBarPrint | kBarUpdate, parent), f_(form) {
  edition_.symbol = "PIT-4";
  edition_.name = "PIT-4";
  edition_.formFile = "PIT4_17_";
  UsePrintMenu();
  setWindowTitle(QString::fromStdString((f_.isNew ? "Nowy " : "") + caption));
}

CPIT4Dlg::~CPIT4Dlg() = default;

void CPIT4Dlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  auto* payer = new QLabel(QString::fromStdString(f_.payer.nameLine), Body());
  SetCtrlId(payer, 5141);
  outer->addWidget(payer);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int line = 0;
  const QString heads[] = {QStringLiteral("Liczba podatników"), QStringLiteral("Kwota wypłat"),
                           QStringLiteral("Pobrane zaliczki")};
  for (int i = 0; i < 3; ++i) grid->addWidget(new QLabel(heads[i], Body()), line, 1 + i);
  ++line;
  // Ties an edit to its id: the map serves ShowValues and the marks, the signal serves OnEdited.
  const auto watch = [this](CNumEdit* edit, int ctrl) {
    SetCtrlId(edit, ctrl);
    edits_[ctrl] = edit;
    WatchChanges(edit);
    connect(edit, &CNumEdit::changed, this, [this, ctrl] { OnEdited(ctrl); });
  };
  for (int g = 1; g <= kPit4Groups; ++g, ++line) {
    auto* label = new Label(QString::fromUtf8(kGroupLabels[g - 1]), true, Body());
    grid->addWidget(label, line, 0);
    // The order count, payments, advances is the w of GroupCtrl(g, w); ShowValues and the switch
    // in OnEdited depend on the same order.
    CNumEdit* edits[] = {new CIntEdit(Body()), new CLongNumEdit(Body()), new CNumEdit7d0(Body())};
    for (int w = 0; w < 3; ++w) {
      // Labels run on through the groups, three to each: group 1 has 19, 20 and 21, group 2 starts
      // at 22, and group 8 ends at 19 + 21 + 2 = 42.
      edits[w]->SetLabel(QString::number(19 + 3 * (g - 1) + w) + QLatin1Char('.'));
      watch(edits[w], GroupCtrl(g, w));
      grid->addWidget(edits[w], line, 1 + w);
    }
    label->setBuddy(edits[0]);
  }
  // The index is the slot in totals_ that ShowTotals fills by number: 0 the total, 1 the tax
  // collected, 2 the amount to pay. Changing it here means changing it there.
  const auto total = [&](int index, int ctrl, const char* caption, int decimals) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), Body()), line, 0);
    auto* s = new CNumStatic(true, decimals, true, Body());
    SetCtrlId(s, ctrl);
    totals_[static_cast<std::size_t>(index)] = s;
    grid->addWidget(s, line++, 3);
  };
  total(0, kTotal, "RAZEM", 0);
  for (const PosRow& r : kPosRows) {
    if (r.pos == Pit4Pos::k52) total(1, kCollected, "Podatek pobrany", 2);
    auto* label = new Label(QString::fromUtf8(r.label), true, Body());
    grid->addWidget(label, line, 0, 1, 2);
    CNumEdit* edit = r.decimals == 2 ? static_cast<CNumEdit*>(new CNumEdit7d2(Body()))
                                     : static_cast<CNumEdit*>(new CNumEdit7d0(Body()));
    edit->SetLabel(QString::number(r.number) + QLatin1Char('.'));
    watch(edit, PosCtrl(r.pos));
    label->setBuddy(edit);
    grid->addWidget(edit, line++, 3);
  }
  total(2, kToPay, "Do wpłaty", 2);
  auto* explanationLabel = new Label(QStringLiteral("D. &WYJAŚNIENIE DOTYCZĄCE WPŁATY"), true, Body());
  outer->addWidget(explanationLabel);
  explanation_ = new QPlainTextEdit(Body());
  explanation_->setLineWrapMode(QPlainTextEdit::NoWrap);
  explanation_->setFixedHeight(explanation_->fontMetrics().lineSpacing() * 5);
  SetCtrlId(explanation_, kExplanation);
  WatchChanges(explanation_);
  explanationLabel->setBuddy(explanation_);
  outer->addWidget(explanation_);
  auto* signer = new QGridLayout;
  outer->addLayout(signer);
  // The last member points to the dialog's own pointer, so the loop below both creates the edit
  // and stores it in firstName_ or lastName_.
  const struct {
    int ctrl;
    const char* caption;
    int length;
    QLineEdit** edit;
  } names[] = {{kFirstName, "&Imię:", 15, &firstName_}, {kLastName, "&Nazwisko:", 30, &lastName_}};
  int column = 0;
  for (const auto& n : names) {
    *n.edit = new QLineEdit(Body());
    (*n.edit)->setMaxLength(n.length);
    SetCtrlId(*n.edit, n.ctrl);
    WatchChanges(*n.edit);
    auto* label = new Label(QString::fromUtf8(n.caption), true, Body());
    label->setBuddy(*n.edit);
    signer->addWidget(label, 0, column++);
    signer->addWidget(*n.edit, 0, column++);
  }
  auto* transfer = new QPushButton(QStringLiteral("Prze&lew..."), Body());
  SetCtrlId(transfer, kTransferButton);
  connect(transfer, &QPushButton::clicked, this, [this] { OnTransfer(); });
  signer->addWidget(transfer, 0, column);
}

// The flag is cleared after the controls are filled, so that filling them does not count as a
// change. This holds for a new form too; OnCancel recognises that one by isNew.
bool CPIT4Dlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  m_modified = false;
  return true;
}

// Saving takes just the names and the explanation, because OnEdited has already put the amounts in
// f_. Loading shows everything.
bool CPIT4Dlg::DoDataExchange(bool save) {
  if (save) {
    f_.firstName = firstName_->text().toStdString();
    f_.lastName = lastName_->text().toStdString();
    f_.explanation = SplitPit4Explanation(explanation_->toPlainText().toStdString());
    return true;
  }
  ShowValues();
  firstName_->setText(QString::fromStdString(f_.firstName));
  lastName_->setText(QString::fromStdString(f_.lastName));
  explanation_->setPlainText(QString::fromStdString(JoinPit4Explanation(f_.explanation, "\n")));
  return true;
}

// OnEdited must stay off while the edits are filled, or showing a value could mark the form as
// modified and recompute totals halfway. The former flag value is put back, and the totals and
// marks are drawn once at the end.
void CPIT4Dlg::ShowValues() {
  const bool was = recalculation_;
  recalculation_ = false;
  for (int g = 1; g <= kPit4Groups; ++g) {
    edits_[GroupCtrl(g, 0)]->SetAmount(Whole(f_.Group(g).count));
    edits_[GroupCtrl(g, 1)]->SetAmount(f_.Group(g).payments);
    edits_[GroupCtrl(g, 2)]->SetAmount(f_.Group(g).advances);
  }
  for (const PosRow& r : kPosRows) edits_[PosCtrl(r.pos)]->SetAmount(f_.At(r.pos));
  recalculation_ = was;
  ShowTotals();
  UpdateRefreshCommand();
}

void CPIT4Dlg::ShowTotals() {
  totals_[0]->SetAmount(f_.Total());
  totals_[1]->SetAmount(f_.Collected());
  totals_[2]->SetAmount(f_.ToPay());
}

// Marks go by single field, while the update command goes by the form's own overall comparison.
void CPIT4Dlg::UpdateRefreshCommand() {
  for (const Computable& c : kComputables) SetMarked(edits_[c.ctrl], Pit4Differs(f_, c.which));
  EnableCommand(kCmdUpdate, f_.DiffersFromComputed());
}

void CPIT4Dlg::OnEdited(int ctrl) {
  if (!recalculation_) return;
  m_modified = true;
  const CAmount value = edits_[ctrl]->GetAmount();
  if (ctrl >= GroupCtrl(1, 0) && ctrl <= GroupCtrl(kPit4Groups, 2)) {
    // The ids of the groups are consecutive, three to a group. An offset of 7 from the first gives
    // group 7 / 3 + 1 = 3 and remainder 1, the payments of group 3.
    const int g = (ctrl - GroupCtrl(1, 0)) / 3 + 1;
    switch ((ctrl - GroupCtrl(1, 0)) % 3) {
      case 0:
        // The raw value counts ten-thousandths, so 12 taxpayers arrive as 120000 and are divided
        // back to 12. An empty edit, a null amount, becomes 0.
        f_.Group(g).count = static_cast<std::uint16_t>(value.IsNull() ? 0 : value.GetRaw() / 10000);
        break;
      case 1:
        f_.Group(g).payments = value;
        break;
      default:
        f_.Group(g).advances = value;
        break;
    }
  } else {
    for (const PosRow& r : kPosRows)
      if (PosCtrl(r.pos) == ctrl) f_.At(r.pos) = value;
  }
  ShowTotals();
  UpdateRefreshCommand();
}

// ShowValues does not touch the names or the explanation, so text typed there survives the update.
// The modified flag is set by hand because OnEdited is off while the values are shown.
void CPIT4Dlg::OnRefresh() {
  f_.TakeComputed();
  ShowValues();
  m_modified = true;
}

// If the save fails the dialog stays open with the typed values still in f_, and the user can try
// again or cancel.
void CPIT4Dlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!SavePit4(f_)) return;
  EndDialog(IDOK);
}

void CPIT4Dlg::OnCancel() {
  // Just a stored form without changes closes unasked; a new one asks even if nothing was typed,
  // since closing would lose the computed form.
  if (!f_.isNew && !m_modified) {
    EndDialog(IDCANCEL);
    return;
  }
  switch (MsgBoxId(f_.isNew ? 61217 : 61218, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // Yes goes through OnOK, so a failed save also keeps the dialog open; any answer but Yes and
      // No returns to editing.
      OnOK();
      return;
    case IDNO:
      EndDialog(IDCANCEL);
      return;
    default:
      return;
  }
}

// The transfer takes the amount to pay from the figures now in the dialog. The form is not saved
// here, so the transfer may be prepared from changes not yet stored.
void CPIT4Dlg::OnTransfer() {
  UpdateData(true);
  RunDeclarationTransfer(f_.firmId, f_.payer.taxOffice, f_.ToPay(), f_.payer.nip, f_.payer.person,
                         Pit4TransferPeriod(f_.year, f_.month), "PIT-4", this);
}

void CPIT4Dlg::OnCommand(int id) {
  switch (id) {
    case ID_CMD_UPDATE:
      OnRefresh();
      return;
    case IDOK:
      OnOK();
      return;
    case IDCANCEL:
      OnCancel();
      return;
    // The print commands just choose the mode and then go on to the base dialog; printMode_ has to
    // be set before that, because WritePositions hands it to the writer. The blank form and the
    // filled PDF share one mode.
    case edekcmd::kPrintPositions:
      printMode_ = kPit4PrintList;
      break;
    case edekcmd::kPrintFormsProgram:
      printMode_ = kPit4PrintProgram;
      break;
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      printMode_ = kPit4PrintForm;
      break;
    default:
      break;
  }
  EdekDlg::OnCommand(id);
}

// The period is the whole month, with its last day taken from the calendar: February 2016 gives 1
// to 29 February.
EdekTarget CPIT4Dlg::GetTarget() const {
  EdekTarget t;
  t.displayName = f_.payer.nameLine;
  t.id = f_.firmId;
  t.firstDay = MakePackedDate(f_.year, f_.month, 1);
  t.lastDay = MakePackedDate(f_.year, f_.month, DaysInMonth(f_.year, f_.month));
  return t;
}

bool CPIT4Dlg::WritePositions(CMakeSth& out) { return WritePit4Positions(f_, out, printMode_); }

// The firm, year and month must be set before ComputePit4Month, which works from them; if it
// returns false no dialog appears. The dialog edits its own copy of f, so the result is kept
// through SavePit4 and not through f.
void ShowPit4(std::int32_t firmId, int year, int month, const std::string& caption, QWidget* parent) {
  Pit4Form f;
  f.firmId = firmId;
  f.year = year;
  f.month = month;
  if (!ComputePit4Month(f)) return;
  CPIT4Dlg dlg(f, caption, parent);
  dlg.DoModal();
}
