/*
 * Leads the user through up to four pages that describe a new fixed asset and stores it at the
 * end. The first page writes into the one AssetRow the wizard holds; the later pages read that row
 * and keep their own answers in their controls. The method chosen on the second page decides the
 * path: it may finish there, go through the 1997 values, or go straight to the rate. Store then
 * gathers the row and the answers of the pages into a copy and hands it over in one call. A
 * refused check or a failed store leaves the wizard open with its data.
 */
#include "fixedassets/ui/assets/addstwizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/assets/amountmath.h"
#include "fixedassets/assets/annexrates.h"
#include "fixedassets/assets/assetstore.h"
#include "fixedassets/assets/deminimis.h"
#include "fixedassets/ui/assets/assetdlgs.h"

namespace dao = platform::dao;

namespace {

// An anvil drawn for the wizard's pages.
QByteArray AnvilPng(QColor body, QColor edge) {
  QImage image(72, 72, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be cleared before anything is painted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(4, 18);
  path.lineTo(58, 18);
  path.quadTo(70, 18, 70, 26);
  path.lineTo(50, 32);
  path.lineTo(46, 40);
  path.lineTo(52, 56);
  path.lineTo(56, 60);
  path.lineTo(16, 60);
  path.lineTo(20, 56);
  path.lineTo(26, 40);
  path.lineTo(22, 32);
  path.quadTo(8, 30, 4, 18);
  p.setPen(QPen(edge, 2));
  p.setBrush(body);
  p.drawPath(path);
  p.fillRect(QRectF(12, 60, 48, 6), edge);
  // Painting has to be finished before the image is encoded.
  p.end();
  return PngBytes(image);
}

// The picture control 2306 beside a page's fields.
QHBoxLayout* WithPicture(QWidget* page) { return PictureRow(page, QStringLiteral("ANVIL"), 72); }

CNumEdit* WizardEdit(QWidget* parent, int id, int digits, int decimals) {
  auto* e = new CNumEdit(digits, decimals, true, true, parent);
  e->SetNonNegative(true);
  SetCtrlId(e, id);
  return e;
}

}  // namespace

void RegisterAnvilPictures() {
  // ANVIL stands for both pictures, as they are registered together. Every wizard calls this, and
  // only the first call draws them.
  if (!FindPictureResource(QStringLiteral("ANVIL")).isEmpty()) return;
  RegisterPictureResource(QStringLiteral("ANVIL"), AnvilPng(QColor(96, 96, 104), QColor(40, 40, 44)));
  RegisterPictureResource(QStringLiteral("ANVILD"),
                          AnvilPng(QColor(176, 176, 184), QColor(224, 224, 230)));
}

CNS1Pg::CNS1Pg(CAddSTWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Nowy środek trwały"));
}

void CNS1Pg::CreateControls() {
  QHBoxLayout* row = WithPicture(this);
  auto* grid = new QGridLayout;
  row->addLayout(grid, 1);
  // form_ is null until this runs, so Form() may be used only once the controls exist.
  form_ = new AssetDataForm(this, grid, true);
}

bool CNS1Pg::OnInitDialog() {
  // The form is filled from the row here, so values set by Preset must be in the row before the
  // page is initialised.
  form_->Set(wizard_.Row());
  return true;
}

bool CNS1Pg::OnSetActive() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  form_->FirstField()->setFocus();
  return true;
}

int CNS1Pg::OnWizardNext() {
  // -1 keeps the page open and 0 moves on. The row is written only after the check has passed, so
  // the later pages never read refused input from this form.
  if (!form_->Check(false, 0)) return -1;
  form_->Get(wizard_.Row());
  return 0;
}

CNS2Pg::CNS2Pg(CAddSTWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Nowy środek trwały"));
}

