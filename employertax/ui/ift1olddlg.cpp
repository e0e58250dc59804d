#include "employertax/ui/ift1olddlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/ift1/ift1xml.h"
#include "shell/app/appstate.h"

namespace {

constexpr int kRow10 = 9;

PackedDate& DateOf(Ift1Common& d, int id) {
  return id == ift1::kFrom ? d.from : id == ift1::kTo ? d.to : id == ift1::kRequest ? d.requested
                                                          : id == ift1::kPassed ? d.passed : d.filled;
}

}  // namespace

namespace nsIFT1_14 {

IFT1Form::IFT1Form(const Ift1OldData& data, bool edekCommands, QWidget* parent)
    : EdekDlg(static_cast<unsigned>(Ift1OldVariantAt(data.variant).templateId),
              kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u), parent),
      d_(data) {
  const Ift1OldVariant& v = Ift1OldVariantAt(d_.variant);
  edition_ = {kIft1Symbol, d_.annual ? v.symbolAnnual : v.symbol, d_.annual ? v.systemCodeAnnual : v.systemCode,
              v.schemaVersion, v.variant, "", v.printFile};
  if (edekCommands) UseEdekMenu(d_.payer.natural);
  UsePrintMenu();
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.correction;
  m_justification = d_.justification;
  m_refNo = d_.refNo;
  m_fromRegister = !d_.newForm;
  setWindowTitle(QString::fromStdString(std::string(d_.newForm ? "Nowo tworzony " : "") + "IFT-1/IFT-1R(" +
                                        v.variant + ") za rok " + std::to_string(d_.year)));
}

IFT1Form::~IFT1Form() = default;

void IFT1Form::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  outer->addWidget(CreateOfficeControls(Body()));
  outer->addWidget(CreateCorrectionControls(Body()));
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(860, 520);
  auto* page = new QWidget(scroll);
  auto* grid = new QGridLayout(page);
  int line = 0;
  annual_ = new QCheckBox(QStringLiteral("Informacja roczna"), page);
  SetCtrlId(annual_, ift1::kAnnual);
  WatchChanges(annual_);
  connect(annual_, &QCheckBox::toggled, this, [this](bool on) {
    d_.annual = on;
    if (dates_.count(ift1::kRequest)) dates_[ift1::kRequest]->setVisible(!on);
  });
  grid->addWidget(annual_, line++, 0, 1, 3);
  grid->addWidget(new Label(QStringLiteral("Odbiorca Należności"), true, page), line, 0);
  grid->addWidget(new QLabel(QString::fromStdString(d_.recipient.surname + " " + d_.recipient.firstName), page),
                  line++, 1, 1, 4);
  const auto addDate = [&](int id, const char* caption) {
    auto* combo = new CDateCombo(page);
    SetCtrlId(combo, id);
    dates_[id] = combo;
    WatchChanges(combo);
    grid->addWidget(new Label(QString::fromUtf8(caption), true, page), line, 0);
    grid->addWidget(combo, line++, 1, 1, 2);
  };
  addDate(ift1::kFrom, "Okres od");
  addDate(ift1::kTo, "Okres do");
  for (int id : {ift1::kFrom, ift1::kTo})
    connect(dates_[id], &CDateCombo::editChange, this, [this, id] {
      DateOf(d_, id) = dates_[id]->GetDate().ToPacked();
      EnableCommand(kCmdUpdate, Differs());
    });
  const char* columns[4] = {"Dochód zwolniony", "Dochód opodatkowany", "Stawka %", "Pobrany\npodatek"};
  for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromUtf8(columns[c]), page), line, 2 + c);
  ++line;
  const Ift1OldVariant& v = Ift1OldVariantAt(d_.variant);
  const int lines = v.row10Lines == 1 ? 10 : 12;
  for (int l = 0; l < lines; ++l, ++line) {
    const int row = std::min(l, kRow10);
    const Ift1OldRow& r = Ift1OldRows()[static_cast<std::size_t>(row)];
    if (l <= kRow10) {
      grid->addWidget(new Label(QString::number(row + 1) + QStringLiteral(". ") + QString::fromUtf8(r.label), true, page),
                      line, 0);
      grid->addWidget(new QLabel(QString::fromUtf8(r.code), page), line, 1);
    }
    for (int c = 0; c < 4; ++c) {
      CNumEdit* e = c == 2 ? static_cast<CNumEdit*>(new UNumEdit2d2(page))
                           : new CNumEdit(8, Ift1OldData::Decimals(l), false, true, page);
      e->SetNonNegative(true);
      e->SetLabel(QString::number(v.firstPosition + 4 * row + c) + QLatin1Char('.'));
      const int id = ift1old::Cell(l, c);
      SetCtrlId(e, id);
      cells_[id] = e;
      WatchChanges(e);
      connect(e, &CNumEdit::changed, this, [this, l, c] { OnCell(l, c); });
      grid->addWidget(e, line, 2 + c);
    }
  }
  addDate(ift1::kRequest, "Data wniosku podatnika");
  addDate(ift1::kPassed, "Data przekazania informacji");
  addDate(ift1::kFilled, "Data wypełnienia");
  for (const auto& [id, caption, length] :
       {std::tuple{ift1::kSignerFirst, "&Imię", 15}, std::tuple{ift1::kSignerSurname, "Na&zwisko", 30}}) {
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(length);
    SetCtrlId(edit, id);
    texts_[id] = edit;
    WatchChanges(edit);
    auto* label = new Label(QString::fromUtf8(caption), true, page);
    label->setBuddy(edit);
    grid->addWidget(label, line, 0);
    grid->addWidget(edit, line++, 1, 1, 4);
  }
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
}

