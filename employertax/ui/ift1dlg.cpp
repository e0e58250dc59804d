#include "employertax/ui/ift1dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "base/dates/clock.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "employertax/ift1/ift1xml.h"

namespace {

constexpr unsigned kTemplate = 341;

const char* const kColumns[5] = {"Stawka %", "Dochód zwolniony", "Dochód opodatkowany", "Pobrany\npodatek",
                                 "w tym podatek\npobrany wg\nart.41 ust.12"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

namespace nsIFT1_17 {

IFT1Form::IFT1Form(const Ift1Data& data, bool edekCommands, QWidget* parent)
    : Ift1FormDlg(kTemplate, edekCommands, data, parent), d_(data) {
  edition_ = {kIft1Symbol, Ift1FormSymbol(data.annual), data.annual ? "IFT-1R (17)" : "IFT-1 (17)", "1-0E", "17", "",
              "IFT1_17"};
  setWindowTitle(Q(std::string(d_.newForm ? "Nowo tworzony " : "") + "IFT-1/IFT-1R(17) za rok " +
                   std::to_string(d_.year)));
}

IFT1Form::~IFT1Form() = default;

void IFT1Form::CreateControls() {
  int line = 0;
  QGridLayout* grid = BeginPage(900, 560, line, [this](bool on) {
    edition_.name = Ift1FormSymbol(on);
    edition_.systemCode = on ? "IFT-1R (17)" : "IFT-1 (17)";
  });
  QWidget* page = Page();
  const auto addText = [&](const QString& caption, const std::string& value) {
    grid->addWidget(new Label(caption, true, page), line, 0);
    grid->addWidget(new QLabel(Q(value), page), line++, 1, 1, 5);
  };
  std::string nip = d_.payer.nip;
  std::erase_if(nip, [](char c) { return c < '0' || c > '9'; });
  addText(QStringLiteral("NIP płatnika"), nip);
  addText(QStringLiteral("Płatnik"), d_.payer.natural ? d_.payer.surname + " " + d_.payer.firstName + ", " +
                                                            FormatPackedDate(d_.payer.birth, true)
                                                      : d_.payer.fullName);
  const Ift1Recipient& r = d_.recipient;
  addText(QStringLiteral("Odbiorca Należności"), r.surname + " " + r.firstName);
  addText(QStringLiteral("Numer identyfikacyjny"),
          r.foreignId + " " + ForeignIdKindText(r.foreignIdKind, true).value_or("") + " " + r.foreignIdCountry);
  addText(QStringLiteral("Adres"), r.countryCode + " " + r.postalCode + " " + r.town + ", " + r.street + " " + r.house +
                                       (r.flat.empty() ? "" : "/" + r.flat));
  AddPeriod(line, [this] { ShowMarks(); });
  related_ = new QCheckBox(QStringLiteral("Podatnik i płatnik są podmiotami powiązanymi"), page);
  SetCtrlId(related_, ift1::kRelated);
  WatchChanges(related_);
  grid->addWidget(related_, line++, 0, 1, 6);
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QString::fromUtf8(kColumns[c]), page), line, 2 + c);
  ++line;
  for (int k = 0; k < kIft1Kinds; ++k) {
    const Ift1Kind& kind = Ift1KindTable()[static_cast<std::size_t>(k)];
    grid->addWidget(new Label(QString(QLatin1Char(kind.letter)) + QStringLiteral(". ") + QString::fromUtf8(kind.label),
                              true, page),
                    line, 0, 2, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(kind.code), page), line, 1, 2, 1);
    for (int l = 0; l < 2; ++l, ++line)
      for (int c = 0; c < 5; ++c) {
        if (c == 4 && !kind.art41) continue;
        CNumEdit* e = c == 0 ? static_cast<CNumEdit*>(new UNumEdit2d2(page))
                             : new CNumEdit(8, c == 4 ? 2 : kind.decimals, false, true, page);
        e->SetNonNegative(true);
        const int id = ift1::Cell(k, l, c);
        SetCtrlId(e, id);
        cells_[id] = e;
        WatchChanges(e);
        connect(e, &CNumEdit::changed, this, [this, k, l, c] { OnCell(k, l, c); });
        grid->addWidget(e, line, 2 + c);
      }
  }
  AddClosingDates(line);
  AddTextEdits(line, {{ift1::kSignerFirst, "&Imię", 15},
                      {ift1::kSignerSurname, "Na&zwisko", 30},
                      {ift1::kPhone, "Telefon", 16},
                      {ift1::kEmail, "E-mail", 255}});
  EndPage();
}

