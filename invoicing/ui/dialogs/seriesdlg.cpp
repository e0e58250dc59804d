/*
 * Lets the user pick an existing invoice series or type a new name, and keeps the numbering mode
 * in step with that text. Changes of the series combo lead to FollowSeries, which asks
 * SeriesModeFor for the mode and for whether it may be changed. OnOK copies both controls into
 * members, which RunSeriesDialog hands to its caller.
 */
#include "invoicing/ui/dialogs/seriesdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/qtext.h"

namespace {

// The series edit swallows the blank key.
class SeriesEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // A space is accepted and dropped, so neither the edit nor its parent acts on it; other keys
  // keep their normal handling.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

SeriesDlg::SeriesDlg(std::vector<SeriesEntry> list, std::string proposed, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), list_(std::move(list)), proposed_(std::move(proposed)) {
  setWindowTitle(QStringLiteral("Wybierz lub utwórz serię faktur"));
  auto* grid = new QGridLayout(Body());
  combo_ = new QComboBox(Body());
  combo_->setEditable(true);
  // The combo takes ownership of this edit. The length limit belongs to the edit, so it must be
  // set after the replacement.
  combo_->setLineEdit(new SeriesEdit(combo_));
  combo_->lineEdit()->setMaxLength(5);
  // Without this, Enter in an editable combo would add the typed text to the list.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  SetCtrlId(combo_, 4211);
  mode_ = new DropList(Body());
  mode_->addItems({QStringLiteral("roczna"), QStringLiteral("miesięczna")});
  SetCtrlId(mode_, 4212);
  auto* label = new QLabel(QStringLiteral("&Seria:"), Body());
  label->setBuddy(combo_);
  auto* modeLabel = new QLabel(QStringLiteral("&Numeracja:"), Body());
  modeLabel->setBuddy(mode_);
  grid->addWidget(label, 0, 0);
  grid->addWidget(combo_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("^lnazwa może być pusta"), Body()), 0, 2);
  grid->addWidget(modeLabel, 1, 0);
  grid->addWidget(mode_, 1, 1);
  // Picking an entry and typing raise different signals, so both are followed. They are connected
  // once mode_ exists, because filling the combo can already raise them.
  connect(combo_, &QComboBox::currentIndexChanged, this, [this] { FollowSeries(); });
  connect(combo_, &QComboBox::editTextChanged, this, [this] { FollowSeries(); });
}

SeriesDlg::~SeriesDlg() = default;

bool SeriesDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  for (const SeriesEntry& e : list_) combo_->addItem(Q(e.name));
  // Stays -1 when the proposed name is not listed. With the series A and B, a proposed B gives 1,
  // while a proposed C gives -1 and is placed in the edit as a new name.
  int at = -1;
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i].name == proposed_) at = static_cast<int>(i);
  if (at >= 0)
    combo_->setCurrentIndex(at);
  else if (!list_.empty() && proposed_.empty())
    combo_->setCurrentIndex(0);
  else
    combo_->setEditText(Q(proposed_));
  // Called directly because no signal comes when the text does not change, as with an empty list
  // and an empty proposal.
  FollowSeries();
  return result;
}

// Each change of the text sets the mode anew, replacing one the user picked earlier; a locked mode
// is shown but disabled.
void SeriesDlg::FollowSeries() {
  const SeriesModeChoice choice = SeriesModeFor(list_, S(combo_->currentText()));
  mode_->setCurrentIndex(choice.monthly ? 1 : 0);
  mode_->setEnabled(!choice.locked);
}

void SeriesDlg::OnOK() {
  // The cut repeats the edit's limit of five characters. An empty name is accepted.
  series_ = S(combo_->currentText().left(5));
  monthly_ = mode_->currentIndex() == 1;
  EndDialog(IDOK);
}

bool RunSeriesDialog(const std::vector<SeriesEntry>& list, const std::string& proposed, std::string& series,
                     bool& monthly) {
  SeriesDlg dlg(list, proposed, GetMainWindow());
  // On cancel neither output argument is touched.
  if (dlg.DoModal() != IDOK) return false;
  series = dlg.Series();
  monthly = dlg.Monthly();
  return true;
}
