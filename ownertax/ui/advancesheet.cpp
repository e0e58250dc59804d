#include "ownertax/ui/advancesheet.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "edeclarations/kit/edekform.h"
#include "ownertax/attachments/ui/attachpage.h"
#include "ownertax/advances/advanceforms.h"
#include "ownertax/advances/advanceprint.h"
#include "ownertax/advances/dtaexport.h"
#include "ownertax/advances/spitdata.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "ownertax/ui/yearreviewdlg.h"
#include "platform/win/folders.h"


namespace {

// The print mode of a command: the list, the forms program, or the forms.
int ModeOf(int command) { return command == 41985 ? 1 : command == 41987 ? 2 : 0; }

const char* const kReliefTexts[3] = {"Ulga na powrót na terytorium Polski", "Ulga dla rodziny (co najmniej 4 dzieci)",
                                     "Ulga dla pracującego emeryta"};

}  // namespace

CAdvanceSheet::CAdvanceSheet(PIT5Base& model, const std::string& caption, QWidget* parent)
    : BaseSheet(Q(caption), kBarConfirmMask | kBarHelp | kBarPrint, parent), base_(model) {
  GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
}

bool CAdvanceSheet::OnInitDialog() {
  const bool result = BaseSheet::OnInitDialog();
  if (QMenu* print = GetCmdBar().GetPrintMenu()) {
    if (QAction* outside = FindMenuCommand(print, 41987)) outside->setEnabled(HasFormsProgramPrinter());
    if (base_.HasComputationCommand()) {
      auto* computation = new QAction(QStringLiteral("wyliczenie zaliczki"), print);
      computation->setData(kComputationCommand);
      print->insertAction(print->actions().isEmpty() ? nullptr : print->actions().front(), computation);
    }
  }
  return result;
}

void CAdvanceSheet::Recalc() {
  RecalcModel();
  RefreshPages();
}

void CAdvanceSheet::RefreshPages() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (auto* page = dynamic_cast<CAdvancePage*>(GetPage(i)); page && page->IsInitialized()) page->Refresh();
}

void CAdvanceSheet::Print(int command) {
  if (BasePage* page = GetActivePage(); page && !page->OnKillActive()) return;
  if (command == kComputationCommand) {
    PrintAdvanceComputation(base_);
    return;
  }
  if (!AskAdvanceFormQuestions(base_)) return;
  const int mode = ModeOf(command);
  if (!PrintEdekForm(command, AdvanceFormEdition(base_, 0), AdvanceFormTarget(base_, 0),
                     [&](CMakeSth& out) { return WriteAdvanceMainForm(base_, out, mode); }))
    return;
  if (HasAttachmentLines(base_) &&
      MsgBox("Czy wydrukować załączniki PIT-5/A?", MB_YESNO | MB_ICONQUESTION) == IDYES &&
      !PrintEdekForm(command, AdvanceFormEdition(base_, 1), AdvanceFormTarget(base_, 1),
                     [&](CMakeSth& out) { return WriteAttachmentPages(base_, out, mode, false); }))
    return;
  if (base_.pit5xChecked && MsgBox("Czy wydrukować PIT-5/X?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    PrintEdekForm(command, AdvanceFormEdition(base_, 2), AdvanceFormTarget(base_, 2),
                  [&](CMakeSth& out) { return WriteInventoryForm(base_, out, mode); });
}

void CAdvanceSheet::MakeTransfer() {
  if (BasePage* page = GetActivePage(); page && !page->OnKillActive()) return;
  ownertaxui::RunAdvanceTransfer(base_.MakeTransfer(), base_.ownerId, this);
}

void CAdvanceSheet::OnCommand(int id) {
  switch (id) {
    case IDOK: {
      BasePage* page = GetActivePage();
      if (page && !page->OnKillActive()) return;
      if (SaveMonth(true)) EndDialog(IDOK);
      return;
    }
    case IDCANCEL:
      SaveMonth(false);
      switch (ownertaxui::AskToSaveOnCancel(IsChanged())) {
        case IDYES:
          if (SaveMonth(true)) EndDialog(IDCANCEL);
          return;
        case IDNO:
          EndDialog(IDCANCEL);
          return;
        default:
          return;
      }
    case 41985:
    case 41986:
    case 41987:
    case 41988:
    case kComputationCommand:
      Print(id);
      return;
    default:
      BaseSheet::OnCommand(id);
  }
}

// Pages.

CAdvancePage::CAdvancePage(unsigned templateId, const QString& title, CAdvanceSheet* sheet)
    : BasePage(templateId), sheet_(sheet) {
  SetTitle(title);
}

void CAdvancePage::Refresh() {
  showing_ = true;
  Show();
  showing_ = false;
}

bool CAdvancePage::OnSetActive() {
  Refresh();
  return true;
}

void CAdvancePage::OnEntry(const std::function<void()>& take, bool recalc) {
  if (showing_) return;
  take();
  SetModified();
  if (recalc) sheet_->Recalc();
}

CNumEdit* CAdvancePage::Entry(int id, CNumEdit* edit) {
  SetCtrlId(edit, id);
  return edit;
}

CNumStatic* CAdvancePage::Value(int id, const QString& position, int decimals) {
  auto* s = new CNumStatic(true, decimals, true, this);
  s->setMinimumWidth(100);
  if (id) SetCtrlId(s, id);
  if (!position.isEmpty()) s->SetLabel(position);
  return s;
}

void CAdvancePage::AddRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets) {
  attachui::AddLabelledRow(this, grid, row, label, widgets);
}

