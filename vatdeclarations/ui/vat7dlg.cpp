#include "vatdeclarations/ui/vat7dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <span>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"
#include "vatdeclarations/ui/formctrls.h"
#include "vatdeclarations/ui/vattransfer.h"
#include "vatdeclarations/ui/vatzdlist.h"

namespace {

enum class Kind { Display, Edit, Total };

struct SlotDef {
  int slot;
  int control;
  Kind kind;
  const char* caption;
  const char* captionLate;  // from edition 5 (or 8 for A49), when it differs
};

// Sales and the tax due (the left column), in the form's order.
const SlotDef kSalesSlots[] = {
    {0, 4251, Kind::Display, "Dostawa zwolniona od podatku", nullptr},
    {1, 4252, Kind::Display, "Dostawa poza terytorium kraju", nullptr},
    {2, 4253, Kind::Display, "- w tym wg art.100 ust.1 pkt 4", nullptr},
    {3, 4254, Kind::Display, "Dostawa w kraju, stawka 0%", nullptr},
    {4, 4255, Kind::Display, "- w tym wg art.129", nullptr},
    {5, 4256, Kind::Display, "Dostawa, stawka superobniżona", nullptr},
    {7, 4258, Kind::Display, "Dostawa, stawka obniżona", nullptr},
    {9, 4260, Kind::Display, "Dostawa, stawka podstawowa", nullptr},
    {11, 4262, Kind::Display, "Wewnątrzwspólnotowa dostawa", nullptr},
    {12, 4263, Kind::Display, "Eksport towarów", nullptr},
    {13, 4264, Kind::Display, "Wewnątrzwspólnotowe nabycie", nullptr},
    {15, 4266, Kind::Display, "Import towarów - art.33a", nullptr},
    {17, 4268, Kind::Display, "Import usług", "Import usług bez art.28b"},
    {19, 4270, Kind::Display, "- w tym wg art.28b", "Import usług wg art.28b"},
    {21, 4274, Kind::Display, "Dostawa wg art.17 ust.1 pkt 7 lub 8", nullptr},
    {22, 4275, Kind::Display, "Nabycie wg art.17 ust.1 pkt 5", nullptr},
    {24, 4277, Kind::Display, "Nabycie wg art.17 ust.1 pkt 7 lub 8", nullptr},
    {32, 4279, Kind::Edit, "Spis z natury", nullptr},
    {33, 4341, Kind::Edit, "Zwrot wydatku na zakup kas", nullptr},
    {34, 4280, Kind::Edit, "Podatek wg art.103 ust.3", nullptr},
    {35, 4342, Kind::Edit, "Podatek wg art.103 ust. 5a i 5b", nullptr},
    {36, 4281, Kind::Total, "Razem", nullptr},
};

// Purchases, the tax to deduct and the settlement (the right column).
const SlotDef kPurchaseSlots[] = {
    {39, 4283, Kind::Edit, "Nadwyżka z poprzedniej deklaracji", nullptr},
    {40, 4286, Kind::Edit, "Podatek wg art.113 ust.5", nullptr},
    {26, 4287, Kind::Display, "Nabycia środków trwałych", "Środki trwałe"},
    {28, 4289, Kind::Display, "Pozostałe nabycia", nullptr},
    {41, 4291, Kind::Edit, "Korekta podatku od środków trwałych",
     "Korekta VAT od środków trwałych"},
    {42, 4292, Kind::Edit, "Korekta podatku od pozostałych nabyć",
     "Korekta VAT od pozostałych nabyć"},
    {30, 4339, Kind::Edit, "Korekta VAT wg art.89b ust.1", nullptr},
    {31, 4340, Kind::Edit, "Korekta VAT wg art.89b ust.4", nullptr},
    {43, 4293, Kind::Total, "Razem do odliczenia", nullptr},
    {44, 4294, Kind::Edit, "Wydatek na kasy - do odliczenia", nullptr},
    {45, 4295, Kind::Edit, "Zaniechanie poboru", nullptr},
    {46, 4296, Kind::Total, "Kwota do wpłaty", nullptr},
    {47, 4297, Kind::Edit, "Wydatek na kasy - do zwrotu", nullptr},
    {48, 4298, Kind::Total, "Nadwyżka podatku", nullptr},
    {49, 4299, Kind::Edit, "- do zwrotu na rachunek bankowy", "- do zwrotu na r-k bankowy"},
    {50, 4360, Kind::Total, "do zwrotu na r-k VAT", nullptr},
    {51, 4300, Kind::Edit, "- do zwrotu w 25 dni", nullptr},
    {52, 4301, Kind::Edit, "- do zwrotu w 60 dni", nullptr},
    {53, 4302, Kind::Edit, "- do zwrotu w 180 dni", nullptr},
    {54, 4303, Kind::Total, "- do przeniesienia", nullptr},
};

// The tax boxes beside a net (slot + 1) have these ids.
int TaxControl(int netSlot) {
  switch (netSlot) {
    case 36:
      return 4282;
    case 26:
      return 4288;
    case 28:
      return 4290;
    default:
      return netSlot <= 20 ? 4251 + netSlot + 1 : 4274 + (netSlot - 21) + 1;
  }
}

bool HasTaxBox(int slot) {
  return slot == 5 || slot == 7 || slot == 9 || slot == 13 || slot == 15 || slot == 17 ||
         slot == 19 || slot == 22 || slot == 24 || slot == 36 || slot == 26 || slot == 28;
}

constexpr int kAnswerIds[4] = {4305, 4306, 4307, 4308};
constexpr const char* kAnswerTexts[4] = {"art.119", "art.120 ust.4 lub 5", "art.122", "art.136"};
constexpr int kTermIds[4] = {4344, 4345, 4346, 4347};
constexpr const char* kTermTexts[4] = {"do zwrotu na r-k VAT", "do zwrotu w 25 dni",
                                       "do zwrotu w 60 dni", "do zwrotu w 180 dni"};

}  // namespace

