/*
 * Builds an address form and moves its values between public string members and the controls.
 * ShowTextFields and TakeTextFields copy a record's columns to and from the members only;
 * DoDataExchange carries the members to the controls (false) and back (true). So values have to be
 * in the members before the page initialises, and a save, such as the one in Validate, has to run
 * before they are taken out. Some fields are linked while the user types: the country code sets
 * the country name, and the post office follows the town.
 */
#include "baseui/ui/dialogs/addrpg.h"

#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/validators/email.h"
#include "platform/win/collate.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

// The provinces as the tax forms write them.
const char* const kProvinces[] = {
    "DOLNOŚLĄSKIE",   "KUJAWSKO-POMORSKIE",  "LUBELSKIE",     "LUBUSKIE",
    "ŁÓDZKIE",        "MAŁOPOLSKIE",         "MAZOWIECKIE",   "OPOLSKIE",
    "PODKARPACKIE",   "PODLASKIE",           "POMORSKIE",     "ŚLĄSKIE",
    "ŚWIĘTOKRZYSKIE", "WARMIŃSKO-MAZURSKIE", "WIELKOPOLSKIE", "ZACHODNIOPOMORSKIE",
};

// The id is set on the control built for the row, and Field later finds the control by it.
struct AddrRow {
  int id;
  const char* label;
};

// The edits of the page in template order (the province combo and the postal
// code are their own kinds).
constexpr AddrRow kUpperRows[] = {
    {2713, "Kod kraju:"},     {2715, "&Kraj:"},      {2716, "&Województwo*:"},
    {2717, "Powiat*:"},       {2718, "&Gmina*:"},    {2720, "&Ulica:"},
    {2721, "Nr &domu:"},      {2722, "Nr &lokalu:"}, {2719, "&Miejscowość:"},
    {2723, "Kod &pocztowy:"}, {2724, "P&oczta:"},
};
constexpr AddrRow kLowerRows[] = {
    {2725, "&Skrytka pocztowa:"}, {2726, "&Tel:"}, {2727, "&Fax:"}, {2728, "&E-mail:"}};

QString AddrQ(const std::string& s) { return QString::fromStdString(s); }

// The list's spelling of a province typed in any case; empty when it is none
// of the sixteen.
std::string ListedProvince(const std::string& typed) {
  // Returns the spelling of the list, not the typed one: "mazowieckie" gives "MAZOWIECKIE".
  for (const char* p : kProvinces)
    if (platform::win::EqualsNoCasePl(typed, p)) return p;
  return {};
}

// The page's fields of ShowTextFields and TakeTextFields, in their order.
template <class Page>
auto TextFieldsOf(Page& a) {
  // Columns are matched to these by position alone, so a change of order here must be made in each
  // record's column list too. As a template it serves a const page as well, giving pointers to
  // const strings.
  return std::array{&a.countryCode, &a.countryName, &a.province, &a.county, &a.commune,
                    &a.street,      &a.houseNo,     &a.flatNo,   &a.town,   &a.postOffice,
                    &a.postBox,     &a.phone,       &a.fax,      &a.email};
}

}  // namespace

