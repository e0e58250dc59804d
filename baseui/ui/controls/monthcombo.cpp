#include "baseui/ui/controls/monthcombo.h"

#include <QLineEdit>

#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {
QString MonthComboText(const CMonth& month) {
  return QString::fromStdString(month.CMonth::Format(true));
}

// A month typed as such ("01.2026"), or the month of a whole date typed in
// its place ("01.01.2026"), as users type dates everywhere else.
bool ParseMonthText(const QString& typed, CMonth& out) {
  const std::string text = typed.trimmed().toStdString();
  if (out.Parse(text)) return true;
  CDate date;
  if (!date.Parse(text) || date.IsNull()) return false;
  out = CMonth(date.year(), date.month());
  return true;
}

// Room for a whole date, whose month is taken.
constexpr int kTextLimit = 10;
}  // namespace

CMonthCombo::CMonthCombo(QWidget* parent) : ComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  setMaxVisibleItems(12);
  lineEdit()->setMaxLength(kTextLimit);
  connect(lineEdit(), &QLineEdit::textEdited, this, &CMonthCombo::editChange);
  // A date typed shows as its month once the field is left.
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    CMonth m;
    const QString text = lineEdit()->text();
    if (ParseMonthText(text, m) && !m.Parse(text.trimmed().toStdString())) lineEdit()->setText(MonthComboText(m));
  });
  connect(this, qOverload<int>(&QComboBox::activated), this, &CMonthCombo::editChange);
}

CMonthCombo::~CMonthCombo() = default;

bool CMonthCombo::SubclassDlgItem(int id, QWidget* dialog) {
  auto* existing = qobject_cast<QComboBox*>(FindCtrl(dialog, id));
  if (!existing) return false;
  const QString text = existing->currentText().trimmed();
  if (!BaseCombo::Attach(existing)) return false;
  if (!text.isEmpty()) {
    CMonth m;
    if (ParseMonthText(text, m)) stored_ = m;
  }
  clear();
  setEditText(text);
  mustFill_ = true;
  remembered_ = -1;
  lineEdit()->setMaxLength(kTextLimit);
  return true;
}

CMonth CMonthCombo::GetMonth() const {
  if (!HasWindow()) return stored_;
  CMonth m;
  if (!ParseMonthText(lineEdit()->text(), m)) m.SetNull();
  return m;
}

void CMonthCombo::SetMonth(const CMonth& month) {
  // Until the list is made, the month also becomes its centre.
  if (!HasWindow() || mustFill_) stored_ = month;
  lineEdit()->setText(MonthComboText(month));
}

bool CMonthCombo::IsValid() const {
  if (!HasWindow()) return true;
  CMonth m;
  return ParseMonthText(lineEdit()->text(), m);
}

bool CMonthCombo::IsEmpty() const {
  if (!HasWindow()) return stored_.IsNull();
  return lineEdit()->text().trimmed().isEmpty();
}

void CMonthCombo::FillList() {
  const CMonth centre = stored_.IsNull() ? GetCurrentMonth() : stored_;
  const QString text = lineEdit()->text();
  {
    const QSignalBlocker block(this);
    clear();
    for (int year = centre.year() - 1; year <= centre.year() + 1; ++year)
      for (int month = 1; month <= 12; ++month) addItem(MonthComboText(CMonth(year, month)));
    remembered_ = centre.month() + 11;
    if (!stored_.IsNull())
      setCurrentIndex(remembered_);
    else
      setCurrentIndex(-1);
    setEditText(text);
  }
  mustFill_ = false;
}

void CMonthCombo::showPopup() {
  if (mustFill_) FillList();
  if (lineEdit()->text().trimmed().isEmpty() && remembered_ >= 0) setCurrentIndex(remembered_);
  ComboBox::showPopup();
}