CVAT7Dlg::CVAT7Dlg(bool edekCommands, QWidget* parent)
    : EdekDlg(623, kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u), parent),
      edekCommands_(edekCommands) {
  fitToScreen_ = true;
  UsePrintMenu();
}

CVAT7Dlg::~CVAT7Dlg() = default;

void CVAT7Dlg::CreateControls() {
  const int e = form.edition;
  auto* box = new QVBoxLayout(Body());
  box->addWidget(CreateOfficeControls(Body()));
  auto* who = new QGridLayout;
  who->addWidget(new QLabel(QStringLiteral("NIP:"), Body()), 0, 0);
  who->addWidget(MakeCtrl<QLabel>(Body(), 4322), 0, 1);
  who->addWidget(MakeCtrl<QLabel>(Body(), 4324), 1, 0);
  auto* identity = MakeCtrl<QLabel>(Body(), 4325);
  identity->setWordWrap(true);
  who->addWidget(identity, 1, 1);
  who->setColumnStretch(1, 1);
  if (e <= 3) {
    const char* names[10] = {"Kraj",    "Województwo", "Powiat",      "Gmina",        "Ulica",
                             "Nr domu", "Nr lokalu",   "Miejscowość", "Kod pocztowy", "Poczta"};
    auto* address = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
      address->addWidget(new QLabel(QString::fromUtf8(names[i]) + ":", Body()), i / 5 * 2, i % 5);
      address->addWidget(MakeCtrl<QLabel>(Body(), 4326 + i), i / 5 * 2 + 1, i % 5);
    }
    who->addLayout(address, 2, 0, 1, 2);
  }
  box->addLayout(who);

  auto addSlots = [this, e](QGridLayout* grid, std::span<const SlotDef> defs) {
    int row = 1;
    grid->setColumnStretch(0, 1);
    for (const SlotDef& d : defs) {
      const bool buyerSum = d.slot == 21 && e <= 4;
      if (!buyerSum && !form.HasSlot(d.slot)) continue;
      if (d.slot >= 22 && d.slot <= 24 && e <= 4) continue;
      const QString caption = QString::fromUtf8(
          d.captionLate && e >= (d.slot == 49 ? 8 : 5) ? d.captionLate : d.caption);
      QWidget* first;
      if (buyerSum) {
        buyerNet_ = MakeCtrl<CNumStatic>(Body(), 4272, true, 0, false);
        buyerTax_ = MakeCtrl<CNumStatic>(Body(), 4273, true, 0, false);
        buyerNet_->SetLabel(PositionLabel(Vat7BuyerSumPosition(e, false)));
        buyerTax_->SetLabel(PositionLabel(Vat7BuyerSumPosition(e, true)));
        AddCaptionRow(grid, row++, QStringLiteral("Dostawa, podatnikiem nabywca"), buyerNet_,
                      buyerTax_);
        continue;
      }
      const bool edit = d.kind == Kind::Edit || (d.slot >= 30 && d.slot <= 31);
      const bool display = (d.slot >= 51 && d.slot <= 53 && e >= 8) || !edit;
      if (display) {
        const bool refundPart = d.slot >= 50 && d.slot <= 53;
        auto* w =
            MakeCtrl<CNumStatic>(Body(), d.control, true, 0, d.kind == Kind::Total && !refundPart);
        w->SetLabel(PositionLabel(Vat7SlotPosition(d.slot, e)));
        first = w;
      } else {
        const bool signedEdit = d.slot == 30 || d.slot == 31 || d.slot == 41 || d.slot == 42;
        CNumEdit* w = signedEdit ? static_cast<CNumEdit*>(MakeCtrl<CNumEdit8d0>(Body(), d.control))
                                 : static_cast<CNumEdit*>(MakeCtrl<UNumEdit8d0>(Body(), d.control));
        w->SetLabel(PositionLabel(Vat7SlotPosition(d.slot, e)));
        const int slot = d.slot;
        connect(w, &CNumEdit::changed, this, [this, slot] { OnSlotEdited(slot); });
        first = w;
      }
      slots_[static_cast<std::size_t>(d.slot)] = first;
      QWidget* second = nullptr;
      if (HasTaxBox(d.slot)) {
        auto* w = MakeCtrl<CNumStatic>(Body(), TaxControl(d.slot), true, 0, d.slot == 36);
        w->SetLabel(PositionLabel(Vat7SlotPosition(d.slot + 1, e)));
        slots_[static_cast<std::size_t>(d.slot + 1)] = w;
        second = w;
      }
      if (d.slot >= 50 && d.slot <= 53 && e >= 8) {
        auto* radio = MakeCtrl<RadioBtn>(Body(), kTermIds[d.slot - 50],
                                         QString::fromUtf8(kTermTexts[d.slot - 50]));
        terms_[static_cast<std::size_t>(d.slot - 50)] = radio;
        const int term = d.slot - 50;
        connect(radio, &QAbstractButton::clicked, this, [this, term] { OnTerm(term); });
        grid->addWidget(radio, row, 0);
        grid->addWidget(first, row++, 2);
        continue;
      }
      if (second)
        AddCaptionRow(grid, row++, caption, first, second);
      else if (display && d.slot <= 25 && d.kind == Kind::Display)
        AddCaptionRow(grid, row++, caption, first);
      else
        AddCaptionRow(grid, row++, caption, nullptr, first);
    }
  };
  auto* columns = new QHBoxLayout;
  auto* left = new QGridLayout;
  left->addWidget(SectionCaption(QStringLiteral("C. ROZLICZENIE PODATKU NALEŻNEGO"), Body()), 0, 0,
                  1, 3);
  addSlots(left, kSalesSlots);
  auto* right = new QGridLayout;
  right->addWidget(SectionCaption(QStringLiteral("D. ROZLICZENIE PODATKU NALICZONEGO"), Body()), 0,
                   0, 1, 3);
  addSlots(right, kPurchaseSlots);
  columns->addLayout(left, 1);
  columns->addSpacing(12);
  columns->addLayout(right, 1);
  box->addLayout(columns);

  auto* answers = new QHBoxLayout;
  if (e == 0) {
    art86_ = MakeCtrl<CheckBox>(Body(), 4304, QStringLiteral("art.86 ust.8 pkt 1"));
    WatchChanges(art86_);
    answers->addWidget(art86_);
  }
  for (int i = 0; i < 4; ++i) {
    answers_[static_cast<std::size_t>(i)] =
        MakeCtrl<CheckBox>(Body(), kAnswerIds[i], QString::fromUtf8(kAnswerTexts[i]));
    WatchChanges(answers_[static_cast<std::size_t>(i)]);
    answers->addWidget(answers_[static_cast<std::size_t>(i)]);
  }
  if (e >= 3 && e <= 6) {
    art89b4_ = MakeCtrl<CheckBox>(Body(), 4336, QStringLiteral("art.89b ust.4"));
    connect(art89b4_, &QAbstractButton::clicked, this, [this] {
      form.art89b4 = art89b4_->isChecked();
      m_modified = true;
      ShowMarks();
    });
    answers->addWidget(art89b4_);
  }
  if (e >= 8) {
    art108d_ = MakeCtrl<CheckBox>(Body(), 4359, QStringLiteral("Obniżenie wg art. 108d"));
    WatchChanges(art108d_);
    answers->addWidget(art108d_);
  }
  if (e == 11) {
    split_ = MakeCtrl<CheckBox>(Body(), 4861, QStringLiteral("Stosowano split payment"));
    connect(split_, &QAbstractButton::clicked, this, [this] {
      form.split = split_->isChecked();
      m_modified = true;
      ShowMarks();
    });
    answers->addWidget(split_);
  }
  answers->addStretch(1);
  box->addLayout(answers);

  if (e <= 9) {
    auto* att = new QHBoxLayout;
    att->addWidget(MakeCtrl<QLabel>(Body(), 4361, QStringLiteral("G. Załączono wnioski o:")));
    refundRequest_ = MakeCtrl<CheckBox>(Body(), 4310, QStringLiteral("zwrot podatku (VAT-ZZ)"));
    accelerated_ =
        MakeCtrl<CheckBox>(Body(), 4311, QStringLiteral("przyspieszenie zwrotu (VAT-ZT)"));
    connect(refundRequest_, &QAbstractButton::clicked, this, [this] { OnRefundRequest(); });
    connect(accelerated_, &QAbstractButton::clicked, this, [this] { OnAccelerated(); });
    att->addWidget(refundRequest_);
    att->addWidget(accelerated_);
    att->addStretch(1);
    box->addLayout(att);
  }

  if (e >= 3) {
    box->addWidget(SectionCaption(QStringLiteral("Załącznik VAT-ZD"), Body()));
    const char* captions[7] = {"Nazwa dłużnika",   "NIP",   "Numer faktury", "Data wystawienia",
                               "Termin płatności", "Netto", "Podatek"};
    const int stretch[7] = {4, 2, 2, 2, 2, 2, 2};
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    std::array<QWidget*, 7> heads7{};
    for (int i = 0; i < 7; ++i) {
      auto* label =
          MakeCtrl<QLabel>(Body(), 4352 + i, QStringLiteral("^l") + QString::fromUtf8(captions[i]));
      heads7[static_cast<std::size_t>(i)] = label;
      heads->addWidget(label, stretch[i]);
    }
    box->addLayout(heads);
    zdList_ = MakeCtrl<VATZD_ListBox>(Body(), vat7ctl::kVatZdList);
    zdList_->SetCaptions(heads7);
    zdList_->setMinimumHeight(zdList_->RowHeight() * 4 + 4);
    box->addWidget(zdList_);
  }

  auto* contact = new QGridLayout;
  filler_.Create(Body(), vat7ctl::kFillDate);
  connect(filler_.date, &QComboBox::editTextChanged, this, [this] { m_modified = true; });
  int crow = 0;
  AddCaptionRow(contact, crow, QStringLiteral("&Imię:"), filler_.firstName);
  contact->addWidget(new QLabel(QStringLiteral("&Nazwisko:"), Body()), crow, 3);
  contact->addWidget(filler_.surname, crow++, 4);
  AddCaptionRow(contact, crow, QStringLiteral("&Telefon:"), filler_.phone);
  contact->addWidget(new QLabel(QStringLiteral("&Data wypełnienia:"), Body()), crow, 3);
  contact->addWidget(filler_.date, crow++, 4);
  if (e >= 8) {
    filler_.email = MakeLimitedEdit(Body(), vat7ctl::kEmail, 254);
    WatchChanges(filler_.email);
    AddCaptionRow(contact, crow++, QStringLiteral("&E-mail:"), filler_.email);
  }
  for (QLineEdit* w : {filler_.firstName, filler_.surname, filler_.phone}) WatchChanges(w);
  box->addLayout(contact);
  if (e <= 5) {
    auto* statement = MakeCtrl<QLabel>(Body(), 4321);
    statement->setWordWrap(true);
    box->addWidget(statement);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CreateCorrectionControls(Body()));
  buttons->addStretch(1);
  buttons->addWidget(MakeCtrl<PushBtn>(Body(), 4320, QStringLiteral("*")));
  buttons->addWidget(MakeCtrl<PushBtn>(Body(), 4316, QStringLiteral("Prze&lew...")));
  box->addLayout(buttons);
}

