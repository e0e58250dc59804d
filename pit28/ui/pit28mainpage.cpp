#include "pit28/ui/pit28mainpage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/dates/packeddate.h"
#include "base/validators/bankaccount.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/taxoffices.h"

namespace {

using PIT28_25::kBusinessColumns;
using PIT28_25::kColumnOfBusiness;
using PIT28_25::kColumns;
using PIT28_25::PIT28Pg;

constexpr const char* kColumnCaptions[] = {"3%",  "5,5%", "8,5% najem", "8,5%", "10%", "12%", "12,5% najem",
                                           "12,5%", "14%", "15%", "17%", "razem"};
constexpr int kIdEdit = 4322, kSurname = 2539, kFirstName = 2540, kBirth = 2541, kOffice = 4323,
              kOfficeName = 2542, kCountry = 4326, kPurpose = 4318, kExemption = 2527, kKrs = 2532,
              kOppPurpose = 2533, kOppInfo = 2534, kConsent = 2536, kFiler = 2544, kFilerLabel = 2545,
              kReturnKind = 2546, kSpouseOffice = 6756, kFamilyCard = 2547, kQuarterly = 2548, kArt14 = 2549,
              kHolder = 2550, kIban = 2552, kSwift = 2553, kCurrency = 8292, kTransfer = 2413, kInstruction = 4320,
              kAdditions = 8531, kExemptYear = 2524;
constexpr int kAddressFirst = 4327;

// The positions scroll: the page asks for a screenful, not for the form.
class PositionsArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override { return {1000, 560}; }
};

}  // namespace

PIT28MainPage::PIT28MainPage(PIT28_25::PIT28Return& r)
    : AttachPage(kTemplateId, QStringLiteral("PIT-28")), r_(r), pg_(r.Page) {}

QLineEdit* PIT28MainPage::TextEntry(int ctrl, int maxChars) {
  auto* edit = new QLineEdit(this);
  SetCtrlId(edit, ctrl);
  if (maxChars > 0) edit->setMaxLength(maxChars);
  texts_[ctrl] = edit;
  connect(edit, &QLineEdit::textEdited, this, [this] {
    if (!showing_) SetModified();
  });
  return edit;
}

void PIT28MainPage::AddPositions(QGridLayout* grid, int& row, const QString& label, const std::vector<Cell>& cells,
                                 int totalPosition, int totalCtrl, int decimals) {
  grid->addWidget(new QLabel(label, this), row, 0);
  for (const Cell& c : cells) {
    CNumStatic* s = new CNumStatic(true, decimals, false, this);
    SetCtrlId(s, c.ctrl);
    s->SetLabel(QStringLiteral("%1.").arg(c.position));
    statics_[c.position] = s;
    grid->addWidget(s, row, 1 + c.column);
  }
  if (totalPosition) {
    CNumStatic* s = Value(totalCtrl, totalPosition);
    statics_[totalPosition] = s;
    grid->addWidget(s, row, 1 + kColumns);
  }
  ++row;
}

void PIT28MainPage::AddSingle(QGridLayout* grid, int& row, const QString& label, int position, int ctrl,
                              int decimals) {
  grid->addWidget(new QLabel(label, this), row, 0, 1, 4);
  auto* s = new CNumStatic(true, decimals, false, this);
  SetCtrlId(s, ctrl);
  s->SetLabel(QStringLiteral("%1.").arg(position));
  statics_[position] = s;
  grid->addWidget(s, row++, 5, 1, 2);
}

CNumEdit* PIT28MainPage::PositionEntry(QGridLayout* grid, int& row, const QString& label, int ctrl, int position,
                                       int intDigits, int decimals, void (PIT28Pg::*step)(bool)) {
  auto* edit = new CNumEdit(intDigits, decimals, false, true, this);
  edit->SetNonNegative(true);
  SetCtrlId(edit, ctrl);
  if (position) edit->SetLabel(QStringLiteral("%1.").arg(position));
  grid->addWidget(new QLabel(label, this), row, 0, 1, 4);
  grid->addWidget(edit, row++, 5, 1, 2);
  if (position) entries_[position] = edit;
  connect(edit, &CNumEdit::changed, this, [this, edit, position, step] {
    OnEntry([&] {
      pg_.P(position) = edit->GetAmount();
      if (step) (pg_.*step)(true);
      if (position == 233) ShowAccountBlock();
    });
  });
  return edit;
}

