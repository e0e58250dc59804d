#include "employertax/ui/pit11dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11entry.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/ui/signeredits.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

constexpr int kNumber = 5932;
constexpr int kPayerText = 5887;
constexpr int kTaxpayerId = 5899;
constexpr int kTaxpayerName = 5900;
constexpr int kSeveral = 5811;
constexpr int kIncreased = 5812;
constexpr int kFillerFirst = 5882;
constexpr int kFillerSurname = 5883;

// Editions of the classes of the designed controls.
CNumEdit* AmountEdit(Pit11Role role, QWidget* parent) {
  switch (role) {
    case Pit11Role::kAdvance:
      return new UNumEdit7d0(parent);
    case Pit11Role::kCosts:
    case Pit11Role::kSubCosts:
    case Pit11Role::kSocial:
    case Pit11Role::kHealth:
    case Pit11Role::kHarvest:
    case Pit11Role::kKindRevenue:
    case Pit11Role::kHealth29:
    case Pit11Role::kUnions:
      return new UNumEdit6d2(parent);
    default:
      return new ULongNumEdit(parent);
  }
}

const char* RoleCaption(Pit11Role role) {
  switch (role) {
    case Pit11Role::kRevenue:
      return "Przychód";
    case Pit11Role::kCosts:
      return "Koszty";
    case Pit11Role::kIncome:
      return "Dochód";
    case Pit11Role::kExempt:
      return "Dochód zwolniony";
    case Pit11Role::kAdvance:
      return "Zaliczka";
    case Pit11Role::kSubRevenue:
      return "w tym art. 22 ust. 9: przychód";
    case Pit11Role::kSubCosts:
      return "koszty";
    default:
      return "";
  }
}

}  // namespace

Pit11Dlg::Pit11Dlg(const Pit11Data& data, const Pit11Computed& computed, bool edekCommands, QWidget* parent)
    : EmployeeFormDlg(static_cast<unsigned>(Pit11EditionAt(data.edition).templateId),
                      kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u),
                      Pit11KitEdition(Pit11EditionForYear(PackedYear(data.from))), parent),
      d_(data),
      c_(computed) {
  if (edekCommands) UseEdekMenu(d_.payer.natural);
  UsePrintMenu();
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.correction;
  m_justification = d_.justification;
  m_fromRegister = !d_.newForm;
  const char* prefix = !d_.newForm ? "" : d_.correction ? "Korekta " : "Nowo tworzony ";
  const bool wholeYear = PackedMonth(d_.from) == 1 && PackedDay(d_.from) == 1 && PackedMonth(d_.to) == 12 &&
                         PackedDay(d_.to) == 31;
  const std::string period = wholeYear ? std::to_string(PackedYear(d_.to))
                                       : FormatPackedDate(d_.from, true) + " - " + FormatPackedDate(d_.to, true);
  setWindowTitle(QString::fromStdString(std::string(prefix) + Pit11EditionAt(d_.edition).formName + " za " + period));
}

Pit11Dlg::~Pit11Dlg() = default;