bool CVAT7Dlg::OnInitDialog() {
  const int e = form.edition;
  m_officeCode = form.officeCode;
  m_officeName = form.officeName;
  m_correction = form.correction;
  m_justification = form.ordZu;
  if (!m_refNo.empty()) form.refNo = m_refNo;
  if (edekCommands_) UseEdekMenu(form.taxpayer.natural && form.year > 2010);
  const bool result = EdekDlg::OnInitDialog();
  SetHelpId(form.Edition().templateId);
  FindCtrlAs<QLabel>(this, 4322)->setText(Q(form.taxpayer.nip));
  FindCtrlAs<QLabel>(this, 4324)->setText(Q(form.IdentityLabel()) + ":");
  FindCtrlAs<QLabel>(this, 4325)->setText(Q(form.IdentityLine()));
  if (e <= 3) {
    const XmlAddress& a = form.address;
    const std::string texts[10] = {
        form.countryName, a.voivodeship, a.county,   a.commune,    a.street,
        a.house,          a.flat,        a.locality, a.postalCode, a.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) FindCtrlAs<QLabel>(this, 4326 + i)->setText(Q(texts[i]));
  }
  if (auto* statement = FindCtrlAs<QLabel>(this, 4321))
    statement->setText(Q(e == 5 ? kVat7Statement : kVat7StatementOld));
  setWindowTitle((form.isNew ? QStringLiteral("Nowo tworzony ") : QString()) + Q(form.Title()));
  FillVatZdList();
  UpdateData(false);
  ShowEntered(true);
  if (form.isNew || form.modified) m_modified = true;
  return result;
}