void PIT28MainPage::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new PositionsArea(this);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(900, 440);
  auto* body = new QWidget(scroll);
  auto* grid = new QGridLayout(body);
  scroll->setWidget(body);
  outer->addWidget(scroll);
  int row = 0;

  // B. Identification and address.
  auto* id = TextEntry(kIdEdit, 11);
  grid->addWidget(new QLabel(QStringLiteral("NIP/PESEL"), this), row, 0);
  grid->addWidget(id, row, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Nazwisko"), this), row, 3);
  grid->addWidget(TextEntry(kSurname, 81), row, 4, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Imię"), this), row, 7);
  grid->addWidget(TextEntry(kFirstName, 30), row, 8, 1, 2);
  birth_ = new CDateCombo(this);
  SetCtrlId(birth_, kBirth);
  grid->addWidget(birth_, row++, 10, 1, 2);
  office_ = new EditBtn(this);
  SetCtrlId(office_, kOffice);
  officeName_ = new QLabel(this);
  SetCtrlId(officeName_, kOfficeName);
  grid->addWidget(new QLabel(QStringLiteral("Urząd skarbowy"), this), row, 0);
  grid->addWidget(office_, row, 1);
  grid->addWidget(officeName_, row, 2, 1, 6);
  auto* purpose = new ComboBox(this);
  SetCtrlId(purpose, kPurpose);
  purpose->addItems({QStringLiteral("złożenie deklaracji"), QStringLiteral("korekta wg art. 81 o.p."),
                     QString::fromUtf8("korekta wg art. 81b §1a o.p.")});
  combos_[kPurpose] = purpose;
  grid->addWidget(purpose, row++, 8, 1, 4);
  country_ = new EditBtn(this);
  SetCtrlId(country_, kCountry);
  grid->addWidget(new QLabel(QStringLiteral("Kraj"), this), row, 0);
  grid->addWidget(country_, row, 1);
  const char* addressCaptions[] = {"Województwo", "Powiat", "Gmina", "Ulica", "Nr domu", "Nr lokalu", "Miejscowość",
                                   "Kod pocztowy"};
  for (int i = 0; i < 8; ++i) {
    const int r = row + 1 + i / 4, c = (i % 4) * 3;
    grid->addWidget(new QLabel(QString::fromUtf8(addressCaptions[i]), this), r, c);
    grid->addWidget(TextEntry(kAddressFirst + i, i == 7 ? 8 : 56), r, c + 1, 1, 2);
  }
  row += 3;

  // C. Exempt revenue and the additions.
  int line = row;
  const char* exemptCaptions[] = {"Ulga na powrót", "Ulga dla rodziny", "Ulga dla emeryta"};
  for (int i = 0; i < 3; ++i)
    PositionEntry(grid, line, QString::fromUtf8(exemptCaptions[i]), 2904 + i, 20 + 2 * i, 6, 2,
                  &PIT28Pg::RecalcTotals);
  additions_ = PositionEntry(grid, line, QStringLiteral("Doliczenia wg art.21 ust.2a"), kAdditions, 0, 6, 2, nullptr);
  connect(additions_, &CNumEdit::changed, this, [this] {
    OnEntry([&] {
      pg_.ExemptAdditions = additions_->GetAmount();
      pg_.RecalcTotals(true);
    });
  });
  row = line;

  // D. Revenue by rate.
  for (int k = 0; k <= kColumns; ++k)
    grid->addWidget(new QLabel(QString::fromUtf8(kColumnCaptions[k]), this), row, 1 + k);
  ++row;
  auto business = [&](int firstPos, int firstCtrl) {
    std::vector<Cell> cells;
    for (int b = 0; b < kBusinessColumns; ++b) cells.push_back({kColumnOfBusiness[b], firstPos + b, firstCtrl + b});
    return cells;
  };
  auto all = [&](int firstPos, int firstCtrl) {
    std::vector<Cell> cells;
    for (int k = 0; k < kColumns; ++k) cells.push_back({k, firstPos + k, firstCtrl + k});
    return cells;
  };
  AddPositions(grid, row, QStringLiteral("Przychody z działalności"), business(25, 2419), 34, 2428);
  AddPositions(grid, row, QStringLiteral("Przychody ze spółek"), business(35, 2429), 44, 2438);
  AddPositions(grid, row, QStringLiteral("Przychody z najmu"), {{2, 45, 2439}, {6, 46, 2440}}, 47, 2441);
  AddPositions(grid, row, QStringLiteral("Przychody razem"), all(51, 2442), 62, 2453);
  grid->addWidget(new QLabel(QStringLiteral("Udział %"), this), row, 0);
  for (int k = 0; k < kColumns; ++k) {
    auto* s = new CNumStatic(false, 2, false, this);
    SetCtrlId(s, 2454 + k);
    s->SetLabel(QStringLiteral("%1.").arg(75 + k));
    proportions_.push_back(s);
    grid->addWidget(s, row, 1 + k);
  }
  ++row;

  // E. Deductions.
  AddSingle(grid, row, QStringLiteral("Straty z lat ubiegłych"), 96, 2510);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenia społeczne"), 97, 2511);
  AddSingle(grid, row, QStringLiteral("Odliczenia wykazane w PIT/O"), 98, 2513);
  AddSingle(grid, row, QStringLiteral("Ulga odsetkowa"), 100, 2514);
  AddSingle(grid, row, QStringLiteral("Wydatki mieszkaniowe"), 102, 2515);
  AddSingle(grid, row, QStringLiteral("Odliczenia* razem"), 103, 2477);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenie zdrowotne"), 104, 2519);
  PositionEntry(grid, row, QStringLiteral("Terminal płatniczy"), 2556, 105, 6, 2, &PIT28Pg::RecalcHealthDeductions);
  AddSingle(grid, row, QStringLiteral("Odliczenia** razem"), 106, 8240);
  AddPositions(grid, row, QStringLiteral("Odliczenia*"), all(108, 2466));
  AddPositions(grid, row, QStringLiteral("Odliczenia**"), business(120, 8231));
  AddPositions(grid, row, QStringLiteral("Przychody po odliczeniach"), all(131, 8251), 143, 8262);

  // F. Bad debts.
  AddPositions(grid, row, QStringLiteral("Zwiększenia"), business(146, 5052), 156, 5061);
  AddPositions(grid, row, QStringLiteral("Zmniejszenia"), business(159, 5031), 169, 5040);
  AddSingle(grid, row, QStringLiteral("Zmniejsz. na kolejne lata"), 170, 5041);
  AddPositions(grid, row, QStringLiteral("A + B - C"), business(172, 5042), 182, 5051);
  PositionEntry(grid, row, QStringLiteral("Nieodliczone w latach ubiegłych"), 8280, 183, 7, 2,
                &PIT28Pg::RecalcTaxByRate);
  AddPositions(grid, row, QStringLiteral("w tym wg stawek"), business(185, 8271));

  // G. The tax.
  AddPositions(grid, row, QStringLiteral("Podstawa opodatkowania"), all(196, 2478), 0, 0, 0);
  taxBase_ = new CNumStatic(true, 0, false, this);
  SetCtrlId(taxBase_, 2489);
  grid->addWidget(taxBase_, row - 1, 1 + kColumns);
  AddPositions(grid, row, QStringLiteral("Ryczałt"), all(211, 2492), 223, 2503);
  PositionEntry(grid, row, QStringLiteral("Doliczeni&a do ryczałtu"), 2517, 224, 7, 2, &PIT28Pg::RecalcLumpSum);
  PositionEntry(grid, row, QStringLiteral("w tym wg art.12 ust.12"), 8291, 225, 7, 2, nullptr);
  PositionEntry(grid, row, QStringLiteral("Podatek zapłacony za granicą"), 2516, 226, 7, 2, &PIT28Pg::RecalcLumpSum);
  AddSingle(grid, row, QStringLiteral("Ryczałt"), 227, 2518);
  AddSingle(grid, row, QStringLiteral("Odliczenia od ryczałtu wykazane w PIT/O"), 228, 2521);
  AddSingle(grid, row, QStringLiteral("Ulgi mieszkaniowe"), 230, 2522);
  AddSingle(grid, row, QStringLiteral("Ryczałt należny"), 231, 2523, 0);
  auto* year = PositionEntry(grid, row, QStringLiteral("Rok objęty zwolnieniem"), kExemptYear, 0, 4, 0, nullptr);
  year->SetLabel(QStringLiteral("232."));
  connect(year, &CNumEdit::changed, this, [this, year] {
    OnEntry([&] { pg_.ExemptionYear = static_cast<std::int16_t>(year->GetAmount().GetRaw() / CAmount::kScale); });
  });
  entries_[232] = year;
  PositionEntry(grid, row, QStringLiteral("20% ryczałtu za ten rok"), 2525, 233, 6, 0, &PIT28Pg::RecalcPayment);
  auto* exemption = new ComboBox(this);
  SetCtrlId(exemption, kExemption);
  exemption->addItems({QStringLiteral("1. tak, od całości przychodów"), QStringLiteral("2. tak, od części przychodów"),
                       QStringLiteral("3. nie")});
  combos_[kExemption] = exemption;
  grid->addWidget(exemption, row++, 5, 1, 4);
  AddSingle(grid, row, QStringLiteral("Ryczałt zapłacony"), 235, 2528, 0);
  AddSingle(grid, row, QStringLiteral("Do zapłaty"), 236, 2529, 0);
  AddSingle(grid, row, QStringLiteral("Nadpłata"), 237, 2530, 0);
  grid->addWidget(new QLabel(QStringLiteral("Ryczałt obliczony za miesiące"), this), row, 0);
  for (int m = 0; m < 12; ++m) {
    auto* s = new CNumStatic(true, 0, false, this);
    SetCtrlId(s, 2401 + m);
    s->SetLabel(QStringLiteral("%1.").arg(238 + m));
    statics_[238 + m] = s;
    grid->addWidget(s, row + m / 6, 1 + (m % 6) * 2, 1, 2);
  }
  row += 2;
  PositionEntry(grid, row, QStringLiteral("Przychody w okresie zawieszenia"), 2557, 250, 7, 2, nullptr);

  // H. The public-benefit organisation.
  auto* krs = TextEntry(kKrs, 10);
  connect(krs, &QLineEdit::textEdited, this, [this] { OnKrsEdited(); });
  grid->addWidget(new QLabel(QStringLiteral("Numer KRS"), this), row, 0);
  grid->addWidget(krs, row, 1, 1, 2);
  PositionEntry(grid, row, QStringLiteral("Kwota"), 2535, 252, 6, 1, nullptr);
  grid->addWidget(new QLabel(QStringLiteral("Cel szczegółowy"), this), row, 0);
  grid->addWidget(TextEntry(kOppPurpose, 60), row++, 1, 1, 6);
  grid->addWidget(new QLabel(QStringLiteral("Informacje uzupełniające"), this), row, 0);
  grid->addWidget(TextEntry(kOppInfo, 70), row++, 1, 1, 6);
  auto addCheck = [&](int ctrl, const char* caption, int column) {
    auto* box = new CheckBox(QString::fromUtf8(caption), true, this);
    SetCtrlId(box, ctrl);
    checks_[ctrl] = box;
    connect(box, &QAbstractButton::clicked, this, [this] {
      if (!showing_) SetModified();
    });
    grid->addWidget(box, row, column, 1, 4);
  };
  addCheck(kConsent, "Przekazać dane", 1);
  ++row;

  // I. PIT/D, the cards and the account.
  auto* filer = new ComboBox(this);
  SetCtrlId(filer, kFiler);
  filer->addItems({QStringLiteral("nikt"), QStringLiteral("podatnik"), QStringLiteral("małżonek")});
  if (IsNipPeselEmpty(r_.Persons[1])) filer->removeItem(2);
  combos_[kFiler] = filer;
  pitDLabel_ = new QLabel(QStringLiteral("do zeznania:"), this);
  SetCtrlId(pitDLabel_, kFilerLabel);
  auto* kind = new ComboBox(this);
  SetCtrlId(kind, kReturnKind);
  kind->addItems({QStringLiteral("PIT-28"), QStringLiteral("PIT-36"), QStringLiteral("PIT-37")});
  combos_[kReturnKind] = kind;
  grid->addWidget(new QLabel(QStringLiteral("PIT/D dołącza"), this), row, 0);
  grid->addWidget(filer, row, 1, 1, 2);
  grid->addWidget(pitDLabel_, row, 3);
  grid->addWidget(kind, row, 4, 1, 2);
  grid->addWidget(TextEntry(kSpouseOffice, 50), row++, 6, 1, 6);
  if (!IsNipPeselEmpty(r_.Persons[1])) {
    const TaxpayerIdFields& s = r_.Persons[1];
    const bool byNip = !s.nip.empty();
    const std::pair<int, std::string> spouse[] = {{6752, byNip ? "NIP" : "PESEL"},
                                                  {6751, byNip ? s.nip : s.pesel},
                                                  {6753, s.lastName},
                                                  {6754, s.firstName},
                                                  {6755, FormatPackedDate(s.birthDate, true)}};
    int column = 1;
    for (const auto& [ctrl, text] : spouse) {
      auto* label = new QLabel(Q(text), this);
      SetCtrlId(label, ctrl);
      grid->addWidget(label, row, column, 1, 2);
      column += 2;
    }
    ++row;
  }
  connect(filer, qOverload<int>(&QComboBox::activated), this, [this] { OnPitDChoice(); });
  connect(kind, qOverload<int>(&QComboBox::activated), this, [this] { OnPitDChoice(); });
  connect(purpose, qOverload<int>(&QComboBox::activated), this, [this] {
    UpdateData(true);
    SetModified();
    if (onPurposeChanged) onPurposeChanged();
  });
  connect(exemption, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!showing_) SetModified();
  });
  addCheck(kFamilyCard, "Podatnik ma ważną KDR", 1);
  addCheck(kQuarterly, "Kwartalne opłacanie ryczałtu", 5);
  addCheck(kArt14, "Data przychodów wg art.14 ust.1j", 9);
  ++row;
  auto* holder = TextEntry(kHolder, 70);
  auto* iban = TextEntry(kIban, 40);
  grid->addWidget(new QLabel(QStringLiteral("Posiadacz rachunku"), this), row, 0);
  grid->addWidget(holder, row, 1, 1, 4);
  grid->addWidget(iban, row, 5, 1, 4);
  grid->addWidget(TextEntry(kCurrency, 3), row, 9);
  grid->addWidget(TextEntry(kSwift, 11), row++, 10, 1, 2);
  connect(holder, &QLineEdit::textEdited, this, [this, holder] {
    pg_.AccountHolder = NormalizeSpaces(holder->text().toStdString());
    ShowAccountBlock();
  });
  connect(iban, &QLineEdit::textEdited, this, [this, iban] {
    std::string plain;
    for (char c : iban->text().toStdString())
      if (c != ' ') plain += c;
    pg_.AccountIban = plain;
    ShowAccountBlock();
  });
  auto* transfer = new QPushButton(QStringLiteral("&Przelew..."), this);
  SetCtrlId(transfer, kTransfer);
  auto* instruction = new QPushButton(QStringLiteral("*"), this);
  SetCtrlId(instruction, kInstruction);
  grid->addWidget(transfer, row, 1, 1, 2);
  grid->addWidget(instruction, row++, 3);
  connect(transfer, &QPushButton::clicked, this, [this] {
    UpdateData(true);
    if (onTransfer) onTransfer();
  });
  connect(instruction, &QPushButton::clicked, this, [] {
    MsgBoxCaption("W przypadku niewpłacenia w obowiązujących terminach należności wynikających z poz. 236 i 238-249 "
                  "lub wpłacenia ich w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu "
                  "wykonawczego, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
                  "egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).",
                  "Pouczenie", MB_OK | MB_ICONINFORMATION);
  });
  connect(office_, &QPushButton::clicked, this, [this] {
    std::string code = r_.TaxOfficeCode, name = r_.TaxOfficeName;
    if (!PickTaxOffice(code, &name, this) || (code == r_.TaxOfficeCode && name == r_.TaxOfficeName)) return;
    r_.TaxOfficeCode = code;
    r_.TaxOfficeName = name;
    SetModified();
    Refresh();
  });
  connect(country_, &QPushButton::clicked, this, [this] {
    std::string code = r_.Address.country;
    if (!ChooseCode("country", 2, code, nullptr, false) || code == r_.Address.country) return;
    r_.Address.country = code;
    SetModified();
    Refresh();
  });
  if (!pg_.ExemptRevenueEditable)
    for (int p : {20, 22, 24}) entries_[p]->setEnabled(false);
  if (pg_.IsPit28S) {
    exemption->setEnabled(false);
    checks_[kFamilyCard]->setEnabled(false);
    filer->setEnabled(false);
  }
}