void Pit11Dlg::CreateControls() {
  QGridLayout* grid = BeginPage();
  QWidget* page = Page();
  int line = 0;
  const auto addText = [&](int id, const QString& caption, const QString& value) {
    AddTextLine(line, id, caption, value, 5);
  };
  addText(kPayerText, QStringLiteral("Płatnik"),
          QString::fromStdString(d_.payer.natural ? d_.payer.surname + " " + d_.payer.firstName
                                                  : d_.payer.fullName));
  addText(kTaxpayerId, QString::fromUtf8(d_.taxpayer.byNip ? "NIP" : "PESEL"),
          QString::fromStdString(d_.taxpayer.byNip ? d_.taxpayer.nip : d_.taxpayer.pesel));
  addText(kTaxpayerName, QStringLiteral("Podatnik"),
          QString::fromStdString(d_.taxpayer.surname + " " + d_.taxpayer.firstName));
  auto* number = new UNumEdit2d0(page);
  SetCtrlId(number, kNumber);
  number->SetLabel(QStringLiteral("5."));
  grid->addWidget(new Label(QStringLiteral("Nr informacji"), true, page), line, 0);
  grid->addWidget(number, line++, 1);
  WatchChanges(number);
  for (int id : {kSeveral, kIncreased}) {
    auto* box = new QCheckBox(id == kSeveral ? QStringLiteral("z &wielu stosunków pracy")
                                             : QStringLiteral("p&odwyższone"),
                              page);
    SetCtrlId(box, id);
    boxes_[id] = box;
    WatchChanges(box);
    grid->addWidget(box, line, id == kSeveral ? 1 : 2, 1, 2);
  }
  ++line;
  int column = 1;
  int lastRow = -1;
  for (const Pit11Field& f : Pit11Fields()) {
    if (!Pit11EditionHas(d_.edition, f) || f.role == Pit11Role::kCostKind) continue;
    const int position = Pit11Position(d_.edition, f.ctrl);
    const QString number = QString::number(position) + QLatin1Char('.');
    const bool rowField = f.row > 0 && f.role != Pit11Role::kKindText && f.role != Pit11Role::kKindRevenue &&
                          f.role != Pit11Role::kArt21;
    if (!rowField || f.row != lastRow) {
      if (column > 1) ++line;
      column = 1;
      const char* label = f.label ? f.label : (f.role == Pit11Role::kKindText ? "Rodzaj przychodu" : "");
      QString text = QString::fromUtf8(label);
      // A check box carries its text and key itself; the row's label only names it.
      if (f.role == Pit11Role::kPitR || f.role == Pit11Role::kArt21) text.remove(QLatin1Char('&'));
      grid->addWidget(new Label(text, true, page), line, 0);
      lastRow = rowField ? f.row : -1;
    }
    if (rowField && column > 1 && (f.role == Pit11Role::kSubRevenue)) {
      ++line;
      column = 1;
      grid->addWidget(new Label(QString::fromUtf8(RoleCaption(f.role)), true, page), line, 0);
    }
    QWidget* w = nullptr;
    switch (f.role) {
      case Pit11Role::kIncome:
      case Pit11Role::kFTotal: {
        auto* display = new CNumStatic(true, 2, false, page);
        display->SetLabel(number);
        displays_[f.ctrl] = display;
        w = display;
        break;
      }
      case Pit11Role::kKindText: {
        auto* text = new QLineEdit(page);
        text->setMaxLength(240);
        texts_[f.ctrl] = text;
        WatchChanges(text);
        auto* label = new QLabel(number, page);
        SetCtrlId(label, 5928 + f.row - 1);
        grid->addWidget(label, line, column++);
        w = text;
        break;
      }
      case Pit11Role::kArt21:
      case Pit11Role::kPitR: {
        auto* box = new QCheckBox(number + QLatin1Char(' ') + QString::fromUtf8(f.label), page);
        boxes_[f.ctrl] = box;
        WatchChanges(box);
        if (f.role == Pit11Role::kArt21)
          connect(box, &QCheckBox::toggled, this, [this] {
            if (notifications_) ShowMarks();
          });
        w = box;
        break;
      }
      default: {
        CNumEdit* edit = AmountEdit(f.role, page);
        edit->SetLabel(number);
        edits_[f.ctrl] = edit;
        WatchChanges(edit);
        const int ctrl = f.ctrl;
        connect(edit, &CNumEdit::changed, this, [this, ctrl] { OnAmountEdited(ctrl); });
        w = edit;
        if (rowField) w->setToolTip(QString::fromUtf8(RoleCaption(f.role)));
      }
    }
    SetCtrlId(w, f.ctrl);
    grid->addWidget(w, line, column++, 1, f.role == Pit11Role::kKindText ? 3 : 1);
    if (f.role == Pit11Role::kKindText) column += 2;
    if (!rowField) {
      ++line;
      column = 1;
    }
  }
  ++line;
  AddSignerEdits(grid, line, page, texts_, [this](QWidget* w) { WatchChanges(w); });
  EndPage();
}

bool Pit11Dlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  if (d_.correction && d_.number != 0) {
    FindCtrl(this, kNumber)->setEnabled(false);
    Focus(5813);
  }
  m_modified = d_.newForm;
  return true;
}