bool CVAT7Dlg::DoDataExchange(bool save) {
  if (save) {
    form.officeCode = m_officeCode;
    form.officeName = m_officeName;
    form.correction = m_correction;
    form.ordZu = m_justification;
    form.refNo = m_refNo;
    if (art86_) form.art86 = art86_->isChecked();
    bool* answers[4] = {&form.art119, &form.art120, &form.art122, &form.art136};
    for (int i = 0; i < 4; ++i) *answers[i] = answers_[static_cast<std::size_t>(i)]->isChecked();
    if (art108d_) form.art108d = art108d_->isChecked();
    filler_.Save(form);
    return true;
  }
  if (art86_) art86_->setChecked(form.art86);
  const bool answers[4] = {form.art119, form.art120, form.art122, form.art136};
  for (int i = 0; i < 4; ++i) answers_[static_cast<std::size_t>(i)]->setChecked(answers[i]);
  if (art108d_) art108d_->setChecked(form.art108d);
  if (art89b4_) art89b4_->setChecked(form.art89b4);
  if (split_) split_->setChecked(form.split);
  if (refundRequest_) refundRequest_->setChecked(form.refundRequest);
  if (accelerated_) accelerated_->setChecked(form.accelerated);
  filler_.Show(form);
  return true;
}

void CVAT7Dlg::ShowComputed() {
  for (int s = 0; s <= 29; ++s)
    if (auto* w = qobject_cast<CNumStatic*>(slots_[static_cast<std::size_t>(s)]))
      w->SetAmount(form.a[static_cast<std::size_t>(s)]);
  if (buyerNet_) {
    buyerNet_->SetAmount(form.a[21] + form.a[22] + form.a[24]);
    buyerTax_->SetAmount(form.a[23] + form.a[25]);
  }
}