void PIT28MainPage::OnKrsEdited() {
  if (showing_) return;
  const bool wasEmpty = pg_.KrsNumber.empty();
  pg_.KrsNumber = texts_[kKrs]->text().toStdString();
  if (pg_.KrsNumber.empty()) pg_.P(252) = CAmount();
  else if (wasEmpty) pg_.RecalcOppAmount(true);
  SetModified();
  Refresh();
}

void PIT28MainPage::OnPitDChoice() {
  UpdateData(true);
  SetModified();
  Refresh();
  if (onPitDChoiceChanged) onPitDChoiceChanged();
}

void PIT28MainPage::ShowAccountBlock() {
  const bool over = CAmount() < pg_.P(237);
  const bool holder = over && !pg_.AccountHolder.empty();
  const bool valid = holder && IsValidIban(pg_.AccountIban);
  texts_[kHolder]->setVisible(over);
  texts_[kIban]->setVisible(holder);
  texts_[kCurrency]->setVisible(valid);
  texts_[kSwift]->setVisible(valid && pg_.AccountIban.rfind("PL", 0) != 0);
}

bool PIT28MainPage::DoDataExchange(bool save) {
  if (!save) {
    Refresh();
    return true;
  }
  TaxpayerIdFields& me = r_.Persons[0];
  const std::string id = texts_[kIdEdit]->text().toStdString();
  if (id.size() == 11) {
    me.pesel = id;
    me.nip.clear();
  } else {
    me.nip = id;
    me.pesel.clear();
  }
  me.lastName = texts_[kSurname]->text().toStdString();
  me.firstName = texts_[kFirstName]->text().toStdString();
  me.birthDate = birth_->GetDate().ToPacked();
  std::string* address[] = {&r_.Address.voivodeship, &r_.Address.county, &r_.Address.commune, &r_.Address.street,
                            &r_.Address.house,       &r_.Address.flat,   &r_.Address.locality, &r_.Address.postalCode};
  for (int i = 0; i < 8; ++i) *address[i] = texts_[kAddressFirst + i]->text().toStdString();
  pg_.Purpose = static_cast<std::uint8_t>(combos_[kPurpose]->currentIndex());
  pg_.ExemptionKind = static_cast<std::uint8_t>(combos_[kExemption]->currentIndex());
  pg_.PitDFiler = static_cast<std::uint8_t>(std::max(0, combos_[kFiler]->currentIndex()));
  pg_.PitDReturnKind = static_cast<std::uint8_t>(std::max(0, combos_[kReturnKind]->currentIndex()));
  pg_.KrsNumber = texts_[kKrs]->text().toStdString();
  pg_.OppPurpose = NormalizeSpaces(texts_[kOppPurpose]->text().toStdString());
  pg_.OppInfo = NormalizeSpaces(texts_[kOppInfo]->text().toStdString());
  pg_.OppConsent = checks_[kConsent]->isChecked();
  pg_.SpouseTaxOffice = texts_[kSpouseOffice]->text().toStdString();
  pg_.HasLargeFamilyCard = checks_[kFamilyCard]->isChecked();
  pg_.QuarterlyLumpSum = checks_[kQuarterly]->isChecked();
  pg_.RevenueDateArt14 = checks_[kArt14]->isChecked();
  pg_.AccountSwift = texts_[kSwift]->text().toStdString();
  pg_.AccountCurrency = texts_[kCurrency]->text().toStdString();
  pg_.P(252) = entries_[252]->GetAmount();
  return true;
}