void CNS2Pg::CreateControls() {
  QHBoxLayout* row = WithPicture(this);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  column->addWidget(new QLabel(QStringLiteral("Jak amortyzować?"), this));
  const QString texts[] = {QStringLiteral("wcale - &nie podlega amortyzacji"),
                           QStringLiteral("&jednorazowo"), QStringLiteral("&liniowo"),
                           QStringLiteral("de&gresywnie")};
  for (int i = 0; i < 4; ++i) {
    methods_[i] = new RadioBtn(texts[i], this);
    SetCtrlId(methods_[i], 1101 + i);
    column->addWidget(methods_[i]);
    // clicked is emitted for the user's own action and not for setChecked, so the proposal made in
    // OnSetActive does not count as a choice.
    connect(methods_[i], &QRadioButton::clicked, this, [this] {
      chosen_ = true;
      UpdateButtons();
    });
  }
  methods_[2]->setChecked(true);
  column->addStretch(1);
}

// The index of the button is the method: 0 not amortised, 1 at once, 2 linear, 3 degressive. With
// no button checked or built it answers 1.
int CNS2Pg::Method() const {
  for (int i = 0; i < 4; ++i)
    if (methods_[i] && methods_[i]->isChecked()) return i;
  return 1;
}

// The cut is worked out only for method 1, because the conditions stop early. This matters as
// OneOffCut goes to the database on each call.
bool CNS2Pg::Finishes() const { return Method() == 0 || (Method() == 1 && wizard_.OneOffCut().IsZero()); }

void CNS2Pg::UpdateButtons() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_BACK | (Finishes() ? PSWIZB_FINISH : PSWIZB_NEXT));
}

bool CNS2Pg::OnSetActive() {
  // Land is not amortised at all; else written off at once an asset of at
  // most 10 000 zł (art. 22d ust. 1 of the PIT act, the usual choice for
  // one), and a dearer one amortised linearly, unless the user says
  // otherwise (the designed proposal, "jednorazowo", put any asset into the
  // one-off limit).
  if (!chosen_) {
    // Worked out anew on each visit, since the user may have gone back and changed the value or
    // the KŚT. Land is tested first, so its value does not matter.
    const AssetRow& row = wizard_.Row();
    const int proposed = IsLandNotAmortised(row.krst) ? 0 : AboveLowValueLimit(row.initialValue) ? 2 : 1;
    methods_[proposed]->setChecked(true);
  }
  UpdateButtons();
  return true;
}

// A method that finishes here has no next page, hence -1. Otherwise the returned template ID picks
// the page: a linear asset accepted in 1996 goes to 883, one accepted later to 884. A one-off
// asset with a cut goes to 884 whatever its date.
int CNS2Pg::OnWizardNext() {
  if (Finishes()) return -1;
  if (Method() == 3) {
    const std::string refusal = DegressiveRefusal(wizard_.Row().krst);
    if (!refusal.empty()) {
      RefuseField(methods_[3], refusal);
      return -1;
    }
  }
  // What passes the limit of a one-off asset is amortised from its
  // acceptance by the rate of the last page.
  return wizard_.AcceptedBefore1997() && Method() >= 2 ? CNS3Pg::kTemplateId : CNS4Pg::kTemplateId;
}

// Finishes is asked again so that an asset that still needs a rate cannot be stored from this
// page.
bool CNS2Pg::OnWizardFinish() { return Finishes() && wizard_.Store(); }

CNS3Pg::CNS3Pg(CAddSTWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Nowy środek trwały"));
}

void CNS3Pg::CreateControls() {
  QHBoxLayout* row = WithPicture(this);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  auto* question =
      new QLabel(QStringLiteral("Jakie są wartości zaktualizowane na początek 1997 roku?"), this);
  question->setWordWrap(true);
  column->addWidget(question);
  FormRows rows(this, new QGridLayout);
  column->addLayout(rows.Grid());
  value_ = WizardEdit(this, 1084, 9, 2);
  writeOffs_ = WizardEdit(this, 1085, 9, 2);
  rows.Add(QStringLiteral("W&artość początkowa środka +\nwartość ulepszeń sprzed 1997 r.:"), value_);
  rows.Add(QStringLiteral("Suma &odpisów dokonanych przed 1997 r.:"), writeOffs_);
  column->addStretch(1);
}