void CVAT7Dlg::ShowEntered(bool withTotals) {
  notifications_ = false;
  ShowComputed();
  for (int s : {32, 33, 34, 35, 39, 40, 41, 42, 30, 31, 44, 45, 47, 49})
    if (auto* w = qobject_cast<CNumEdit*>(slots_[static_cast<std::size_t>(s)]))
      w->SetAmount(form.a[static_cast<std::size_t>(s)]);
  notifications_ = true;
  if (withTotals) ShowTotals();
  ShowRefundParts();
  ShowMarks();
}

void CVAT7Dlg::ShowTotals() {
  for (int s : {36, 37, 43, 46, 48, 54})
    if (auto* w = qobject_cast<CNumStatic*>(slots_[static_cast<std::size_t>(s)]))
      w->SetAmount(form.a[static_cast<std::size_t>(s)]);
}

void CVAT7Dlg::ShowRefundParts() {
  notifications_ = false;
  for (int s = 50; s <= 53; ++s) {
    QWidget* w = slots_[static_cast<std::size_t>(s)];
    if (auto* box = qobject_cast<CNumStatic*>(w))
      box->SetAmount(form.a[static_cast<std::size_t>(s)]);
    if (auto* edit = qobject_cast<CNumEdit*>(w))
      edit->SetAmount(form.a[static_cast<std::size_t>(s)]);
  }
  if (form.edition >= 8 && terms_[static_cast<std::size_t>(form.refundTerm)])
    terms_[static_cast<std::size_t>(form.refundTerm)]->setChecked(true);
  notifications_ = true;
}

