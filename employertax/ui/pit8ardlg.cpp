#include "employertax/ui/pit8ardlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit4r/yearlyxml.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

constexpr int kToPayFirst = 8458;

QString Number(int n) { return QString::number(n) + QLatin1Char('.'); }

}  // namespace

PIT8ARDlg::PIT8ARDlg(const Pit8arData& data, bool edekCommands, QWidget* parent)
    : EdekDlg(static_cast<unsigned>(Pit8arVariantAt(data.variant).dialog),
              kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u), parent),
      d_(data),
      edition_(Pit8arKitEdition(Pit8arRequiredVariant(data.year))) {
  if (edekCommands) UseEdekMenu(d_.payer.natural && d_.variant > 3);
  UsePrintMenu();
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.IsCorrection();
  m_justification = d_.justification;
  m_fromRegister = !d_.isNew;
  setWindowTitle(QString::fromStdString(std::string(d_.isNew ? "Nowo tworzony " : "") +
                                        Pit8arVariantAt(d_.variant).name + " za rok " + std::to_string(d_.year)));
}

PIT8ARDlg::~PIT8ARDlg() = default;

void PIT8ARDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  outer->addWidget(CreateOfficeControls(Body()));
  outer->addWidget(CreateCorrectionControls(Body()));
  auto* payer = new QLabel(QString::fromStdString("NIP " + d_.payer.nip + "   " + d_.displayText), Body());
  SetCtrlId(payer, 4325);
  outer->addWidget(payer);
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(1040, 480);
  auto* page = new QWidget(scroll);
  auto* grid = new QGridLayout(page);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(new QLabel(QString::fromStdString(GetMonthAbbrev(m + 1)), page), 0, 1 + m);
  const Pit8arLayout l = Pit8arLayoutOf(d_.variant);
  const std::vector<std::string> labels = Pit8arIncomeRows(d_.variant);
  const char* sumLabels[] = {"Suma", "Za terminowe wpłaty", d_.variant >= 12 ? "Podatek do przekazania" : "Do wpłaty"};
  const bool cents = d_.variant >= 2;
  const auto editRow = [&](int line, int first, int count, bool twoDecimals, auto idOf, auto onEdit,
                           std::map<int, CNumEdit*>& store, bool byMonth) {
    for (int m = 0; m < count; ++m) {
      CNumEdit* e = twoDecimals ? static_cast<CNumEdit*>(new UNumEdit6d2(page))
                                : static_cast<CNumEdit*>(new NumEditVar(page));
      e->SetLabel(Number(first + m));
      SetCtrlId(e, idOf(m));
      store[byMonth ? m : idOf(m)] = e;
      WatchChanges(e);
      connect(e, &CNumEdit::changed, this, [onEdit, m] { onEdit(m); });
      grid->addWidget(e, line, 1 + m);
    }
  };
  int line = 1;
  for (int r = 0; r < l.rows; ++r, ++line) {
    const bool income = r < d_.SumRow();
    const std::string label = income ? labels[static_cast<std::size_t>(r)] : sumLabels[r - d_.SumRow()];
    grid->addWidget(new QLabel(QString::fromStdString(label), page), line, 0);
    const int start = Pit8arVariantAt(d_.variant).twoDecimalStart;
    const bool twoDecimals =
        cents && ((r >= start && r < start + (d_.variant > 6 ? 3 : 2)) || r == d_.SumRow() || r == d_.TransferRow());
    if (r == d_.SumRow() || r == d_.TransferRow()) {
      for (int m = 0; m < 12; ++m) {
        auto* s = new CNumStatic(true, twoDecimals ? 2 : 0, r == d_.TransferRow(), page);
        s->SetLabel(Number(l.Row(r, m)));
        SetCtrlId(s, CellCtrl(r, m));
        sums_[CellCtrl(r, m)] = s;
        grid->addWidget(s, line, 1 + m);
      }
      continue;
    }
    editRow(line, l.Row(r, 0), 12, twoDecimals, [r](int m) { return CellCtrl(r, m); },
            [this, r](int m) { OnCell(r, m); }, cells_, false);
  }
  if (l.choice) {
    grid->addWidget(new QLabel(QStringLiteral("Pomniejszenie podatku"), page), line, 0);
    editRow(line++, l.reduction, 12, true, [](int m) { return ReductionCtrl(m); },
            [this](int m) {
              if (!notifications_) return;
              d_.monthReduction[static_cast<std::size_t>(m)] = reductions_[m]->GetAmount();
              d_.Recalc(m);
              ShowMonth(m);
            },
            reductions_, true);
    grid->addWidget(new QLabel(QStringLiteral("Podatek do wpłaty"), page), line, 0);
    for (int m = 0; m < 12; ++m) {
      auto* s = new CNumStatic(true, 2, false, page);
      s->SetLabel(Number(l.toPay + m));
      SetCtrlId(s, kToPayFirst + m);
      toPay_[m] = s;
      grid->addWidget(s, line, 1 + m);
    }
    ++line;
    grid->addWidget(new QLabel(QStringLiteral("Odsetki - cele mieszkaniowe"), page), line, 0);
    editRow(line++, l.housing, 12, false, [](int m) { return HousingCtrl(m); },
            [this](int m) {
              if (notifications_) d_.housingInterest[static_cast<std::size_t>(m)] = housing_[m]->GetAmount();
            },
            housing_, true);
  }
  if (!l.postponedMonths.empty()) {
    grid->addWidget(new QLabel(QStringLiteral("Przesunięcie wpłaty"), page), line, 0);
    int n = l.firstPostponement;
    for (int m : l.postponedMonths) {
      auto* box = new QCheckBox(Number(n++), page);
      SetCtrlId(box, 5571 + m);
      postponed_[m] = box;
      WatchChanges(box);
      grid->addWidget(box, line, 1 + m);
    }
  }
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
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

