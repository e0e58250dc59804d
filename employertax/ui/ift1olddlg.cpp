#include "employertax/ui/ift1olddlg.h"

#include <QGridLayout>
#include <QLabel>

#include "base/dates/clock.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "employertax/ift1/ift1xml.h"

namespace {

constexpr int kRow10 = 9;

}  // namespace

namespace nsIFT1_14 {

IFT1Form::IFT1Form(const Ift1OldData& data, bool edekCommands, QWidget* parent)
    : Ift1FormDlg(static_cast<unsigned>(Ift1OldVariantAt(data.variant).templateId), edekCommands, data, parent),
      d_(data) {
  const Ift1OldVariant& v = Ift1OldVariantAt(d_.variant);
  edition_ = {kIft1Symbol, d_.annual ? v.symbolAnnual : v.symbol, d_.annual ? v.systemCodeAnnual : v.systemCode,
              v.schemaVersion, v.variant, "", v.printFile};
  setWindowTitle(QString::fromStdString(std::string(d_.newForm ? "Nowo tworzony " : "") + "IFT-1/IFT-1R(" +
                                        v.variant + ") za rok " + std::to_string(d_.year)));
}

IFT1Form::~IFT1Form() = default;

void IFT1Form::CreateControls() {
  int line = 0;
  QGridLayout* grid = BeginPage(860, 520, line, nullptr);
  QWidget* page = Page();
  grid->addWidget(new Label(QStringLiteral("Odbiorca Należności"), true, page), line, 0);
  grid->addWidget(new QLabel(QString::fromStdString(d_.recipient.surname + " " + d_.recipient.firstName), page),
                  line++, 1, 1, 4);
  AddPeriod(line, nullptr);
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
  AddClosingDates(line);
  AddTextEdits(line, {{ift1::kSignerFirst, "&Imię", 15}, {ift1::kSignerSurname, "Na&zwisko", 30}});
  EndPage();
}

bool IFT1Form::DoDataExchange(bool save) {
  const bool was = reacting_;
  reacting_ = false;
  ExchangeCommon(save);
  for (const auto& [id, e] : cells_) {
    Ift1Line& x = d_.lines[static_cast<std::size_t>((id - 6001) / 4)];
    switch ((id - 6001) % 4) {
      case 0: save ? void(x.exempt = e->GetAmount()) : e->SetAmount(x.exempt); break;
      case 1: save ? void(x.taxed = e->GetAmount()) : e->SetAmount(x.taxed); break;
      case 2: save ? void(x.rate = CRatio(e->GetShort())) : e->SetShort(x.rate.GetValue()); break;
      default: save ? void(x.tax = e->GetAmount()) : e->SetAmount(x.tax); break;
    }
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
  if (l >= kRow10) UpdateRefreshCommand();
}

bool IFT1Form::Differs() const { return d_.DiffersFromComputed(); }

XmlElemRef IFT1Form::BuildDeclaration(bool sending) {
  return BuildFocusing([this, sending](Pit11MsgBoxPrompter& ui, std::string& symbol, EdekFillerData& filler) {
    return BuildIft1OldXml(d_, sending, ui, symbol, filler);
  });
}

bool IFT1Form::WritePositions(CMakeSth& out) {
  return CheckFocusing([this](Pit11MsgBoxPrompter& ui) { return ValidateIft1Old(d_, ui); }) &&
         WriteIft1OldPositions(d_, out, listMode_, PrintedRefNo());
}

}  // namespace nsIFT1_14

void ShowIft1Form14(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent) {
  Ift1OldData d;
  if (!PrepareNewIft1Common(firmId, employeeId, firstName, surname, year, GetToday().ToPacked(), d)) return;
  d.variant = std::min(Ift1OldVariantForYear(year), kIft1OldVariants - 1);
  if (!Ift1ComputedFits(d.computed, static_cast<std::size_t>(Ift1OldVariantAt(d.variant).row10Lines))) return;
  d.TakeComputed();
  nsIFT1_14::IFT1Form form(d, true, parent);
  form.DoModal();
}

void OpenIft1Form14FromRegister(const StoredDeclaration& row, std::int32_t employeeId) {
  OpenIft1FromRegister<nsIFT1_14::IFT1Form, Ift1OldData>(row, employeeId, ReadIft1OldXml);
}