void CAdvancePage::TakeHealthFromAdvances(CNumEdit* entry) {
  const PIT5Base& c = sheet_->Model();
  const bool year = c.month == 12 &&
                    MsgBox("Czy wpisać sumę składek z całego roku?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  entry->SetAmount(GetSimplifiedHealthContrib(c.ownerId, c.year, c.month, year));
  focusNextChild();
}

// The reliefs of 2022.

void Reliefs2022Boxes::Build(CAdvancePage* page, QGridLayout* grid, int& row) {
  CAdvanceSheet* sheet = page->Sheet();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = new CheckBox(QString::fromUtf8(kReliefTexts[i]), true, page);
    SetCtrlId(boxes[i], 2904 + static_cast<int>(i));
    grid->addWidget(boxes[i], row++, 0, 1, 3);
    QObject::connect(boxes[i], &QCheckBox::clicked, page, [page, sheet, this](bool) {
      page->OnEntry([&] {
        PIT5Base& m = sheet->Model();
        m.returnRelief = boxes[0]->isChecked();
        m.familyRelief = boxes[1]->isChecked();
        m.workingPensionerRelief = boxes[2]->isChecked();
      });
    });
  }
  exempt = page->Value(2908);
  grid->addWidget(exempt, row - 1, 3);
}

void Reliefs2022Boxes::Show(const PIT5Base& m, bool offered) {
  const bool flags[3] = {m.returnRelief, m.familyRelief, m.workingPensionerRelief};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->setEnabled(offered);
    boxes[i]->setChecked(offered && flags[i]);
  }
  exempt->SetAmount(m.reliefExemptIncome);
}

// The advance under the tax.

void AdvanceDueRows::Build(CAdvancePage* page, QGridLayout* grid, int& row, const AdvanceDueIds& ids, int decimals,
                           CNumEdit* health) {
  fromAdvances = new QPushButton(QStringLiteral("Z &zaliczek"), page);
  SetCtrlId(fromAdvances, ids.fromAdvances);
  history = new QPushButton(QStringLiteral("&Historia..."), page);
  SetCtrlId(history, ids.history);
  grid->addWidget(fromAdvances, row, 1);
  grid->addWidget(history, row++, 3);
  afterTax = page->Value(ids.afterTax, QString::fromUtf8(ids.positions[0]));
  previous = page->Value(ids.previous, QString::fromUtf8(ids.positions[1]), decimals);
  due = page->Value(ids.due, QString::fromUtf8(ids.positions[2]), decimals);
  dueToDate = page->Value(ids.dueToDate, QString::fromUtf8(ids.positions[3]), decimals);
  page->AddRow(grid, row++, QStringLiteral("Podatek po odliczeniach"), {nullptr, nullptr, afterTax});
  page->AddRow(grid, row++, QStringLiteral("Zaliczki za poprzednie miesiące"), {nullptr, nullptr, previous});
  page->AddRow(grid, row++, QStringLiteral("Zaliczka za miesiąc"), {nullptr, nullptr, due});
  page->AddRow(grid, row++, QStringLiteral("Suma zaliczek"), {nullptr, nullptr, dueToDate});
  QObject::connect(fromAdvances, &QPushButton::clicked, page, [page, health] { page->TakeHealthFromAdvances(health); });
}