bool PIT8ARDlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  m_modified = d_.isNew;
  return true;
}

bool PIT8ARDlg::DoDataExchange(bool save) {
  if (save) {
    for (const auto& [m, box] : postponed_) d_.postponed[static_cast<std::size_t>(m)] = box->isChecked();
    d_.fillerFirstName = fillerFirst_->text().toStdString();
    d_.fillerSurname = fillerSurname_->text().toStdString();
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    if (m_correction != d_.IsCorrection()) d_.correctionKind = m_correction ? 1 : 0;
    d_.justification = m_justification;
    return true;
  }
  notifications_ = false;
  for (int r = 0; r < static_cast<int>(d_.rows.size()); ++r)
    for (int m = 0; m < 12; ++m)
      if (cells_.count(CellCtrl(r, m))) cells_[CellCtrl(r, m)]->SetAmount(d_.At(r, m));
  for (auto& [m, e] : reductions_) e->SetAmount(d_.monthReduction[static_cast<std::size_t>(m)]);
  for (auto& [m, e] : housing_) e->SetAmount(d_.housingInterest[static_cast<std::size_t>(m)]);
  notifications_ = true;
  for (int m = 0; m < 12; ++m) ShowMonth(m);
  for (const auto& [m, box] : postponed_) box->setChecked(d_.postponed[static_cast<std::size_t>(m)]);
  fillerFirst_->setText(QString::fromStdString(d_.fillerFirstName));
  fillerSurname_->setText(QString::fromStdString(d_.fillerSurname));
  ShowMarks();
  return true;
}

void PIT8ARDlg::OnCell(int row, int m) {
  if (!notifications_) return;
  d_.At(row, m) = cells_[CellCtrl(row, m)]->GetAmount();
  d_.Recalc(m);
  ShowMonth(m);
  ShowMarks();
}

void PIT8ARDlg::ShowMonth(int m) {
  sums_[CellCtrl(d_.SumRow(), m)]->SetAmount(d_.At(d_.SumRow(), m));
  sums_[CellCtrl(d_.TransferRow(), m)]->SetAmount(d_.At(d_.TransferRow(), m));
  if (toPay_.count(m)) toPay_[m]->SetAmount(d_.toPay[static_cast<std::size_t>(m)]);
}

void PIT8ARDlg::ShowMarks() {
  const Pit8arVariant& v = Pit8arVariantAt(d_.variant);
  for (int row : {v.nonResidentRow, v.otherBillsRow})
    for (int m = 0; m < 12; ++m) SetMarked(cells_[CellCtrl(row, m)], d_.isNew && d_.BillCellDiffers(row, m));
  EnableCommand(kCmdUpdate, d_.isNew && d_.BillRowsDiffer());
}

void PIT8ARDlg::OnCommand(int id) {
  const bool print = id >= edekcmd::kPrintPositions && id <= edekcmd::kPrintFilledPdf;
  edition_ = Pit8arKitEdition(print ? d_.variant : Pit8arRequiredVariant(d_.year));
  switch (id) {
    case ID_CMD_UPDATE:
      d_.TakeBillTax();
      DoDataExchange(false);
      m_modified = true;
      return;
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

EdekTarget PIT8ARDlg::GetTarget() const {
  EdekTarget t;
  t.displayName = d_.displayText;
  t.id = d_.firmId;
  t.firstDay = MakePackedDate(d_.year, 1, 1);
  t.lastDay = MakePackedDate(d_.year, 12, 31);
  t.korekta = m_correction ? 1 : 0;
  t.birthHint = d_.payer.birth;
  t.filler = YearlyFiller(d_, Pit8arRequiredVariant(d_.year));
  t.filler.US = m_officeName;
  return t;
}

XmlElemRef PIT8ARDlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  Pit4rMsgBoxPrompter ui;
  std::string name;
  EdekFillerData filler;
  XmlElemRef root = BuildPit8arXml(d_, sending, ui, name, filler);
  if (!root && ui.focusCtrl)
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
  return root;
}

bool PIT8ARDlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  return WritePit8arPositions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

OrdZuIdentity PIT8ARDlg::GetOrdZuIdentity() const { return OrdZuIdentityOfSubject(d_.payer); }

std::string PIT8ARDlg::InstructionText() const { return Pit8arPaymentWarning(d_.variant); }

void ShowPit8AR(std::int32_t firmId, int year, QWidget* parent) {
  Pit8arData d;
  d.firmId = firmId;
  d.year = year;
  d.variant = Pit8arRequiredVariant(year);
  if (!LoadYearlyPayer(d)) return;
  if (!ComputeFromBills(d)) return;
  PIT8ARDlg dlg(d, true, parent);
  dlg.DoModal();
}