bool Pit11Dlg::DoDataExchange(bool save) {
  notifications_ = false;
  auto* number = FindCtrlAs<CNumEdit>(this, kNumber);
  const auto text = [this](int id) { return TextOf(id); };
  if (save) {
    d_.number = number ? static_cast<int>(number->GetAmount().GetRaw() / 10000) : d_.number;
    d_.severalEmployments = boxes_[kSeveral]->isChecked();
    d_.increasedCosts = boxes_[kIncreased]->isChecked();
    for (const auto& [ctrl, edit] : edits_) d_.SetAmount(ctrl, edit->GetAmount());
    for (int i = 0; i < 3; ++i) {
      d_.kindTexts[static_cast<std::size_t>(i)] = text(5921 + i);
      if (boxes_.count(2904 + i)) d_.art21[static_cast<std::size_t>(i)] = boxes_[2904 + i]->isChecked();
    }
    if (boxes_.count(5881)) d_.pitR = boxes_[5881]->isChecked();
    d_.fillerFirstName = text(kFillerFirst);
    d_.fillerSurname = text(kFillerSurname);
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    d_.correction = m_correction;
    d_.justification = m_justification;
  } else {
    if (number) number->SetAmount(CAmount::FromParts(d_.number, 0));
    boxes_[kSeveral]->setChecked(d_.severalEmployments);
    boxes_[kIncreased]->setChecked(d_.increasedCosts);
    for (int i = 0; i < 3; ++i) {
      if (texts_.count(5921 + i)) texts_[5921 + i]->setText(QString::fromStdString(d_.kindTexts[static_cast<std::size_t>(i)]));
      if (boxes_.count(2904 + i)) boxes_[2904 + i]->setChecked(d_.art21[static_cast<std::size_t>(i)]);
    }
    if (boxes_.count(5881)) boxes_[5881]->setChecked(d_.pitR);
    texts_[kFillerFirst]->setText(QString::fromStdString(d_.fillerFirstName));
    texts_[kFillerSurname]->setText(QString::fromStdString(d_.fillerSurname));
    ShowAmounts();
  }
  notifications_ = true;
  if (!save) ShowMarks();
  return true;
}

void Pit11Dlg::ShowAmounts() {
  const bool was = notifications_;
  notifications_ = false;
  for (const auto& [ctrl, edit] : edits_) edit->SetAmount(d_.Amount(ctrl));
  notifications_ = was;
  ShowIncomes();
}

void Pit11Dlg::ShowIncomes() {
  for (const auto& [ctrl, display] : displays_)
    if (const Pit11Field* f = FindPit11Field(ctrl)) display->SetAmount(d_.Shown(*f));
  for (int i = 0; i < 3; ++i)
    if (texts_.count(5921 + i)) texts_[5921 + i]->setVisible(!d_.Amount(5925 + i).IsZero());
}

void Pit11Dlg::ShowMarks() {
  if (!notifications_) return;
  for (const auto& [ctrl, box] : boxes_)
    if (ctrl >= 2904 && ctrl <= 2906) d_.art21[static_cast<std::size_t>(ctrl - 2904)] = box->isChecked();
  bool any = false;
  for (const Pit11Field& f : Pit11Fields()) {
    const bool differs = d_.Differs(f, c_);
    any |= differs;
    if (edits_.count(f.ctrl)) SetMarked(edits_[f.ctrl], differs);
    if (f.role == Pit11Role::kArt21 && boxes_.count(f.ctrl)) SetMarked(boxes_[f.ctrl], differs);
  }
  EnableCommand(kCmdUpdate, any);
}

void Pit11Dlg::OnAmountEdited(int ctrl) {
  if (!notifications_) return;
  d_.SetAmount(ctrl, edits_[ctrl]->GetAmount());
  ShowIncomes();
  ShowMarks();
}

void Pit11Dlg::OnCommand(int id) {
  switch (id) {
    case ID_CMD_UPDATE:
      d_.ShowComputed(c_);
      notifications_ = false;
      for (int i = 0; i < 3; ++i)
        if (boxes_.count(2904 + i)) boxes_[2904 + i]->setChecked(d_.art21[static_cast<std::size_t>(i)]);
      notifications_ = true;
      ShowAmounts();
      ShowMarks();
      m_modified = true;
      return;
    default:
      break;
  }
  if (!PrepareKitCommand(id, d_.pitR)) return;
  EdekDlg::OnCommand(id);
}

EdekTarget Pit11Dlg::GetTarget() const {
  EdekTarget t = EmployeeFormTarget(d_.taxpayer, d_.firmId, d_.employeeId, d_.payer.birth, m_correction, "PIT-11");
  t.firstDay = d_.from;
  t.lastDay = d_.to;
  t.formsProgramName = Pit11EditionAt(Pit11EditionForYear(PackedYear(d_.from))).formsProgramName;
  Pit11Data current = d_;
  current.officeName = m_officeName;
  t.filler = Pit11FillerData(current);
  return t;
}

XmlElemRef Pit11Dlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  return BuildFocusing<Pit11MsgBoxPrompter>(d_, sending, BuildPit11Xml);
}

bool Pit11Dlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  if (!CheckFocusing<Pit11MsgBoxPrompter>([this](Pit11Prompter& ui) { return ValidatePit11(d_, false, ui); }))
    return false;
  return WritePit11Positions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

OrdZuIdentity Pit11Dlg::GetOrdZuIdentity() const {
  return OrdZuIdentityOfSubject(Pit11PayerSubject(d_.payer));
}

std::string Pit11Dlg::InstructionText() const { return Pit11InstructionText(Pit11EditionForYear(PackedYear(d_.from))); }