void PIT28MainPage::Show() {
  for (auto& [position, box] : statics_) box->SetAmount(pg_.P(position));
  for (auto& [position, box] : entries_)
    if (position != 232) attachui::ShowAmount(box, pg_.P(position));
  attachui::ShowAmount(entries_[232], CAmount::FromParts(pg_.ExemptionYear, 0));
  attachui::ShowAmount(additions_, pg_.ExemptAdditions);
  taxBase_->SetAmount(pg_.TaxBaseTotal);
  for (int k = 0; k < kColumns; ++k) proportions_[static_cast<std::size_t>(k)]->SetRatio(pg_.Proportions[k]);
  const TaxpayerIdFields& me = r_.Persons[0];
  auto text = [&](int ctrl, const std::string& value) {
    QLineEdit* e = texts_[ctrl];
    if (e->text() != Q(value)) e->setText(Q(value));
  };
  text(kIdEdit, me.nip.empty() ? me.pesel : me.nip);
  text(kSurname, me.lastName);
  text(kFirstName, me.firstName);
  birth_->SetDate(CDate(me.birthDate));
  const std::string address[] = {r_.Address.voivodeship, r_.Address.county, r_.Address.commune,
                                 r_.Address.street,      r_.Address.house,  r_.Address.flat,
                                 r_.Address.locality,    r_.Address.postalCode};
  for (int i = 0; i < 8; ++i) text(kAddressFirst + i, address[i]);
  office_->setText(Q(r_.TaxOfficeCode));
  officeName_->setText(Q(r_.TaxOfficeName));
  country_->setText(Q(r_.Address.country));
  combos_[kPurpose]->setCurrentIndex(pg_.Purpose);
  combos_[kExemption]->setCurrentIndex(pg_.ExemptionKind);
  combos_[kFiler]->setCurrentIndex(std::min<int>(pg_.PitDFiler, combos_[kFiler]->count() - 1));
  combos_[kReturnKind]->setCurrentIndex(pg_.PitDReturnKind);
  pitDLabel_->setVisible(pg_.PitDFiler != 0);
  combos_[kReturnKind]->setVisible(pg_.PitDFiler != 0);
  texts_[kSpouseOffice]->setVisible(pg_.PitDFiler == 2);
  text(kKrs, pg_.KrsNumber);
  text(kOppPurpose, pg_.OppPurpose);
  text(kOppInfo, pg_.OppInfo);
  text(kSpouseOffice, pg_.SpouseTaxOffice);
  checks_[kConsent]->setChecked(pg_.OppConsent);
  checks_[kFamilyCard]->setChecked(pg_.HasLargeFamilyCard);
  checks_[kQuarterly]->setChecked(pg_.QuarterlyLumpSum);
  checks_[kArt14]->setChecked(pg_.RevenueDateArt14);
  text(kHolder, pg_.AccountHolder);
  text(kIban, GroupAccountDigits(pg_.AccountIban));
  text(kSwift, pg_.AccountSwift);
  text(kCurrency, pg_.AccountCurrency);
  ShowAccountBlock();
}
