#include "pit36l/ui/estatemainpage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/text/compose.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"

namespace {

using namespace estate::ctl;

// The captions of the page's amounts, by control.
const std::map<int, const char*>& Captions() {
  static const std::map<int, const char*> captions = {
      {kRevenue, "Przychód"},
      {kCosts, "Koszty"},
      {kIncome, "Dochód"},
      {kLoss, "Strata"},
      {kAdvance, "Zaliczka"},
      {kExempt63a, "Dochód zwolniony wg art.21 ust.1 pkt 63a"},
      {kExempt63b, "Dochód zwolniony wg art.21 ust.1 pkt 63b"},
      {kPastLosses, "Straty z lat ubiegłych"},
      {kDeceasedLoss, "Strata nieodliczona przez zmarłego"},
      {kPitOIncome, "Odliczenia od dochodu wykazane w PIT/O"},
      {kResearch, "Koszty działalności badawczo-rozwojowej"},
      {kNewProduct, "Koszty prototypu nowych produktów"},
      {kSales, "Koszty zwiększenia sprzedaży produktów"},
      {kSport, "Koszty działalności sportowej, kulturalnej..."},
      {kTerminals, "Wydatki na terminal płatniczy"},
      {kRobots, "Koszty robotyzacji"},
      {kAfterDeductions, "Dochód po odliczeniach"},
      {kBrCosts, "Koszty kwalifikowane wg PIT/BR"},
      {kBrDeducted, "w tym odliczone w roku podatkowym"},
      {kBrLater, "w tym do odliczenia w latach następnych"},
      {kLostDeductions, "Odliczenia, do których utracono prawo"},
      {kBaseIncrease, "Kwota zwiększająca podstawę"},
      {kLossDecrease, "Kwota zmniejszająca stratę"},
      {kLossAfter, "Strata po zmniejszeniu"},
      {kWzLossIncrease, "Zwiększenie straty"},
      {kWzLossAfter, "Strata po zwiększeniu"},
      {kWzLossDecrease, "Zmniejszenie straty"},
      {kWzLossLater, "Strata do odliczenia w latach następnych"},
      {kWzAddition, "Kwota doliczana do podstawy"},
      {kIncomeToTax, "Dochód do opodatkowania"},
      {6919, "Wierzytelności zmniejszające podstawę"},
      {6920, "- w kolejnych 3 latach"},
      {6921, "Wierzytelności zwiększające stratę"},
      {6922, "Zobowiązania zwiększające podstawę"},
      {6923, "Zobowiązania zmniejszające stratę"},
      {6924, "Wierzytelności zwiększające podstawę"},
      {6925, "Wierzytelności zmniejszające stratę"},
      {6926, "Zobowiązania zmniejszające podstawę"},
      {6927, "- w kolejnych 3 latach"},
      {6928, "Zobowiązania zwiększające stratę"},
      {6929, "Razem zmniejszenie podstawy"},
      {6930, "Razem zwiększenie podstawy"},
      {kLoss2020, "Strata"},
      {kWzBaseIncrease, "Zwiększenie podstawy"},
      {kWzBaseDecrease, "Zmniejszenie podstawy"},
      {kWzBase, "Podstawa po zwiększeniu i zmniejszeniu"},
      {kWzDecreaseLater, "Zmniejszenie do odliczenia w latach następnych"},
      {kEarlierDecrease, "Zmniejszenie z lat ubiegłych"},
      {kBase, "Podstawa opodatkowania"},
      {kIncomeG, "Dochód do opodatkowania"},
      {kAbroadIncome, "Dochód uzyskany za granicą"},
      {kTaxBase, "Podstawa obliczenia podatku"},
      {kComputedTax, "Podatek obliczony"},
      {kAdditions, "Doliczenia do podatku"},
      {kForeignCredit, "Podatek zapłacony za granicą"},
      {kTax, "Podatek"},
      {kPitOTax, "Odliczenia od podatku wykazane w PIT/O"},
      {kTaxAfter, "Podatek po odliczeniach"},
      {kTaxDue, "Podatek należny (A)"},
      {kAdvancesDue, "Zaliczki należne (B)"},
      {kDueMinusAdv, "A - B"},
      {kAdvMinusDue, "B - A"},
      {kAdvancesPaid, "Zaliczki wpłacone"},
      {kPitIpTax, "Podatek wykazany w PIT/IP"},
      {kArt21_5c, "Podatek wg art.21 ust.5c"},
      {kToPay, "DO ZAPŁATY"},
      {kOverpaid, "NADPŁATA"},
  };
  return captions;
}

struct Flag {
  int ctrl;
  const char* text;
};
constexpr Flag kFlags[] = {
    {kArt23q, "Korekta cen transferowych wg art.23q"},
    {kArt44_7f, "Doliczenie wg art.44 ust.7f"},
    {kArt14_1j, "Ustalanie daty przychodów wg art.14 ust.1j"},
    {kArt14b, "Ustalanie różnic kursowych wg art.14b ust.2"},
    {kArt14bResign, "Rezygnacja z powyższego - tj. art.14b ust.2"},
    {kArt24a, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5"},
    {kQuarterly, "Kwartalne wpłacanie zaliczek wg art.44 ust.3g"},
    {kArt52r, "Rezygnacja z formy uproszczonej wg art.52r"},
    {kApaP, "Złożono sprawozdanie APA-P"},
    {kArt21_63, "Zwolnienie wg art.21 ust.1 pkt 63a lub 63b"},
    {kScaleForLinear, "Opodatkowanie wg skali zamiast liniowego"},
    {kScaleForLump, "Opodatkowanie wg skali zamiast ryczałtu"},
};

bool IsEditable(int ctrl) {
  switch (ctrl) {
    case kExempt63a: case kExempt63b: case kPastLosses: case kDeceasedLoss: case kResearch: case kNewProduct:
    case kSales: case kSport: case kTerminals: case kRobots: case kBrCosts: case kEarlierDecrease:
    case kAdditions: case kPitIpTax: case kArt21_5c:
      return true;
    default:
      return false;
  }
}

QString Label(int position) { return QStringLiteral("%1.").arg(position); }

}  // namespace

EstateMainPage::EstateMainPage(estate::EstateReturn& r)
    : ReturnPage(r.IsFlat() ? 498 : 522, QString::fromUtf8(r.IsFlat() ? "PIT-36LS" : "PIT-36S")),
      r_(r) {}

unsigned EstateMainPage::TemplateId() const {
  const unsigned first = r_.family == estate::Family::Y2019 ? 0u : 2u;
  const unsigned v = std::min<unsigned>(r_.variant, 2);
  return (r_.IsFlat() ? 496u : 520u) + first + v;
}

CNumEdit* EstateMainPage::AmountEdit(int ctrl, int intDigits, int decimals) {
  auto* edit = new CNumEdit(intDigits, decimals, false, true, this);
  edit->SetNonNegative(true);
  SetCtrlId(edit, ctrl);
  edits_[ctrl] = edit;
  connect(edit, &CNumEdit::changed, this, [this, edit, ctrl] {
    OnEntry([&] {
      const CAmount typed = edit->GetAmount();
      switch (ctrl) {
        case kEarlierDecrease: case kAdditions: case kPitIpTax: case kArt21_5c:
          r_.EnterAmount(ctrl, typed);
          break;
        case kOppAmount:
          r_.V(kOppAmount) = typed;
          r_.SetTyped(kOppAmount, typed);
          break;
        default:
          r_.EnterDeduction(ctrl, typed);
      }
    });
  });
  return edit;
}

void EstateMainPage::CreateControls() {
  QGridLayout* grid = annualui::ScrolledGrid(this, {900, 560}, {820, 440});
  int row = 0;
  const bool newer = r_.family == estate::Family::Y2021;

  // A and B: the office, the purpose and the deceased.
  AddOffice(grid, row++, 3, r_.TaxOfficeCode, r_.TaxOfficeName);
  purpose_ = new ComboBox(this);
  SetCtrlId(purpose_, kPurpose);
  purpose_->addItems({QStringLiteral("złożenie deklaracji"), QStringLiteral("korekta wg art. 81 o.p."),
                      QString::fromUtf8("korekta wg art. 81b §1a o.p.")});
  grid->addWidget(new QLabel(QStringLiteral("Cel składania"), this), row, 0);
  grid->addWidget(purpose_, row++, 1, 1, 3);
  const bool byPesel = !newer && r_.Persons[0].nip.empty();
  const std::pair<int, const char*> ids[] = {
      {kNip, byPesel ? "PESEL" : "NIP"}, {kSurname, "Nazwisko"}, {kFirstName, "Imię"}};
  for (const auto& [ctrl, caption] : ids) {
    QLineEdit* edit = LineEntry(ctrl, ctrl == kNip ? (byPesel ? 11 : 10) : 81);
    edit->setReadOnly(!newer);
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(edit, row++, 1, 1, 2);
  }
  birth_ = new CDateCombo(this);
  SetCtrlId(birth_, kBirth);
  birth_->setEnabled(newer);
  grid->addWidget(new QLabel(QStringLiteral("Data urodzenia"), this), row, 0);
  grid->addWidget(birth_, row++, 1, 1, 2);

  // C: the marks of the form and the exemption year.
  for (const Flag& f : kFlags) {
    if (!r_.Has(f.ctrl)) continue;
    QString text = QString::fromUtf8(f.text);
    if (f.ctrl == kQuarterly && !r_.IsFlat()) text.replace(QStringLiteral("3g"), QStringLiteral("3h"));
    if (f.ctrl == kArt21_63 && r_.IsFlat()) text = QStringLiteral("Zwolnienie wg art.21 ust.1 pkt 63b");
    auto* box = new CheckBox(text, true, this);
    SetCtrlId(box, f.ctrl);
    checks_[f.ctrl] = box;
    connect(box, &QAbstractButton::clicked, this, [this, box, ctrl = f.ctrl] {
      if (showing_) return;
      if (box->isChecked() && ctrl == kArt14b && checks_.count(kArt14bResign)) checks_[kArt14bResign]->setChecked(false);
      if (box->isChecked() && ctrl == kArt14bResign && checks_.count(kArt14b)) checks_[kArt14b]->setChecked(false);
      SetModified();
    });
    grid->addWidget(box, row, 0, 1, 3);
    grid->addWidget(new QLabel(Label(r_.Position(f.ctrl)), this), row++, 3);
  }
  year_ = new CNumEdit(4, 0, false, false, this);
  year_->SetNonNegative(true);
  SetCtrlId(year_, kExemptYear);
  const int yearPos = r_.Position(kExemptYear);
  year_->SetLabel(yearPos <= 0 ? QStringLiteral("12a") : Label(yearPos));
  connect(year_, &CNumEdit::changed, this, [this] {
    OnEntry([&] { r_.ExemptionYear = static_cast<int>(year_->GetAmount().GetRaw() / CAmount::kScale); });
  });
  grid->addWidget(new QLabel(QStringLiteral("Rok zwolnienia wg art.44 ust.7a"), this), row, 0, 1, 2);
  grid->addWidget(year_, row++, 2);

  // D to K in the order of the form.
  const int col = estate::Column(r_.family, r_.kind, r_.variant);
  for (const estate::PositionRow& pr : estate::Positions(r_.family)) {
    const int ctrl = pr.ctrl;
    const int pos = pr.pos[col];
    if (pos < 0 || ctrl == kExemptYear || !Captions().count(ctrl) || boxes_.count(ctrl) || edits_.count(ctrl))
      continue;
    QWidget* w = nullptr;
    if (IsEditable(ctrl)) {
      CNumEdit* e = AmountEdit(ctrl, ctrl == kBrCosts ? 6 : 8, estate::IsWholeZloty(ctrl) ? 0 : 2);
      e->SetLabel(Label(pos));
      w = e;
    } else {
      auto* s = new CNumStatic(true, estate::IsWholeZloty(ctrl) ? 0 : 2, false, this);
      SetCtrlId(s, ctrl);
      s->SetLabel(Label(pos));
      boxes_[ctrl] = s;
      w = s;
    }
    grid->addWidget(new QLabel(QString::fromUtf8(Captions().at(ctrl)), this), row, 0, 1, 2);
    grid->addWidget(w, row++, 2);
    if (ctrl == kAdditions && r_.Position(kAdditionsTitles) >= 0) {
      QLineEdit* titles = LineEntry(kAdditionsTitles, 80);
      grid->addWidget(new QLabel(QStringLiteral("Tytuły doliczeń"), this), row, 0);
      grid->addWidget(titles, row++, 1, 1, 3);
    }
  }

  // K: the month tables and the interest.
  const int x = estate::MonthBase(r_.family, r_.kind, r_.variant);
  const int firstInterest = r_.Position(kInterest);
  grid->addWidget(new QLabel(QStringLiteral("Miesiąc"), this), row, 0);
  grid->addWidget(new QLabel(QStringLiteral("Należne"), this), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Wpłacone"), this), row, 2);
  grid->addWidget(new QLabel(QStringLiteral("Odsetki art.22e"), this), row++, 3);
  for (int m = 0; m < 12; ++m) {
    auto* due = new CNumStatic(true, 0, false, this);
    auto* paid = new CNumStatic(true, 0, false, this);
    auto* interest = new CNumStatic(true, 0, false, this);
    SetCtrlId(due, kMonthDueFirst + m);
    SetCtrlId(paid, kMonthPaidFirst + m);
    SetCtrlId(interest, kInterestFirst + m);
    due->SetLabel(Label(m < 6 ? x + m : x + 18 + m));
    paid->SetLabel(Label(m < 6 ? x + 18 + m : x + 39 + m));
    interest->SetLabel(Label(firstInterest + m));
    dueBoxes_[m] = due;
    paidBoxes_[m] = paid;
    interestBoxes_[m] = interest;
    grid->addWidget(new QLabel(QString::number(m + 1), this), row, 0);
    grid->addWidget(due, row, 1);
    grid->addWidget(paid, row, 2);
    grid->addWidget(interest, row++, 3);
  }

  // The public-benefit organisation.
  auto* krs = new QLineEdit(this);
  SetCtrlId(krs, kKrs);
  krs->setMaxLength(10);
  texts_[kKrs] = krs;
  connect(krs, &QLineEdit::textEdited, this, [this, krs] {
    if (showing_) return;
    r_.EnterKrs(krs->text().toStdString());
    SetModified();
    Refresh();
  });
  grid->addWidget(new QLabel(QStringLiteral("Numer KRS"), this), row, 0);
  grid->addWidget(krs, row, 1);
  CNumEdit* opp = AmountEdit(kOppAmount, 6, 1);
  opp->SetLabel(Label(r_.Position(kOppAmount)));
  grid->addWidget(new QLabel(QStringLiteral("Kwota:"), this), row, 2);
  grid->addWidget(opp, row++, 3);
  const std::pair<int, const char*> texts[] = {
      {kOppPurpose, newer && r_.variant > 0 ? "Cel szczegółowy 1,5%:" : "Cel szczegółowy 1%:"},
      {kOppInfo, "Informacje uzupełniające"}};
  for (const auto& [ctrl, caption] : texts) {
    QLineEdit* edit = LineEntry(ctrl, ctrl == kOppPurpose ? 60 : 70);
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(edit, row++, 1, 1, 3);
  }
  auto* consent = new CheckBox(QStringLiteral("Przekazać dane"), true, this);
  SetCtrlId(consent, kOppConsent);
  checks_[kOppConsent] = consent;
  connect(consent, &QAbstractButton::clicked, this, [this] {
    if (!showing_) SetModified();
  });
  grid->addWidget(consent, row++, 1, 1, 2);
  auto* transfer = new QPushButton(QStringLiteral("&Przelew..."), this);
  SetCtrlId(transfer, kTransfer);
  grid->addWidget(transfer, row++, 1);
  ConnectTransfer(transfer, onTransfer);
  ConnectPurpose(purpose_, onPurposeChanged);
}

bool EstateMainPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  if (r_.family == estate::Family::Y2021) {
    TaxpayerIdFields& me = r_.Persons[0];
    me.nip = texts_[kNip]->text().toStdString();
    me.lastName = texts_[kSurname]->text().toStdString();
    me.firstName = texts_[kFirstName]->text().toStdString();
    me.birthDate = birth_->GetDate().ToPacked();
  }
  r_.Purpose = purpose_->currentIndex();
  for (auto& [ctrl, box] : checks_)
    if (ctrl != kOppConsent) r_.Marks[ctrl] = box->isChecked();
  r_.OppConsent = checks_[kOppConsent]->isChecked();
  if (texts_.count(kAdditionsTitles)) r_.AdditionsTitles = texts_[kAdditionsTitles]->text().toStdString();
  r_.Krs = texts_[kKrs]->text().toStdString();
  r_.OppPurpose = texts_[kOppPurpose]->text().toStdString();
  r_.OppInfo = texts_[kOppInfo]->text().toStdString();
  if (r_.family == estate::Family::Y2021) {
    r_.OppPurpose = NormalizeSpaces(r_.OppPurpose);
    r_.OppInfo = NormalizeSpaces(r_.OppInfo);
  }
  r_.V(kOppAmount) = edits_[kOppAmount]->GetAmount();
  return true;
}

void EstateMainPage::Show() {
  for (auto& [ctrl, box] : boxes_) box->SetAmount(r_.V(ctrl));
  for (auto& [ctrl, edit] : edits_) attachui::ShowAmount(edit, r_.Typed(ctrl));
  attachui::ShowAmount(year_, CAmount::FromParts(r_.ExemptionYear, 0));
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    dueBoxes_[m]->SetAmount(r_.MonthDue[i]);
    paidBoxes_[m]->SetAmount(r_.MonthPaid[i]);
    interestBoxes_[m]->SetAmount(r_.Interest[i]);
  }
  const TaxpayerIdFields& me = r_.Persons[0];
  ShowLine(kNip, me.nip.empty() && r_.family == estate::Family::Y2019 ? me.pesel : me.nip);
  ShowLine(kSurname, me.lastName);
  ShowLine(kFirstName, me.firstName);
  birth_->SetDate(CDate(me.birthDate));
  ShowOffice(r_.TaxOfficeCode, r_.TaxOfficeName);
  purpose_->setCurrentIndex(r_.Purpose);
  for (auto& [ctrl, box] : checks_) box->setChecked(ctrl == kOppConsent ? r_.OppConsent : r_.Mark(ctrl));
  ShowLine(kAdditionsTitles, r_.AdditionsTitles);
  ShowLine(kKrs, r_.Krs);
  ShowLine(kOppPurpose, r_.OppPurpose);
  ShowLine(kOppInfo, r_.OppInfo);
}
