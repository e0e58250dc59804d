#include "employertax/ui/pit4rdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit4r/pit4rxml.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

const char* RowLabel(int row, int variant) {
  switch (row) {
    case kWageAdvances:
      return "Zaliczki od wynagrodzeń";
    case kOtherAdvances:
      return variant >= 7 ? "Zaliczki art.33-35" : "Inne zaliczki";
    case kAdvanceSum:
      return "Suma zaliczek";
    case kCollectionLimit:
      return "Ograniczenie poboru";
    case kCollectedAfterLimit:
      return "Pobranie po ograniczeniu";
    case kExtraForLastYear:
      return "Dodatkowo za ubiegły rok";
    case kOverpaidLastYear:
      return "Nadpłaty za ubiegły rok";
    case kPfronAmount:
      return "PFRON";
    case kArt41Advances:
      return variant >= 14 ? "3. Zaliczki wg art.41" : "Art.18 oraz 13 pkt 2 i 4-9";
    case kActivationAdvances:
      return "Umowy aktywizacyjne";
    case kTaxCollected:
      return "Podatek pobrany";
    case kTimelyPaymentFee:
      return "Za terminowe wpłaty";
    case kToTransfer:
      return variant >= 14 ? "12. Do przekazania" : "Do wpłaty";
    case kMonthReduction:
      return "D. Pomniejszenie";
    default:
      return "E. Do wpłaty";
  }
}

// The designed control of a row's month.
int RowCtrl(int row, int m) {
  switch (row) {
    case kExtraForLastYear:
      return 5483 + m;
    case kOverpaidLastYear:
      return 5487 + m;
    case kPfronAmount:
      return 5499 + m;
    case kArt41Advances:
      return 5523 + m;
    case kActivationAdvances:
      return 5511 + m;
    case kTaxCollected:
    case kTimelyPaymentFee:
    case kToTransfer:
      return 5535 + 12 * (row - kTaxCollected) + m;
    case kMonthReduction:
      return PIT4RDlg::ReductionCtrl(m);
    case kToPay:
      return PIT4RDlg::ToPayCtrl(m);
    default:
      return 5423 + 12 * row + m;
  }
}

}  // namespace

PIT4RDlg::PIT4RDlg(const Pit4rData& data, bool edekCommands, QWidget* parent)
    : EdekDlg(static_cast<unsigned>(Pit4rVariantAt(data.variant).dialog),
              kBarHelp | kBarPrint | (edekCommands ? kBarEdek : 0u), parent),
      d_(data),
      edition_(Pit4rKitEdition(Pit4rRequiredVariant(data.year))) {
  if (edekCommands) UseEdekMenu(d_.payer.natural && d_.variant > 3);
  UsePrintMenu();
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.IsCorrection();
  m_justification = d_.justification;
  m_fromRegister = !d_.isNew;
  setWindowTitle(QString::fromStdString(std::string(d_.isNew ? "Nowo tworzony " : "") +
                                        Pit4rVariantAt(d_.variant).name + " za rok " + std::to_string(d_.year)));
}

PIT4RDlg::~PIT4RDlg() = default;

void PIT4RDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  outer->addWidget(CreateOfficeControls(Body()));
  outer->addWidget(CreateCorrectionControls(Body()));
  auto* payer = new QLabel(QString::fromStdString("NIP " + d_.payer.nip + "   " + d_.displayText), Body());
  SetCtrlId(payer, 4325);
  outer->addWidget(payer);
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(980, 440);
  auto* page = new QWidget(scroll);
  auto* grid = new QGridLayout(page);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(new QLabel(QString::fromStdString(GetMonthAbbrev(m + 1)), page), 0, 1 + m);
  const Pit4rLayout l = Pit4rLayoutOf(d_.variant);
  const auto label = [](int n) { return n ? QString::number(n) + QLatin1Char('.') : QString(); };
  int line = 1;
  grid->addWidget(new QLabel(QStringLiteral("Liczba podatników"), page), line, 0);
  for (int m = 0; m < 12; ++m) {
    auto* s = new CNumStatic(true, 0, false, page);
    s->SetLabel(label(l.counts[static_cast<std::size_t>(m)]));
    s->SetAmount(CAmount::FromParts(d_.counts[static_cast<std::size_t>(m)], 0));
    SetCtrlId(s, CountCtrl(m));
    grid->addWidget(s, line, 1 + m);
  }
  for (int row = 0; row < kPit4rRows; ++row) {
    bool any = false;
    for (int n : l.rows[static_cast<std::size_t>(row)]) any |= n != 0;
    if (!any) continue;
    ++line;
    grid->addWidget(new QLabel(QString::fromUtf8(RowLabel(row, d_.variant)), page), line, 0);
    for (int m = 0; m < 12; ++m) {
      const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
      if (n == 0) continue;
      QWidget* w = nullptr;
      if (row == kMonthReduction) {
        auto* e = new UNumEdit6d2(page);
        e->SetLabel(label(n));
        reductions_[m] = e;
        WatchChanges(e);
        connect(e, &CNumEdit::changed, this, [this, m] { OnReduction(m); });
        w = e;
      } else {
        auto* s = new CNumStatic(true, row == kToPay ? 2 : 0, false, page);
        s->SetLabel(label(n));
        s->SetAmount(d_.At(row, m));
        if (row == kToPay) toPay_[m] = s;
        w = s;
      }
      SetCtrlId(w, RowCtrl(row, m));
      grid->addWidget(w, line, 1 + m);
    }
  }
  if (!l.postponedMonths.empty()) {
    ++line;
    grid->addWidget(new QLabel(QStringLiteral("Przedłużenie terminu"), page), line, 0);
    int n = l.firstPostponement;
    for (int m : l.postponedMonths) {
      auto* box = new QCheckBox(label(n++), page);
      SetCtrlId(box, PostponedCtrl(m));
      postponed_[m] = box;
      WatchChanges(box);
      grid->addWidget(box, line, 1 + m);
    }
  }
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
  auto* explanationLabel = new Label(QStringLiteral("&Wyjaśnienie różnic"), true, Body());
  outer->addWidget(explanationLabel);
  explanation_ = new QPlainTextEdit(Body());
  explanation_->setLineWrapMode(QPlainTextEdit::NoWrap);
  explanation_->setFixedHeight(explanation_->fontMetrics().lineSpacing() * 6);
  SetCtrlId(explanation_, kExplanation);
  explanationLabel->setBuddy(explanation_);
  WatchChanges(explanation_);
  outer->addWidget(explanation_);
  auto* filler = new QHBoxLayout;
  outer->addLayout(filler);
  const struct {
    int id;
    const char* caption;
    int length;
    QLineEdit** edit;
  } names[] = {{kFillerFirst, "&Imię", 15, &fillerFirst_}, {kFillerSurname, "Na&zwisko", 30, &fillerSurname_}};
  for (const auto& f : names) {
    *f.edit = new QLineEdit(Body());
    (*f.edit)->setMaxLength(f.length);
    SetCtrlId(*f.edit, f.id);
    WatchChanges(*f.edit);
    auto* caption = new Label(QString::fromUtf8(f.caption), true, Body());
    caption->setBuddy(*f.edit);
    filler->addWidget(caption);
    filler->addWidget(*f.edit, 1);
  }
}