// Both getters give zero while the controls are not built yet.
CAmount CNS3Pg::Value() const { return value_ ? value_->GetAmount() : CAmount(); }
CAmount CNS3Pg::WriteOffs() const { return writeOffs_ ? writeOffs_->GetAmount() : CAmount(); }

bool CNS3Pg::OnSetActive() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  value_->setFocus();
  return true;
}

int CNS3Pg::OnWizardNext() {
  // The write-offs may equal the value, which means an asset written off in full, but not exceed
  // it.
  if (value_->GetAmount().Less(writeOffs_->GetAmount())) {
    RefuseField(value_, LoadStringId(65226));
    return -1;
  }
  // 0 leads to the page added next, which is 884.
  return 0;
}

CNS4Pg::CNS4Pg(CAddSTWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Nowy środek trwały"));
}

void CNS4Pg::CreateControls() {
  QHBoxLayout* row = WithPicture(this);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  question_ = new QLabel(this);
  question_->setWordWrap(true);
  SetCtrlId(question_, 1110);
  column->addWidget(question_);
  FormRows rows(this, new QGridLayout);
  column->addLayout(rows.Grid());
  rate_ = WizardEdit(this, 1055, 3, 2);
  coefficient_ = WizardEdit(this, 1069, 1, 1);
  coefficient_->SetAmount(CAmount::FromParts(1, 0));
  // textEdited reports only typing, not SetAmount, so proposing a rate does not mark it as typed.
  connect(rate_, &QLineEdit::textEdited, this, [this] { rateTyped_ = true; });
  rows.Add(QStringLiteral("&Stawka:"), rate_);
  rows.Add(QStringLiteral("Współczynni&k:"), coefficient_);
  column->addStretch(1);
}

std::int32_t CNS4Pg::Rate() const {
  // The field shows a percentage: 10,00 has the raw value 100000, and dividing by 100 gives 1000,
  // the ten-thousandths used for rates. OnSetActive multiplies the annex's rate by 100 to go the
  // other way.
  return rate_ ? static_cast<std::int32_t>(rate_->GetAmount().GetRaw() / 100) : 0;
}

std::int32_t CNS4Pg::Coefficient() const {
  // A coefficient of 1,4 has the raw value 14000 and becomes 140. 100 stands for 1,0, the neutral
  // value.
  return coefficient_ ? static_cast<std::int32_t>(coefficient_->GetAmount().GetRaw() / 100) : 100;
}

bool CNS4Pg::OnSetActive() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  // Method 1 reaches this page only when part of the value passes the limit, so the question names
  // that part.
  if (wizard_.Page2().Method() == 1)
    question_->setText(Q("Wartość ponad limit jednorazowej amortyzacji (art. 22k ust. 7 ustawy o podatku "
                         "dochodowym) wynosi " +
                         MoneyText(wizard_.OneOffCut()) + " zł. Z jaką stawką i współczynnikiem ją amortyzować?"));
  else
    question_->setText(Q(LoadStringId(wizard_.AcceptedBefore1997() ? 59423 : 59424)));
  // The annex's rate of the asset's KŚT where the program holds one.
  if (!rateTyped_) rate_->SetAmount(CAmount::FromRaw(std::int64_t{ProposedAnnexRate(wizard_.Row().krst)} * 100));
  rate_->setFocus();
  return true;
}

int CNS4Pg::OnWizardBack() {
  // Mirrors the choice in CNS2Pg::OnWizardNext. The two conditions must change together, or Back
  // would lead to a page that was skipped on the way here.
  return wizard_.AcceptedBefore1997() && wizard_.Page2().Method() >= 2 ? CNS3Pg::kTemplateId : CNS2Pg::kTemplateId;
}