// Tabs and line ends vanish without leaving a blank, so "12", tab, "A" becomes "12A", while " 12
// A " becomes "12 A". At most one blank can be left at the end, as runs are already cut to one, so
// a single pop_back is enough.
std::string NormalizeAddressNumber(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t' || c == '\r' || c == '\n') continue;
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

CAddrPg::CAddrPg(int kind, QWidget* parent) : BasePage(kTemplateId, 0, parent), kind_(kind) {
  SetTitle(kind == 2 ? AddrQ(LoadStringId(65278)) : QStringLiteral("Miejsce zamieszkania"));
  // Proposes the province written by the last save of any address page; ShowTextFields replaces it
  // with the record's own.
  province = GetUserIniString("settings", "woj", "");
}

CAddrPg::~CAddrPg() = default;

QLineEdit* CAddrPg::Field(int ctrlId) const { return FindCtrlAs<QLineEdit>(this, ctrlId); }

void CAddrPg::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  auto* frame = new GrayFrame(this);
  auto* grid = new QGridLayout(frame);
  int row = 0;
  for (const AddrRow& r : kUpperRows) {
    auto* label = new QLabel(QString::fromUtf8(r.label), frame);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    QWidget* field = nullptr;
    if (r.id == 2716) {
      province_ = new ComboBox(frame);
      province_->setInsertPolicy(QComboBox::NoInsert);
      for (const char* p : kProvinces) province_->addItem(QString::fromUtf8(p));
      // Adding the first item to an empty combo makes it current; without this the form would open
      // with the first province chosen.
      province_->setCurrentIndex(-1);
      field = province_;
    } else if (r.id == 2723) {
      postal_ = new CMaskEdit(QStringLiteral("99-999"), frame);
      field = postal_;
    } else {
      field = new QLineEdit(frame);
    }
    SetCtrlId(field, r.id);
    // The country code shares its cell with the button that opens the list of countries, so the
    // two go into a row layout instead of straight into the grid.
    if (r.id == 2713) {
      auto* line = new QHBoxLayout;
      field->setFixedWidth(DialogUnits::Of(font()).X(20));
      line->addWidget(field);
      auto* choose = new PushBtn(QStringLiteral("&..."), frame);
      choose->setFixedWidth(DialogUnits::Of(font()).X(20));
      SetCtrlId(choose, 2712);
      line->addWidget(choose);
      line->addStretch(1);
      connect(choose, &QPushButton::clicked, this, &CAddrPg::OnChooseCountry);
      grid->addLayout(line, row, 1);
    } else {
      grid->addWidget(field, row, 1);
    }
    ++row;
  }
  footnote_ =
      new QLabel(QStringLiteral("* Nie potrzeba wypełniać dla adresu zagranicznego"), frame);
  SetCtrlId(footnote_, 2729);
  grid->addWidget(footnote_, row, 0, 1, 2);
  outer->addWidget(frame);

  auto* lower = new QGridLayout;
  row = 0;
  for (const AddrRow& r : kLowerRows) {
    auto* label = new QLabel(QString::fromUtf8(r.label), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(this);
    SetCtrlId(edit, r.id);
    lower->addWidget(label, row, 0);
    lower->addWidget(edit, row, 1);
    ++row;
  }
  // Both groups line their fields up at one column.
  int labelWidth = 0;
  // Runs after both grids are filled, since the search covers the labels of the frame and of the
  // page. The footnote is left out because it spans both columns and would widen the first one.
  for (QLabel* label : findChildren<QLabel*>())
    if (label != footnote_) labelWidth = std::max(labelWidth, label->sizeHint().width());
  grid->setColumnMinimumWidth(0, labelWidth);
  // The lower grid lies outside the frame, so it has to add the inner margin that shifts the upper
  // fields to the right.
  lower->setColumnMinimumWidth(0, labelWidth + grid->contentsMargins().left() + 1);
  outer->addLayout(lower);
  outer->addStretch(1);

  const struct {
    int id;
    int limit;
  } limits[] = {
      {2713, 2},
      {2715, 24},
      {2717, 24},
      {2718, 24},
      {2720, 30},
      {2721, 7},
      {2722, 4},
      {2719, 30},
      {2724, 30},
      {2725, 5},
      {2726, kind_ == 3 ? 12 : 20},
      {2727, kind_ == 3 ? 12 : 9},
      {2728, kind_ == 3 ? 238 : 254},
  };
  // The limits bind setText as well as typing: a longer value is cut when it is shown, and the
  // next save brings back the cut text.
  for (const auto& l : limits) Field(l.id)->setMaxLength(l.limit);
  province_->lineEdit()->setMaxLength(24);
  const DialogUnits du = DialogUnits::Of(font());
  for (int id : {2715, 2716, 2717, 2718, 2720, 2719, 2724, 2728})
    FindCtrl(this, id)->setMinimumWidth(du.X(120));

  // textEdited comes only from the user's typing, not from setText, so filling the controls in
  // DoDataExchange does not mark the page as modified. The search also finds the line edit inside
  // the province combo.
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(province_, &QComboBox::currentIndexChanged, this, [this] { SetModified(); });
  connect(province_->lineEdit(), &QLineEdit::textEdited, this, [this] { provinceAsShown_ = false; });
  // Qt takes an item for the text also as the field is left: only another
  // province chosen is one typed over.
  connect(province_, &QComboBox::activated, this, [this] {
    if (province_->currentText() != AddrQ(province)) provinceAsShown_ = false;
  });
  // Focus and key events may arrive at the combo or at its line edit, so both are watched.
  province_->installEventFilter(this);
  province_->lineEdit()->installEventFilter(this);
  connect(Field(2713), &QLineEdit::textEdited, this, &CAddrPg::OnCountryCodeEdited);
  connect(Field(2719), &QLineEdit::textEdited, this, &CAddrPg::OnTownEdited);
}

bool CAddrPg::OnInitDialog() {
  // The designed font height of -n pixels plus 3: a character three pixels
  // smaller than the page's.
  QFont small = font();
  // QFontInfo gives the real pixel size even when the font was set in points, where QFont's own
  // pixelSize is -1. A 13 pixel font gives 10; an 8 pixel one stops at 6.
  small.setPixelSize(std::max(6, QFontInfo(font()).pixelSize() - 3));
  footnote_->setFont(small);
  DoDataExchange(false);
  return true;
}

// Controls already built keep their old text until DoDataExchange(false) runs.
void CAddrPg::ShowTextFields(const std::array<const std::string*, kTextFieldCount>& columns) {
  const auto fields = TextFieldsOf(*this);
  for (std::size_t i = 0; i < kTextFieldCount; ++i) *fields[i] = *columns[i];
}

// Gives the values of the last save, not what has been typed since.
void CAddrPg::TakeTextFields(const std::array<std::string*, kTextFieldCount>& columns) const {
  const auto fields = TextFieldsOf(*this);
  for (std::size_t i = 0; i < kTextFieldCount; ++i) *columns[i] = *fields[i];
}

bool CAddrPg::DoDataExchange(bool save) {
  struct Binding {
    int id;
    std::string* value;
  } const fields[] = {
      {2713, &countryCode}, {2715, &countryName}, {2717, &county}, {2718, &commune},
      {2720, &street},      {2721, &houseNo},     {2722, &flatNo}, {2719, &town},
      {2724, &postOffice},  {2725, &postBox},     {2726, &phone},  {2727, &fax},
      {2728, &email},
  };
  if (!save) {
    for (const Binding& b : fields) Field(b.id)->setText(AddrQ(*b.value));
    province_->setEditText(AddrQ(province));
    // An empty province leaves nothing to type over, so the flag stays off.
    provinceAsShown_ = !province.empty();
    postal_->SetText(AddrQ(postalCode));
    // OnTownEdited compares the post office with this, so it must match the town just shown.
    previousTown_ = AddrQ(town);
    return true;
  }
  for (const Binding& b : fields) *b.value = Field(b.id)->text().toStdString();
  province = province_->currentText().trimmed().toStdString();
  // Text that is not on the list is kept as typed: a foreign address may have it, and Validate
  // refuses it for a Polish one.
  if (const std::string listed = ListedProvince(province); !listed.empty()) province = listed;
  postalCode = postal_->GetText().toStdString();
  SetUserIniString("settings", "woj", province.c_str());
  // Only the members are tidied here; the edits show the result at the next DoDataExchange(false).
  houseNo = NormalizeAddressNumber(houseNo);
  flatNo = NormalizeAddressNumber(flatNo);
  return true;
}

bool CAddrPg::eventFilter(QObject* watched, QEvent* event) {
  // Within this function the name means this flag and hides the member string.
  const bool province = watched == province_ || watched == province_->lineEdit();
  // After the click or Tab that brings the focus, which places the cursor.
  if (event->type() == QEvent::FocusIn && provinceAsShown_ && province)
    QTimer::singleShot(0, province_->lineEdit(), [this] {
      // Tested again because a key handled before the timer fires may already have ended the
      // proposal.
      if (provinceAsShown_) province_->lineEdit()->selectAll();
    });
  // What is typed replaces the province proposed wherever a click put the
  // cursor (on X the click's cursor comes after the selection); moving in
  // it edits it.
  if (event->type() == QEvent::KeyPress && provinceAsShown_ && province) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The key itself is not consumed here: with the whole text selected, the edit's normal
    // handling replaces or deletes all of it. The textEdited signal that follows clears
    // provinceAsShown_, so the next key is handled as usual.
    if (typed || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
      province_->lineEdit()->selectAll();
    else if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
             key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
      provinceAsShown_ = false;
  }
  return BasePage::eventFilter(watched, event);
}

void CAddrPg::OnCountryCodeEdited(const QString& code) {
  QString name;
  // Any other length clears the name, so a half-typed code never stands beside the previous
  // country's name.
  if (code.size() == 2) name = AddrQ(LookupCodeText("country", code.toStdString(), true));
  Field(2715)->setText(name);
}

void CAddrPg::OnTownEdited(const QString& newTown) {
  QLineEdit* office = Field(2724);
  // The post office follows the town only while the two are equal. With both at "Rado", typing "m"
  // makes both "Radom"; if the office was "Kielce", it stays. An empty office beside an empty town
  // follows too.
  if (office->text() == previousTown_) office->setText(newTown);
  previousTown_ = newTown;
}

void CAddrPg::OnChooseCountry() {
  // Saves what is typed first, because the reload after a choice overwrites every control from the
  // members. A cancelled choice leaves the controls as they were.
  DoDataExchange(true);
  std::string code = countryCode;
  std::string name;
  if (!ChooseCode("country", 2, code, &name, false)) return;
  countryCode = code;
  countryName = name;
  DoDataExchange(false);
  // The reload sets texts by program, which emits no textEdited, so the change is marked here.
  SetModified();
  // For Poland the administrative units come next; for another country the focus skips them and
  // goes to the street.
  if (countryCode == "PL")
    province_->setFocus();
  else
    Field(2720)->setFocus();
}

bool CAddrPg::Validate(Base0Sheet* sheet) {
  // A page not yet initialised is accepted without a save, so its members keep the values they
  // were given.
  if (!IsInitialized()) return true;
  DoDataExchange(true);
  auto activate = [&] {
    if (sheet) sheet->SetActivePage(this);
  };
  // An unknown code is only a warning: OK goes on to the other checks, while Cancel, the default
  // button, returns to the field. An empty code is not questioned.
  if (!countryCode.empty() && LookupCodeText("country", countryCode, true).empty()) {
    if (MsgBox("Nieznany kod kraju", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK) {
      activate();
      Field(2713)->setFocus();
      return false;
    }
  }
  // The province goes into the declarations, which know only the sixteen.
  if ((countryCode.empty() || countryCode == "PL") && !province.empty() && ListedProvince(province).empty()) {
    activate();
    province_->setFocus();
    province_->lineEdit()->selectAll();
    MsgBox("W polu \"Województwo\" trzeba podać jedno z 16 województw (można je wybrać z listy).",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!email.empty()) {
    // The validator narrows the range to the faulty part, which is then selected in the edit;
    // until then it stands for the whole text.
    ErrorRange range = kWholeTextRange;
    const std::string reason = ValidateEmailAddress(email, &range);
    if (!reason.empty()) {
      activate();
      QLineEdit* edit = Field(2728);
      edit->setFocus();
      SelectErrorRange(edit, range);
      MsgBox("Niepoprawny adres e-mail.\n" + reason, MB_OK);
      return false;
    }
  }
  return true;
}