void AdvanceDueRows::Show(const PIT5Base& m, bool healthFromTax) {
  afterTax->SetAmount(m.taxAfterDeductions);
  previous->SetAmount(m.previousAdvancesDue);
  due->SetAmount(m.advanceDue);
  dueToDate->SetAmount(m.advancesDueToDate);
  fromAdvances->setVisible(m.advanceKind == 1 && healthFromTax);
}

void ShowYearReview(QWidget* parent, const std::vector<CAmount>& columns, const std::vector<std::string>& titles,
                    const QString& caption) {
  CYearReviewDlg dlg(columns.data(), titles, false, parent);
  dlg.setWindowTitle(caption);
  dlg.DoModal();
}

// The attachments.

CPit5AttachPg::CPit5AttachPg(CAdvanceSheet* sheet)
    : CAdvancePage(814, QStringLiteral("Informacja o załącznikach"), sheet) {}

void CPit5AttachPg::CreateControls() {
  auto* grid = new QGridLayout(this);
  pages_ = new QLineEdit(this);
  pages_->setReadOnly(true);
  pages_->setMaximumWidth(60);
  SetCtrlId(pages_, 3501);
  inventory_ = new CheckBox(QStringLiteral("PIT-5/&X"), true, this);
  SetCtrlId(inventory_, 3502);
  count_ = Entry(3503, new UNumEdit2d0(this));
  AddRow(grid, 0, QStringLiteral("PIT-5/&A"), {pages_});
  grid->addWidget(inventory_, 1, 0);
  AddRow(grid, 2, QStringLiteral("&Remanent likwidacyjny"), {count_});
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(2, 1);
  connect(inventory_, &QCheckBox::clicked, this,
          [this](bool on) { OnEntry([&] { sheet_->Model().pit5xChecked = on; }, false); });
  connect(count_, &CNumEdit::changed, this, [this] {
    OnEntry([&] { sheet_->Model().inventoryAttachments = static_cast<int>(count_->GetAmount().GetRaw() / 10000); },
            false);
  });
}

void CPit5AttachPg::Show() {
  const PIT5Base& m = sheet_->Model();
  // The PIT-5L sheet counts its PIT-5/A pages here; the PIT-5 sheet leaves it empty.
  pages_->setText(m.isPit5 ? QString() : QString::number(AttachmentPageCount(m)));
  if (!m.isPit5 && AttachmentPageCount(m) == 0) pages_->clear();
  inventory_->setChecked(m.pit5xChecked);
  SetEntryAmount(count_, CAmount::FromRaw(std::int64_t{m.inventoryAttachments} * 10000));
}

// PIT-5/X.

CAdvanceXPg::CAdvanceXPg(CAdvanceSheet* sheet) : CAdvancePage(815, QStringLiteral("PIT-5/X"), sheet) {}

void CAdvanceXPg::CreateControls() {
  const PIT5Base& m = sheet_->Model();
  const bool old = m.year < 2006;
  auto* grid = new QGridLayout(this);
  value_ = Entry(3352, new UNumEdit6d2(this));
  value_->SetLabel(QStringLiteral("8."));
  share_ = Entry(3353, old ? static_cast<CNumEdit*>(new UNumEdit3d0(this)) : new NumEditPreset<3, 2, true, false, true>(this));
  share_->SetLabel(QStringLiteral("9."));
  income_ = Value(3354, QStringLiteral("10."), 0);
  tax_ = Value(3355, QStringLiteral("11."), old ? 2 : 0);
  AddRow(grid, 0, QStringLiteral("Wartość remanentu wg cen zakupu"), {value_});
  AddRow(grid, 1, QStringLiteral("Udział dochodu w przychodach (%)"), {share_});
  AddRow(grid, 2, QStringLiteral("Dochód z remanentu likwidacyjnego"), {income_});
  AddRow(grid, 3, QStringLiteral("Zryczałtowany podatek dochodowy"), {tax_});
  grid->setRowStretch(4, 1);
  connect(value_, &CNumEdit::changed, this, [this] { OnEntry([&] { sheet_->Model().inventoryValue = value_->GetAmount(); }); });
  connect(share_, &CNumEdit::changed, this, [this] {
    OnEntry([&] {
      sheet_->Model().incomeShare = share_->text().isEmpty() ? INT16_MIN : share_->GetShort();
    });
  });
}