void CVAT7Dlg::ShowMarks() {
  for (int s = 0; s <= 29; ++s)
    if (QWidget* w = slots_[static_cast<std::size_t>(s)]) SetMarked(w, form.SlotDiffers(s));
  if (buyerNet_) {
    SetMarked(buyerNet_, form.BuyerSumDiffers(false));
    SetMarked(buyerTax_, form.BuyerSumDiffers(true));
  }
  if (QWidget* w = slots_[39]) SetMarked(w, form.SlotDiffers(39));
  if (QWidget* w = slots_[30]) SetMarked(w, form.SlotDiffers(30));
  if (QWidget* w = slots_[31]) SetMarked(w, form.SlotDiffers(31));
  if (art89b4_) SetMarked(art89b4_, form.art89b4 != form.art89b4Computed);
  if (split_) SetMarked(split_, form.split != form.splitComputed);
  if (zdList_) SetMarked(zdList_, form.zdDiffers);
  EnableCommand(kCmdUpdate, form.NeedsUpdate());
}

void CVAT7Dlg::FillVatZdList() {
  if (zdList_) zdList_->SetEntries(&form.zdShown);
}

void CVAT7Dlg::OnSlotEdited(int slot) {
  auto* edit = qobject_cast<CNumEdit*>(slots_[static_cast<std::size_t>(slot)]);
  if (!edit) return;
  CAmount value = edit->GetAmount();
  if (value.IsNull()) value = CAmount();
  const bool guarded = slot == 39 || slot == 30 || slot == 31 || slot == 53;
  if (guarded && !notifications_) return;
  if (!notifications_ && slot != 49 && slot != 51 && slot != 52) return;
  m_modified = true;
  switch (slot) {
    case 32:
    case 33:
    case 34:
    case 35:
      form.a[static_cast<std::size_t>(slot)] = value;
      form.RecomputeOutputTotals(true);
      break;
    case 39:
    case 40:
    case 41:
    case 42:
    case 30:
    case 31:
      form.a[static_cast<std::size_t>(slot)] = value;
      form.RecomputeInputTotal();
      break;
    case 44:
    case 45:
      form.a[static_cast<std::size_t>(slot)] = value;
      form.RecomputeAmountDue();
      break;
    case 47:
      form.a[47] = value;
      form.RecomputeSurplus();
      break;
    case 49:
    case 51:
    case 52:
      if (!notifications_) return;
      if (form.ChangeRefundAmount(slot, value) || form.edition >= 8) ShowRefundParts();
      break;
    case 53:
      form.a[53] = value;
      break;
    default:
      break;
  }
  ShowTotals();
  ShowRefundParts();
  ShowMarks();
}