bool PIT4RDlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  m_modified = d_.isNew;
  return true;
}

bool PIT4RDlg::DoDataExchange(bool save) {
  if (save) {
    d_.explanation = {};
    const std::vector<std::string> lines = SplitExplanationLines(explanation_->toPlainText().toStdString(),
                                                                 kPit4rExplanationLines, 80);
    std::copy(lines.begin(), lines.end(), d_.explanation.begin());
    for (const auto& [m, box] : postponed_) d_.postponed[static_cast<std::size_t>(m)] = box->isChecked();
    d_.fillerFirstName = fillerFirst_->text().toStdString();
    d_.fillerSurname = fillerSurname_->text().toStdString();
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    if (m_correction != d_.IsCorrection()) d_.correctionKind = m_correction ? 1 : 0;
    d_.justification = m_justification;
    return true;
  }
  std::string text;
  for (const std::string& line : d_.explanation) text += line + "\n";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  explanation_->setPlainText(QString::fromStdString(text));
  for (const auto& [m, box] : postponed_) box->setChecked(d_.postponed[static_cast<std::size_t>(m)]);
  for (const auto& [m, edit] : reductions_) {
    const QSignalBlocker quiet(edit);
    edit->SetAmount(d_.At(kMonthReduction, m));
  }
  fillerFirst_->setText(QString::fromStdString(d_.fillerFirstName));
  fillerSurname_->setText(QString::fromStdString(d_.fillerSurname));
  return true;
}

void PIT4RDlg::OnReduction(int month0) {
  d_.At(kMonthReduction, month0) = reductions_[month0]->GetAmount();
  d_.RecalcToPay(month0);
  if (toPay_.count(month0)) toPay_[month0]->SetAmount(d_.At(kToPay, month0));
}

void PIT4RDlg::OnCommand(int id) {
  // The printouts follow the layout of the form's own edition; the register
  // and the gateway get the edition the year requires, in which the XML is
  // always written.
  const bool print = id >= edekcmd::kPrintPositions && id <= edekcmd::kPrintFilledPdf;
  edition_ = Pit4rKitEdition(print ? d_.variant : Pit4rRequiredVariant(d_.year));
  switch (id) {
    case edekcmd::kPrintPositions:
      printMode_ = 1;
      break;
    case edekcmd::kPrintFormsProgram:
      printMode_ = 2;
      break;
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      printMode_ = 0;
      break;
    default:
      break;
  }
  EdekDlg::OnCommand(id);
}

EdekTarget PIT4RDlg::GetTarget() const {
  EdekTarget t;
  t.displayName = d_.displayText;
  t.id = d_.firmId;
  t.firstDay = MakePackedDate(d_.year, 1, 1);
  t.lastDay = MakePackedDate(d_.year, 12, 31);
  t.korekta = m_correction ? 1 : 0;
  t.birthHint = d_.payer.birth;
  t.filler.US = m_officeName;
  t.filler.kraj1 = d_.countryName;
  t.filler.first_name = d_.fillerFirstName;
  t.filler.last_name = d_.fillerSurname;
  if (d_.estate && Pit4rRequiredVariant(d_.year) >= 7) t.filler.phone = "spadek";
  return t;
}

XmlElemRef PIT4RDlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  Pit4rMsgBoxPrompter ui;
  std::string name;
  EdekFillerData filler;
  XmlElemRef root = BuildPit4rXml(d_, sending, ui, name, filler);
  if (!root && ui.focusCtrl)
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
  return root;
}

bool PIT4RDlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  return WritePit4rPositions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

OrdZuIdentity PIT4RDlg::GetOrdZuIdentity() const { return OrdZuIdentityOfSubject(d_.payer); }

std::string PIT4RDlg::InstructionText() const { return Pit4rPaymentWarning(d_.variant); }

void ShowPit4R(std::int32_t firmId, int year, QWidget* parent) {
  Pit4rData d;
  d.firmId = firmId;
  d.year = year;
  d.variant = Pit4rRequiredVariant(year);
  if (!LoadYearlyPayer(d)) return;
  Pit4rMsgBoxPrompter ui;
  if (!SumMonthlyPit4(d, ui)) return;
  PIT4RDlg dlg(d, true, parent);
  dlg.DoModal();
}