void CAdvanceXPg::Show() {
  const PIT5Base& m = sheet_->Model();
  SetEntryAmount(value_, m.inventoryValue);
  if (m.incomeShare == INT16_MIN)
    share_->SetText(QString());
  else
    share_->SetShort(m.incomeShare);
  income_->SetAmount(m.InventoryIncome());
  tax_->SetAmount(m.inventoryLumpSum);
}

// The tax block.

void AdvanceTaxBlock::Build(CAdvancePage* page, QGridLayout* grid, int row, const AdvanceTaxIds& ids,
                            bool wholeZloty) {
  const int d = wholeZloty ? 0 : 2;
  CAdvanceSheet* sheet = page->Sheet();
  decisionNumber = new QLineEdit(page);
  decisionNumber->setMaxLength(35);
  SetCtrlId(decisionNumber, ids.decisionNumber);
  decisionDate = new CDateCombo(page);
  SetCtrlId(decisionDate, ids.decisionDate);
  decisionAmount = page->Entry(ids.decisionAmount, new UNumEdit8d2(page));
  decisionAmount->SetLabel(QString::fromUtf8(ids.decisionLabel));
  limitationBefore = page->Value(ids.limitationBefore, {}, d);
  limitationEntry = page->Entry(ids.limitationEntry, new UNumEdit8d2(page));
  limitationUsed = page->Value(ids.limitationUsed, {}, d);
  afterLimitation = page->Value(ids.afterLimitation, {}, d);
  paysInstead = new CheckBox(QStringLiteral("Zamiast zaliczki podatnik płaci podatek\ni składa zeznanie roczne"), true, page);
  SetCtrlId(paysInstead, ids.paysInstead);
  underpayment = page->Value(ids.underpayment);
  paidComputed = new CheckBox(QStringLiteral("równa obliczonej"), true, page);
  SetCtrlId(paidComputed, ids.paidComputed);
  paidEntry = page->Entry(ids.paidEntry, new UNumEdit8d2(page));
  inventoryLumpSum = page->Value(ids.inventoryLumpSum, {}, d);
  amountToPay = page->Value(ids.amountToPay, {}, d);
  interest = page->Entry(ids.interest, new UNumEdit6d2(page));
  interest->SetLabel(QString::fromUtf8(ids.interestLabel));
  transfer = new QPushButton(QStringLiteral("Przelew..."), page);
  SetCtrlId(transfer, ids.transfer);

  page->AddRow(grid, row++, QStringLiteral("Nr decyzji"), {decisionNumber});
  page->AddRow(grid, row++, QStringLiteral("Data decyzji"), {decisionDate});
  page->AddRow(grid, row++, QStringLiteral("Kwota wynikająca z decyzji"), {decisionAmount});
  page->AddRow(grid, row++, QStringLiteral("W poprzednich miesiącach"), {nullptr, limitationBefore});
  page->AddRow(grid, row++, QString::fromUtf8(ids.limitationNowLabel), {limitationEntry, limitationUsed});
  page->AddRow(grid, row++, QStringLiteral("Zaliczka po ograniczeniu"), {nullptr, afterLimitation});
  grid->addWidget(paysInstead, row++, 0, 1, 3);
  page->AddRow(grid, row++, QStringLiteral("Niedopłata za poprzednie miesiące"), {nullptr, underpayment});
  page->AddRow(grid, row++, QStringLiteral("Zaliczka wpłacona"), {paidEntry, paidComputed});
  page->AddRow(grid, row++, QStringLiteral("Ryczałt od remanentu likwidacyjnego"), {nullptr, inventoryLumpSum});
  page->AddRow(grid, row++, QStringLiteral("Kwota do zapłaty"), {nullptr, amountToPay});
  page->AddRow(grid, row++, QStringLiteral("Odsetki wg art.22e ustawy"), {interest, transfer});

  QObject::connect(decisionNumber, &QLineEdit::textEdited, page, [page, sheet, this] {
    page->OnEntry([&] { sheet->Model().decisionNumber = S(decisionNumber->text()); }, false);
  });
  QObject::connect(decisionDate, &CDateCombo::editChange, page, [page, sheet, this] {
    page->OnEntry([&] { sheet->Model().decisionDate = decisionDate->GetDate().ToPacked(); }, false);
  });
  QObject::connect(decisionAmount, &CNumEdit::changed, page, [page, sheet, this] {
    page->OnEntry([&] { sheet->Model().decisionAmount = decisionAmount->GetAmount(); });
  });
  QObject::connect(limitationEntry, &CNumEdit::changed, page, [page, sheet, this] {
    page->OnEntry([&] { sheet->Model().limitationEntry = limitationEntry->GetAmount(); });
  });
  QObject::connect(paysInstead, &QCheckBox::clicked, page, [page, sheet](bool on) {
    page->OnEntry([&] { sheet->Model().paysTaxInstead = on; });
  });
  QObject::connect(paidComputed, &QCheckBox::clicked, page, [page, sheet](bool on) {
    page->OnEntry([&] { sheet->Model().paidEqualsComputed = on; });
  });
  QObject::connect(paidEntry, &CNumEdit::changed, page, [page, sheet, this] {
    page->OnEntry([&] {
      if (!sheet->Model().paidEqualsComputed) sheet->Model().advancePaidEntry = paidEntry->GetAmount();
    }, false);
  });
  QObject::connect(interest, &CNumEdit::changed, page, [page, sheet, this] {
    page->OnEntry([&] { sheet->Model().interest = interest->GetAmount(); }, false);
  });
  QObject::connect(transfer, &QPushButton::clicked, page, [sheet] { sheet->MakeTransfer(); });
}