void CVAT7Dlg::OnTerm(int term) {
  form.termChosen = true;
  form.ChooseRefundTerm(term);
  m_modified = true;
  ShowRefundParts();
}

void CVAT7Dlg::OnUpdate() {
  form.ApplyRegisters();
  if (art89b4_) art89b4_->setChecked(form.art89b4);
  if (split_) split_->setChecked(form.split);
  FillVatZdList();
  ShowEntered(true);
  m_modified = true;
}

void CVAT7Dlg::MoveFocus(int control) {
  if (!control) return;
  if (control == vat7ctl::kVatZdList && zdList_ && form.failedZdEntry >= 0)
    zdList_->SetCurrentRow(form.failedZdEntry);
  if (QWidget* w = FindCtrl(this, control)) w->setFocus();
}

void CVAT7Dlg::OnRefundRequest() {
  if (!form.refundRequest) form.zzAmount = form.a[49];
  int reason = form.zzNumber;
  VAT_ZZ dlg(reason, form.zzAmount, form.zzText, form.AttachmentIdentityOf(), this);
  form.refundRequest = dlg.DoModal() == IDOK;
  if (form.refundRequest) form.zzNumber = reason;
  refundRequest_->setChecked(form.refundRequest);
  m_modified = true;
}

void CVAT7Dlg::OnAccelerated() {
  if (!form.accelerated) form.ztAmount = form.a[51];
  VAT_ZT dlg(form.ztAmount, form.ztText, form.AttachmentIdentityOf(), this);
  form.accelerated = dlg.DoModal() == IDOK;
  accelerated_->setChecked(form.accelerated);
  m_modified = true;
}

void CVAT7Dlg::OnTransfer() {
  if (!UpdateData(true)) return;
  RunDeclarationTransfer(form.firmId, form.officeName, form.a[46], form.taxpayer.nip,
                         form.taxpayer.natural, Vat7TransferPeriod(form), Vat7TransferSymbol(form),
                         this);
}

void CVAT7Dlg::OnCommand(int id) {
  if (IsPrintCommand(id)) {
    OnPrint(id);
    return;
  }
  switch (id) {
    case ID_CMD_UPDATE:
      OnUpdate();
      return;
    case 4316:
      OnTransfer();
      return;
    case edekcmd::kSendSigned:
    case edekcmd::kSendAuthData:
    case edekcmd::kRegisterSigned:
    case edekcmd::kRegisterAuthData:
      OnSend(id);
      return;
    default:
      EdekDlg::OnCommand(id);
  }
}

void CVAT7Dlg::OnSend(int id) {
  if (!UpdateData(true)) return;
  if (GetProgramSettings().remindAppendix && form.HasAttachments()) {
    const int answer = MsgBoxId(65367, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      if (form.correction && !form.ordZu.empty()) {
        if (!EditJustification()) return;
        form.ordZu = m_justification;
      }
      if (form.refundRequest) {
        int reason = form.zzNumber;
        VAT_ZZ dlg(reason, form.zzAmount, form.zzText, form.AttachmentIdentityOf(), this);
        if (dlg.DoModal() != IDOK) return;
        form.zzNumber = reason;
      }
      if (form.accelerated) {
        VAT_ZT dlg(form.ztAmount, form.ztText, form.AttachmentIdentityOf(), this);
        if (dlg.DoModal() != IDOK) return;
      }
    }
  }
  std::string ref;
  const bool written = RunEdekCommand(
      id, *GetEdition(), GetTarget(), [this](bool sending) { return BuildDeclaration(sending); },
      ref);
  if (!written) return;
  m_modified = false;
  if (!ref.empty()) m_refNo = form.refNo = ref;
}

