#include "employertax/ui/ift1formdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/ift1/ift1xml.h"
#include "shell/app/appstate.h"

namespace {

PackedDate& DateOf(Ift1Common& d, int id) {
  return id == ift1::kFrom      ? d.from
         : id == ift1::kTo      ? d.to
         : id == ift1::kRequest ? d.requested
         : id == ift1::kPassed  ? d.passed
                                : d.filled;
}

std::string& TextOf(Ift1Common& d, int id) {
  return id == ift1::kSignerFirst     ? d.signerFirstName
         : id == ift1::kSignerSurname ? d.signerSurname
         : id == ift1::kPhone         ? d.phone
                                      : d.email;
}

}  // namespace

Ift1FormDlg::Ift1FormDlg(unsigned templateId, bool edekCommands, const Ift1Common& data, QWidget* parent)
    : EdekDlg(templateId, kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u), parent) {
  if (edekCommands) UseEdekMenu(data.payer.natural);
  UsePrintMenu();
  m_officeCode = data.officeCode;
  m_officeName = data.officeName;
  m_correction = data.correction;
  m_justification = data.justification;
  m_refNo = data.refNo;
  m_fromRegister = !data.newForm;
}

Ift1FormDlg::~Ift1FormDlg() = default;

QGridLayout* Ift1FormDlg::BeginPage(int minWidth, int minHeight, int& line, std::function<void(bool)> onAnnual) {
  auto* outer = new QVBoxLayout(Body());
  outer->addWidget(CreateOfficeControls(Body()));
  outer->addWidget(CreateCorrectionControls(Body()));
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(minWidth, minHeight);
  outer->addWidget(scroll, 1);
  scroll_ = scroll;
  page_ = new QWidget(scroll);
  grid_ = new QGridLayout(page_);
  annual_ = new QCheckBox(QStringLiteral("Informacja roczna"), page_);
  SetCtrlId(annual_, ift1::kAnnual);
  WatchChanges(annual_);
  connect(annual_, &QCheckBox::toggled, this, [this, onAnnual](bool on) {
    Common().annual = on;
    if (onAnnual) onAnnual(on);
    if (dates_.count(ift1::kRequest)) dates_[ift1::kRequest]->setVisible(!on);
  });
  grid_->addWidget(annual_, line++, 0, 1, 3);
  return grid_;
}

void Ift1FormDlg::EndPage() { static_cast<QScrollArea*>(scroll_)->setWidget(page_); }

void Ift1FormDlg::AddDate(int& line, int id, const char* caption) {
  auto* combo = new CDateCombo(page_);
  SetCtrlId(combo, id);
  dates_[id] = combo;
  WatchChanges(combo);
  grid_->addWidget(new Label(QString::fromUtf8(caption), true, page_), line, 0);
  grid_->addWidget(combo, line++, 1, 1, 2);
}

void Ift1FormDlg::AddPeriod(int& line, std::function<void()> onChange) {
  AddDate(line, ift1::kFrom, "Okres od");
  AddDate(line, ift1::kTo, "Okres do");
  for (int id : {ift1::kFrom, ift1::kTo})
    connect(dates_[id], &CDateCombo::editChange, this, [this, id, onChange] {
      DateOf(Common(), id) = dates_[id]->GetDate().ToPacked();
      UpdateRefreshCommand();
      if (onChange) onChange();
    });
}

void Ift1FormDlg::AddClosingDates(int& line) {
  AddDate(line, ift1::kRequest, "Data wniosku podatnika");
  AddDate(line, ift1::kPassed, "Data przekazania informacji");
  AddDate(line, ift1::kFilled, "Data wypełnienia");
}

void Ift1FormDlg::AddTextEdits(int& line, std::initializer_list<TextEdit> edits) {
  AddLabelledEdits(grid_, line, page_, texts_, [this](QWidget* w) { WatchChanges(w); }, edits, 4);
}

void Ift1FormDlg::ExchangeCommon(bool save) {
  Ift1Common& d = Common();
  if (save) {
    d.annual = annual_->isChecked();
    for (auto& [id, combo] : dates_)
      DateOf(d, id) = combo->IsEmpty() ? 0 : combo->IsValid() ? combo->GetDate().ToPacked() : kIft1UnreadableDate;
    for (auto& [id, edit] : texts_) TextOf(d, id) = edit->text().toStdString();
    d.officeCode = m_officeCode;
    d.officeName = m_officeName;
    d.correction = m_correction;
    d.justification = m_justification;
  } else {
    annual_->setChecked(d.annual);
    dates_[ift1::kRequest]->setVisible(!d.annual);
    for (auto& [id, combo] : dates_) combo->SetDate(CDate(DateOf(d, id)));
    for (auto& [id, edit] : texts_) edit->setText(QString::fromStdString(TextOf(d, id)));
  }
}

bool Ift1FormDlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  UpdateRefreshCommand();
  m_modified = Common().newForm;
  return true;
}

void Ift1FormDlg::UpdateRefreshCommand() { EnableCommand(kCmdUpdate, Differs()); }

void Ift1FormDlg::Focus(int ctrl) {
  if (QWidget* w = FindCtrl(this, ctrl)) w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(FindCtrl(this, ctrl))) e->selectAll();
}

void Ift1FormDlg::OnCommand(int id) {
  switch (id) {
    case ID_CMD_UPDATE:
      DoDataExchange(true);
      TakeComputed();
      DoDataExchange(false);
      EnableCommand(kCmdUpdate, false);
      m_modified = true;
      return;
    case edekcmd::kPrintPositions:
      listMode_ = true;
      break;
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      listMode_ = false;
      break;
    default:
      break;
  }
  EdekDlg::OnCommand(id);
}

EdekTarget Ift1FormDlg::GetTarget() const { return Ift1Target(Common(), m_correction); }

std::string Ift1FormDlg::InstructionText() const { return kIft1Instruction; }

XmlElemRef Ift1FormDlg::BuildFocusing(
    const std::function<XmlElemRef(Pit11MsgBoxPrompter&, std::string&, EdekFillerData&)>& build) {
  DoDataExchange(true);
  Pit11MsgBoxPrompter ui;
  std::string symbol;
  EdekFillerData filler;
  XmlElemRef root = build(ui, symbol, filler);
  if (!root && ui.focusCtrl) Focus(ui.focusCtrl);
  return root;
}

bool Ift1FormDlg::CheckFocusing(const std::function<bool(Pit11MsgBoxPrompter&)>& check) {
  DoDataExchange(true);
  Pit11MsgBoxPrompter ui;
  if (check(ui)) return true;
  if (ui.focusCtrl) Focus(ui.focusCtrl);
  return false;
}

std::string Ift1FormDlg::PrintedRefNo() const { return GetProgramSettings().printRef ? m_refNo : std::string(); }