bool IFT1Form::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  EnableCommand(kCmdUpdate, Differs());
  m_modified = d_.newForm;
  return true;
}

bool IFT1Form::DoDataExchange(bool save) {
  const bool was = reacting_;
  reacting_ = false;
  if (save) {
    d_.annual = annual_->isChecked();
    for (auto& [id, combo] : dates_)
      DateOf(d_, id) = combo->IsEmpty() ? 0 : combo->IsValid() ? combo->GetDate().ToPacked() : kIft1UnreadableDate;
    for (const auto& [id, e] : cells_) {
      Ift1Line& x = d_.lines[static_cast<std::size_t>((id - 6001) / 4)];
      switch ((id - 6001) % 4) {
        case 0: x.exempt = e->GetAmount(); break;
        case 1: x.taxed = e->GetAmount(); break;
        case 2: x.rate = CRatio(e->GetShort()); break;
        default: x.tax = e->GetAmount(); break;
      }
    }
    d_.signerFirstName = texts_[ift1::kSignerFirst]->text().toStdString();
    d_.signerSurname = texts_[ift1::kSignerSurname]->text().toStdString();
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    d_.correction = m_correction;
    d_.justification = m_justification;
  } else {
    annual_->setChecked(d_.annual);
    dates_[ift1::kRequest]->setVisible(!d_.annual);
    for (auto& [id, combo] : dates_) combo->SetDate(CDate(DateOf(d_, id)));
    for (const auto& [id, e] : cells_) {
      const Ift1Line& x = d_.lines[static_cast<std::size_t>((id - 6001) / 4)];
      switch ((id - 6001) % 4) {
        case 0: e->SetAmount(x.exempt); break;
        case 1: e->SetAmount(x.taxed); break;
        case 2: e->SetShort(x.rate.GetValue()); break;
        default: e->SetAmount(x.tax); break;
      }
    }
    texts_[ift1::kSignerFirst]->setText(QString::fromStdString(d_.signerFirstName));
    texts_[ift1::kSignerSurname]->setText(QString::fromStdString(d_.signerSurname));
  }
  reacting_ = was;
  return true;
}

void IFT1Form::OnCell(int l, int column) {
  if (!reacting_) return;
  Ift1Line& x = d_.lines[static_cast<std::size_t>(l)];
  x.exempt = cells_[ift1old::Cell(l, 0)]->GetAmount();
  x.taxed = cells_[ift1old::Cell(l, 1)]->GetAmount();
  x.rate = CRatio(cells_[ift1old::Cell(l, 2)]->GetShort());
  x.tax = cells_[ift1old::Cell(l, 3)]->GetAmount();
  if (column == 1 || column == 2) {
    x.tax = Ift1LineTax(x.taxed, x.rate, Ift1OldData::Decimals(l));
    reacting_ = false;
    cells_[ift1old::Cell(l, 3)]->SetAmount(x.tax);
    reacting_ = true;
  }
  if (l == kRow10) EnableCommand(kCmdUpdate, Differs());
}

bool IFT1Form::Differs() const {
  const Ift1Line& n = d_.lines[kRow10];
  const Ift1Computed& c = d_.computed;
  return d_.from != c.from || d_.to != c.to || !(n.rate == c.rate) || n.taxed != c.taxed || n.tax != c.tax;
}

void IFT1Form::OnCommand(int id) {
  switch (id) {
    case ID_CMD_UPDATE: {
      DoDataExchange(true);
      d_.TakeComputed();
      DoDataExchange(false);
      EnableCommand(kCmdUpdate, false);
      m_modified = true;
      return;
    }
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

EdekTarget IFT1Form::GetTarget() const { return Ift1Target(d_, m_correction); }

XmlElemRef IFT1Form::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  Pit11MsgBoxPrompter ui;
  std::string symbol;
  EdekFillerData filler;
  XmlElemRef root = BuildIft1OldXml(d_, sending, ui, symbol, filler);
  if (!root && ui.focusCtrl)
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
  return root;
}

bool IFT1Form::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  Pit11MsgBoxPrompter ui;
  if (!ValidateIft1Old(d_, ui)) {
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
    return false;
  }
  return WriteIft1OldPositions(d_, out, listMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

std::string IFT1Form::InstructionText() const { return kIft1Instruction; }

}  // namespace nsIFT1_14

void ShowIft1Form14(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent) {
  Ift1OldData d;
  if (!PrepareNewIft1Common(firmId, employeeId, firstName, surname, year, GetToday().ToPacked(), d)) return;
  d.variant = std::min(Ift1OldVariantForYear(year), kIft1OldVariants - 1);
  d.TakeComputed();
  nsIFT1_14::IFT1Form form(d, true, parent);
  form.DoModal();
}

void OpenIft1Form14FromRegister(const StoredDeclaration& row, std::int32_t employeeId) {
  Ift1OldData d;
  d.firmId = row.id;
  d.employeeId = employeeId;
  d.refNo = row.ref;
  Pit11MsgBoxPrompter ui;
  if (!ReadIft1OldXml(row.document, row.filler, d, ui)) return;
  if (!SumForeignContractBills(d.firmId, d.employeeId, d.year, d.computed)) return;
  nsIFT1_14::IFT1Form form(d, row.edekFlag != 0, QApplication::activeWindow());
  form.DoModal();
}