XmlElemRef CVAT7Dlg::BuildDeclaration(bool sending) {
  std::string name;
  int focus = 0;
  XmlElemRef root = BuildVat7Xml(form, sending, name, focus);
  if (!root) {
    MoveFocus(focus);
    return {};
  }
  const int period = Vat7EditionForPeriod(form.year, form.lastMonth);
  if (sending && period >= 6 && GetProgramSettings().instructions &&
      MsgBoxCaption(kVat7Statement, "Pouczenie", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return {};
  return root;
}

const EdekEdition* CVAT7Dlg::GetEdition() const {
  const int e = Vat7EditionForPeriod(form.year, form.lastMonth);
  const Vat7Edition& ed = Vat7EditionOf(e);
  const bool q = form.Quarterly();
  edition_ = EdekEdition{"VAT-7",
                         form.FormNameOf(e),
                         q ? ed.code7k : ed.code7,
                         q ? ed.version7k : ed.version7,
                         q ? ed.variant7k : ed.variant7,
                         std::string("http://crd.gov.pl") + (q ? ed.nsPath7k : ed.nsPath7),
                         q ? ed.file7k : ed.file7};
  return &edition_;
}

EdekTarget CVAT7Dlg::GetTarget() const {
  return FirmDeclarationTarget(form.firmId, form.IdentityLine(), form.FirstDay(), form.LastDay(),
                               form.correction, form.FillerData(), form.taxpayer.birth);
}

bool CVAT7Dlg::WritePositions(CMakeSth& out) { return WriteVat7Positions(form, out, printMode_); }

void CVAT7Dlg::OnPrint(int id) {
  if (!UpdateData(true)) return;
  int focus = 0;
  if (!form.ValidateAmounts(form.edition, focus)) {
    MoveFocus(focus);
    return;
  }
  const bool entries = form.edition >= 3 && !form.zdShown.empty();
  if (id == edekcmd::kPrintFormsProgram && entries &&
      MsgBox("Formularz ZQL VAT-ZD nie jest obsługiwany", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  printMode_ = PrintModeOfCommand(id);
  const Vat7Edition& ed = form.Edition();
  const bool q = form.Quarterly();
  EdekEdition own{"VAT-7",
                  form.FormName(),
                  q ? ed.code7k : ed.code7,
                  q ? ed.version7k : ed.version7,
                  q ? ed.variant7k : ed.variant7,
                  "",
                  q ? ed.file7k : ed.file7};
  const EdekTarget target = GetTarget();
  if (!PrintEdekForm(id, own, target, [this](CMakeSth& out) { return WritePositions(out); }))
    return;
  if (entries && printMode_ != 2)
    PrintEdekForm(id, VatZdPrintEdition(), target,
                  [this](CMakeSth& out) { return WriteVatZdPages(form, out, printMode_); });
  if (printMode_ != 0) return;
  const AttachmentOwner owner{false, form.firmId};
  if (form.refundRequest)
    PrintVatZz(owner, form.AttachmentIdentityOf(), form.zzNumber, form.zzAmount, form.zzText);
  if (form.accelerated) PrintVatZt(owner, form.AttachmentIdentityOf(), form.ztAmount, form.ztText);
  if (form.correction && !form.ordZu.empty())
    PrintOrdZu(owner, form.refNo, form.OrdZuIdentityOf(), form.ordZu);
}

void CreateVat7(std::int32_t firmId, int year, int month) {
  if (!AskMonthWhenNone(year, month)) return;
  int first = 0, last = 0;
  if (!PrepareVat7Period(firmId, year, month, first, last)) return;
  CVAT7Dlg dlg(true, GetMainWindow());
  if (!InitNewVat7(dlg.form, firmId, year, first, last)) return;
  dlg.DoModal();
}

void OpenStoredVat7(std::int32_t firmId, const XmlElemRef& root, const EdekFillerData& filler,
                    const std::string& ref, bool edekCommands) {
  CVAT7Dlg dlg(edekCommands, GetMainWindow());
  dlg.m_refNo = ref;
  dlg.m_fromRegister = true;
  if (!ReadVat7Xml(dlg.form, firmId, root, filler, false)) return;
  dlg.form.refNo = ref;
  dlg.DoModal();
}