bool IFT1Form::DoDataExchange(bool save) {
  const bool was = reacting_;
  reacting_ = false;
  const auto line = [this](int k, int l) -> Ift1Line& {
    return d_.lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)];
  };
  ExchangeCommon(save);
  if (save) {
    d_.related = related_->isChecked();
    for (int k = 0; k < kIft1Kinds; ++k)
      for (int l = 0; l < 2; ++l) {
        Ift1Line& x = line(k, l);
        x.rate = CRatio(cells_[ift1::Cell(k, l, 0)]->GetShort());
        x.exempt = cells_[ift1::Cell(k, l, 1)]->GetAmount();
        x.taxed = cells_[ift1::Cell(k, l, 2)]->GetAmount();
        x.tax = cells_[ift1::Cell(k, l, 3)]->GetAmount();
        if (cells_.count(ift1::Cell(k, l, 4))) x.art41 = cells_[ift1::Cell(k, l, 4)]->GetAmount();
      }
  } else {
    related_->setChecked(d_.related);
    for (int k = 0; k < kIft1Kinds; ++k)
      for (int l = 0; l < 2; ++l) {
        const Ift1Line& x = line(k, l);
        cells_[ift1::Cell(k, l, 0)]->SetShort(x.rate.GetValue());
        cells_[ift1::Cell(k, l, 1)]->SetAmount(x.exempt);
        cells_[ift1::Cell(k, l, 2)]->SetAmount(x.taxed);
        cells_[ift1::Cell(k, l, 3)]->SetAmount(x.tax);
        if (cells_.count(ift1::Cell(k, l, 4))) cells_[ift1::Cell(k, l, 4)]->SetAmount(x.art41);
      }
  }
  reacting_ = was;
  if (!save) ShowMarks();
  return true;
}

void IFT1Form::OnCell(int kind, int l, int column) {
  if (!reacting_) return;
  Ift1Line& x = d_.lines[static_cast<std::size_t>(kind)][static_cast<std::size_t>(l)];
  x.rate = CRatio(cells_[ift1::Cell(kind, l, 0)]->GetShort());
  x.exempt = cells_[ift1::Cell(kind, l, 1)]->GetAmount();
  x.taxed = cells_[ift1::Cell(kind, l, 2)]->GetAmount();
  x.tax = cells_[ift1::Cell(kind, l, 3)]->GetAmount();
  if (cells_.count(ift1::Cell(kind, l, 4))) x.art41 = cells_[ift1::Cell(kind, l, 4)]->GetAmount();
  if (column == 0 || column == 2) {
    x.tax = Ift1LineTax(x.taxed, x.rate, Ift1KindTable()[static_cast<std::size_t>(kind)].decimals);
    reacting_ = false;
    cells_[ift1::Cell(kind, l, 3)]->SetAmount(x.tax);
    reacting_ = true;
  }
  if (kind == kIft1BillKind) ShowMarks();
}

// Aktualizuj follows the period combos only, as designed: the grid's changes
// mark the cells but leave the command as it was.
void IFT1Form::ShowMarks() {
  const Ift1Computed& c = d_.computed;
  SetMarked(dates_[ift1::kFrom], d_.from != c.from);
  SetMarked(dates_[ift1::kTo], d_.to != c.to);
  for (int l = 0; l < 2; ++l) {
    const Ift1Line& n = d_.lines[kIft1BillKind][static_cast<std::size_t>(l)];
    const Ift1Line computed = c.Line(static_cast<std::size_t>(l));
    SetMarked(cells_[ift1::Cell(kIft1BillKind, l, 0)], !(n.rate == computed.rate));
    SetMarked(cells_[ift1::Cell(kIft1BillKind, l, 1)], n.exempt != computed.exempt);
    SetMarked(cells_[ift1::Cell(kIft1BillKind, l, 2)], n.taxed != computed.taxed);
    SetMarked(cells_[ift1::Cell(kIft1BillKind, l, 3)], n.tax != computed.tax);
  }
}

XmlElemRef IFT1Form::BuildDeclaration(bool) {
  return BuildFocusing([this](Pit11MsgBoxPrompter& ui, std::string& symbol, EdekFillerData& filler) {
    return BuildIft1Xml(d_, ui, symbol, filler);
  });
}

bool IFT1Form::WritePositions(CMakeSth& out) {
  return CheckFocusing([this](Pit11MsgBoxPrompter& ui) { return ValidateIft1(d_, ui); }) &&
         WriteIft1Positions(d_, out, listMode_, PrintedRefNo());
}

OrdZuIdentity IFT1Form::GetOrdZuIdentity() const {
  OrdZuIdentity id;
  id.taxpayer.id = d_.payer.nip;
  id.taxpayer.isNip = true;
  id.taxpayer.fullName = d_.payer.fullName;
  id.taxpayer.firstName = d_.payer.firstName;
  id.taxpayer.surname = d_.payer.surname;
  id.taxpayer.birth = d_.payer.birth;
  return id;
}

}  // namespace nsIFT1_17

void ShowIft1Form17(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                    const std::string& surname, int year, QWidget* parent) {
  Ift1Data d;
  if (!PrepareNewIft1(firmId, employeeId, firstName, surname, year, GetToday().ToPacked(), d)) return;
  nsIFT1_17::IFT1Form form(d, true, parent);
  form.DoModal();
}

void OpenIft1Form17FromRegister(const StoredDeclaration& row, std::int32_t employeeId) {
  OpenIft1FromRegister<nsIFT1_17::IFT1Form, Ift1Data>(row, employeeId, ReadIft1Xml);
}
