/*
 * Asks a modal question that shows a field's name with its old and new value, and records the
 * answer as one letter. The constructor creates the three value labels empty; DoModal fills them
 * from the public members just before the dialog runs, so a caller sets those members first. The
 * three answering buttons go through Answer and end with IDOK, while cancelling ends with IDCANCEL
 * and leaves the letter alone.
 */
#include "baseui/ui/dialogs/pytanie.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/kalderstyle.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/display/scheme.h"

CPytanie::CPytanie(QWidget* parent) : QDialog(parent) {
  InstallKalderStyle();
  setWindowTitle(QStringLiteral("Uwaga !"));
  auto* box = new QVBoxLayout(this);
  auto* question = new QHBoxLayout;
  question->addWidget(new QLabel(QStringLiteral("Czy zmienić zawartość pola"), this));
  fieldLabel_ = new QLabel(this);
  SetCtrlId(fieldLabel_, 1050);
  QFont bold = fieldLabel_->font();
  bold.setBold(true);
  fieldLabel_->setFont(bold);
  question->addWidget(fieldLabel_);
  question->addWidget(new QLabel(QStringLiteral("?"), this));
  question->addStretch(1);
  box->addLayout(question);
  auto* values = new QGridLayout;
  oldLabel_ = new QLabel(this);
  newLabel_ = new QLabel(this);
  SetCtrlId(oldLabel_, 1052);
  SetCtrlId(newLabel_, 1053);
  values->addWidget(new QLabel(QStringLiteral("Z:"), this), 0, 0);
  values->addWidget(oldLabel_, 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Na:"), this), 1, 0);
  values->addWidget(newLabel_, 1, 1);
  values->setColumnStretch(1, 1);
  box->addLayout(values);
  auto* buttons = new QHBoxLayout;
  auto* yes = new PushBtn(QStringLiteral("&Tak"), this);
  auto* no = new PushBtn(QStringLiteral("&Nie"), this);
  auto* all = new PushBtn(QStringLiteral("Tak na &wszystkie"), this);
  auto* cancel = new PushBtn(QStringLiteral("Anuluj"), this);
  SetCtrlId(yes, IDOK);
  SetCtrlId(no, kNoId);
  SetCtrlId(all, kAllId);
  SetCtrlId(cancel, IDCANCEL);
  yes->setDefault(true);
  for (auto* b : {yes, no, all, cancel}) buttons->addWidget(b);
  box->addLayout(buttons);
  connect(yes, &QPushButton::clicked, this, [this] { Answer('T'); });
  connect(no, &QPushButton::clicked, this, [this] { Answer('N'); });
  connect(all, &QPushButton::clicked, this, [this] { Answer('W'); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

// The letter is stored before done ends the modal run, so it is in place when DoModal returns
// IDOK.
void CPytanie::Answer(char a) {
  answer = a;
  done(IDOK);
}

// Escape and the window's close box arrive here in a QDialog, so they give the same result as
// "Anuluj".
void CPytanie::reject() { done(IDCANCEL); }

int CPytanie::DoModal() {
  fieldLabel_->setText(field);
  oldLabel_->setText(oldValue);
  newLabel_->setText(newValue);
  // The palette is taken at each run, so a scheme changed after construction still shows.
  setPalette(SchemePalette(GetColorScheme()));
  return RunModalDialog(*this);
}