bool CNS4Pg::OnWizardFinish() {
  // The refusals come first and the confirmation last, so the user is not asked about a rate that
  // would be turned down anyway. A "no" returns false and nothing is stored.
  if (!RateWithinWhole(Rate())) return RefuseField(rate_, LoadStringId(59399));
  // The highest coefficient depends on the method and the KŚT; a value equal to it passes.
  const CoefficientCap cap = CoefficientCapOf(wizard_.Page2().Method() == 3, wizard_.Row().krst);
  if (cap.max < Coefficient()) return RefuseField(coefficient_, cap.message);
  if (!ConfirmRateAboveAnnex(rate_, wizard_.Row().krst, wizard_.Row().initialValue, Rate())) return false;
  return wizard_.Store();
}

CAddSTWizard::CAddSTWizard(dao::CdbDatabase& db, QWidget* parent)
    : Base0Sheet(QStringLiteral("Nowy środek trwały"), parent), db_(db) {
  // Comes before the pages, because they look the picture up by name when they build their
  // controls.
  RegisterAnvilPictures();
  page1_ = std::make_unique<CNS1Pg>(*this);
  page2_ = std::make_unique<CNS2Pg>(*this);
  page3_ = std::make_unique<CNS3Pg>(*this);
  page4_ = std::make_unique<CNS4Pg>(*this);
  // The order counts: pages that return 0 from OnWizardNext move to the one added after them.
  AddPage(page1_.get());
  AddPage(page2_.get());
  AddPage(page3_.get());
  AddPage(page4_.get());
  SetWizardMode(false);
  // Stays in force when no number can be proposed. The error is shown and the wizard still opens.
  row_.lp = 1;
  try {
    row_.lp = ProposeAssetNumber(db_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CAddSTWizard::~CAddSTWizard() = default;

void CAddSTWizard::Preset(const std::string& krst, const std::string& document, PackedDate date,
                          CAmount value) {
  row_.krst = krst;
  row_.document = document;
  row_.accepted = row_.acquired = date;
  row_.initialValue = value;
}

CAmount CAddSTWizard::OneOffCut() const {
  // The row does not know the chosen method before Store, so the question is put to a copy marked
  // as written off at once. The answer is thus what the cut would be, whatever is chosen now.
  AssetRow a = row_;
  a.oneOff = true;
  a.notAmortised = false;
  try {
    return OneOffCutOf(db_, a);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return CAmount();
  }
}

bool CAddSTWizard::Store() {
  // Works on a copy, so a failed store leaves the wizard's row as it was and the user can try
  // again.
  AssetRow a = row_;
  const int method = page2_->Method();
  a.notAmortised = method == 0;
  a.oneOff = method == 1;
  a.degressive = method == 3;
  if (a.oneOff) a.oneOffCut = OneOffCut();
  // Asked only after the flags and the cut are set on the copy. Without a plan the fourth page may
  // never have been visited, so rate 0 and coefficient 100 are passed instead of its fields.
  const bool plan = a.HasPlan();
  // The condition is tested again because the third page may hold values from a path the user has
  // left, for example after going back and choosing a one-off write-off. Such values are replaced
  // by zero.
  a.updatedValue1997 = method >= 2 && AcceptedBefore1997() ? page3_->Value() : CAmount();
  a.writeOffsBefore1997 = method >= 2 && AcceptedBefore1997() ? page3_->WriteOffs() : CAmount();
  std::int32_t id = 0;
  if (!StoreNewAsset(db_, a, plan ? page4_->Rate() : 0, plan ? page4_->Coefficient() : 100, &id))
    return false;
  // Set only after success, as AddAsset uses it to tell a stored number from a merely proposed
  // one.
  stored_ = true;
  storedId_ = id;
  return true;
}
