/*
 * Shows a year's declaration as a grid of twelve month columns and turns the filled form into XML
 * or printed positions. ShowPit4R picks the edition for the year, loads the payer and sums the
 * months; the dialog then works on its own copy, d_. Typed reductions go into d_ at once through
 * OnReduction. The explanation and the shared fields are read only by DoDataExchange(true), so
 * BuildDeclaration and WritePositions call that first.
 */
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
#include "employertax/pit4/pit4form.h"
#include "employertax/pit4r/pit4rxml.h"
#include "shell/app/appstate.h"

namespace {

// Some texts change with the edition: kArt41Advances and kToTransfer from 14, kOtherAdvances from
// 7. The default serves kToPay, so a new row without a case of its own would get that text too.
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
  // A row's months take consecutive ids: kTaxCollected starts at 5535, so its March (m = 2) is
  // 5537, and the two rows sharing its case are placed by their distance from it, twelve ids apart
  // for each step.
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

// The base is built before d_, so the name and template id of the edition have to come from data.
PIT4RDlg::PIT4RDlg(const Pit4rData& data, bool edekCommands, QWidget* parent)
    : YearlyDeclarationDlg(data, Pit4rVariantAt(data.variant).name,
                           static_cast<unsigned>(Pit4rVariantAt(data.variant).dialog), kBarHelp | kBarPrint,
                           edekCommands, parent),
      d_(data) {}

PIT4RDlg::~PIT4RDlg() = default;

void PIT4RDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  AddHeadControls(outer);
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(980, 440);
  auto* page = new QWidget(scroll);
  auto* grid = new QGridLayout(page);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(new QLabel(QString::fromStdString(GetMonthAbbrev(m + 1)), page), 0, 1 + m);
  const Pit4rLayout l = Pit4rLayoutOf(d_.variant);
  // Position 0 means the edition has no such field, so it gives no label; 24 gives "24.".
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
    // A row without a position in any month takes no line, and line grows only after this test, so
    // the rows kept stay adjacent.
    for (int n : l.rows[static_cast<std::size_t>(row)]) any |= n != 0;
    if (!any) continue;
    ++line;
    grid->addWidget(new QLabel(QString::fromUtf8(RowLabel(row, d_.variant)), page), line, 0);
    for (int m = 0; m < 12; ++m) {
      const int n = l.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(m)];
      if (n == 0) continue;
      QWidget* w = nullptr;
      // Only the reductions can be typed. The map entry is made before the connection, as
      // OnReduction reads the edit back from reductions_.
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
    // Positions run on from the first one in the order of postponedMonths: with a first position
    // of 200 and months 0 and 2, January gets 200 and March 201.
    int n = l.firstPostponement;
    for (int m : l.postponedMonths) grid->addWidget(AddPostponement(page, m, n++), line, 1 + m);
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
  AddFillerControls(outer);
}

bool PIT4RDlg::DoDataExchange(bool save) {
  if (save) {
    // Emptied first so that a shorter text leaves no old lines behind. std::copy checks no bounds,
    // so the split must return no more lines than the array holds.
    d_.explanation = {};
    const std::vector<std::string> lines = SplitExplanationLines(explanation_->toPlainText().toStdString(),
                                                                 kPit4rExplanationLines, 80);
    std::copy(lines.begin(), lines.end(), d_.explanation.begin());
    ExchangeShared(true);
    return true;
  }
  explanation_->setPlainText(
      QString::fromStdString(JoinExplanationLines(d_.explanation.data(), d_.explanation.size(), "\n")));
  for (const auto& [m, edit] : reductions_) {
    // Signals are off so that showing a stored reduction does not run OnReduction.
    const QSignalBlocker quiet(edit);
    edit->SetAmount(d_.At(kMonthReduction, m));
  }
  ExchangeShared(false);
  return true;
}

void PIT4RDlg::OnReduction(int month0) {
  d_.At(kMonthReduction, month0) = reductions_[month0]->GetAmount();
  d_.RecalcToPay(month0);
  // A month without a to-pay cell is skipped; operator[] alone would add a null pointer and then
  // use it.
  if (toPay_.count(month0)) toPay_[month0]->SetAmount(d_.At(kToPay, month0));
}

XmlElemRef PIT4RDlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  Pit4rMsgBoxPrompter ui;
  std::string name;
  EdekFillerData filler;
  XmlElemRef root = BuildPit4rXml(d_, sending, ui, name, filler);
  // A null root means nothing was built; when the prompter names a control, the focus goes there
  // so the user can correct it.
  if (!root && ui.focusCtrl)
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
  return root;
}

bool PIT4RDlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  return WritePit4rPositions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

std::string PIT4RDlg::InstructionText() const { return Pit4rPaymentWarning(d_.variant); }

void ShowPit4R(std::int32_t firmId, int year, QWidget* parent) {
  Pit4rData d;
  d.firmId = firmId;
  d.year = year;
  // Set before the dialog is constructed, which looks up the edition's name and template by it.
  d.variant = Pit4rRequiredVariant(year);
  if (!LoadYearlyPayer(d)) return;
  Pit4rMsgBoxPrompter ui;
  if (!SumMonthlyPit4(d, ui)) return;
  PIT4RDlg dlg(d, true, parent);
  dlg.DoModal();
}