void AdvanceTaxBlock::Show(const PIT5Base& m) {
  decisionNumber->setText(Q(m.decisionNumber));
  decisionDate->SetDate(CDate(m.decisionDate));
  SetEntryAmount(decisionAmount, m.decisionAmount);
  limitationBefore->SetAmount(m.limitationUsedBefore);
  SetEntryAmount(limitationEntry, m.limitationEntry);
  limitationUsed->SetAmount(m.limitationUsedNow);
  afterLimitation->SetAmount(m.advanceAfterLimitation);
  paysInstead->setVisible(m.month == 12 && m.year >= 2012 && m.year <= 2018);
  paysInstead->setChecked(m.paysTaxInstead);
  underpayment->SetAmount(m.underpaymentCarried);
  paidComputed->setChecked(m.paidEqualsComputed);
  paidEntry->setReadOnly(m.paidEqualsComputed);
  SetEntryAmount(paidEntry, m.paidEqualsComputed ? m.DefaultAdvancePaid() : m.advancePaidEntry);
  inventoryLumpSum->SetAmount(m.inventoryLumpSum);
  amountToPay->SetAmount(m.amountToPay);
  SetEntryAmount(interest, m.interest);
}

void AdvanceTaxBlock::Take(PIT5Base& m) const {
  m.decisionNumber = S(decisionNumber->text());
  m.decisionDate = decisionDate->GetDate().ToPacked();
}

void SetEntryAmount(CNumEdit* entry, CAmount amount) {
  if (!(entry->GetAmount() == amount)) entry->SetAmount(amount);
}

bool ExportAdvancesToZql(const PIT5Base& sheet, QWidget* parent) {
  const std::string folder = FormsProgramDataFolder();
  const std::string name = DefaultExportName(sheet);
  const std::optional<std::string> path =
      AskSaveFileName(parent, folder.empty() ? name : platform::win::JoinPath(folder, name), "dta",
                      "Deklaracje (*.dta)|*.dta|Wszystkie pliki (*.*)|*.*||");
  return path && WriteAdvanceExport(sheet, *path);
}
