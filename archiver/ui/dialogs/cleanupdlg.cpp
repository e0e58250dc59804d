/*
 * Shows the cleanup rules as controls and moves the choices between them and options_, the
 * dialog's own copy. The constructor lays out the controls and gives them ids, OnInitDialog fills
 * them from the copy, and OnOK reads them back. OnOK accepts only when some rule is ticked and a
 * ticked date rule has a valid date. The caller reads the result through Options() once the run is
 * accepted.
 */
#include "archiver/ui/dialogs/cleanupdlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace backup {

namespace {

QLabel* Note(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  label->setContentsMargins(20, 0, 0, 0);
  return label;
}

QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

CleanupDlg::CleanupDlg(const CleanupOptions& options, QWidget* parent)
    : BaseDlg(133, 7, parent), options_(options) {
  setWindowTitle(QStringLiteral("Czyszczenie katalogu archiwum"));
  auto* box = new QVBoxLayout(Body());
  const auto check = [&](const char* text, int id) {
    auto* c = new QCheckBox(QString::fromUtf8(text), Body());
    SetCtrlId(c, id);
    return c;
  };
  nonBackups_ = check("Usuń pliki &niebędące archiwami (tj. nieobsługiwane przez ten program)", 1041);
  box->addWidget(nonBackups_);
  box->addWidget(Line(Body()));
  oldDbVer_ = check("Usuń archiwa, w których &wersja bazy danych jest starsza niż aktualna", 1042);
  box->addWidget(oldDbVer_);
  box->addWidget(Note("takich archiwów i tak nie można odtworzyć do aktualnej bazy danych", Body()));
  box->addWidget(Line(Body()));
  auto* row = new QHBoxLayout;
  group_ = check("Po&grupuj archiwa po", 1043);
  groupBy_ = new QComboBox(Body());
  SetCtrlId(groupBy_, 1044);
  // The position in this list is the value stored in groupBy (0 folders, 1 NIP, 2 names), so a
  // reordering would change what stored options mean.
  groupBy_->addItems({QStringLiteral("folderach"), QStringLiteral("NIP"), QStringLiteral("nazwach")});
  preserve_ = new QComboBox(Body());
  SetCtrlId(preserve_, 1045);
  preserve_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  row->addWidget(group_);
  row->addWidget(groupBy_);
  row->addWidget(new QLabel(QStringLiteral("i pozostaw tylko"), Body()));
  row->addWidget(preserve_);
  row->addWidget(new QLabel(QStringLiteral("najnowsze z każdej grupy"), Body()));
  row->addStretch();
  box->addLayout(row);
  box->addWidget(Note("archiwa całej bazy traktowane są jako osobna grupa, firmy i właściciele grupowani są osobno",
                      Body()));
  box->addWidget(Line(Body()));
  auto* dateRow = new QHBoxLayout;
  beforeDate_ = check("Usuń archiwa utworzone przed", 1046);
  date_ = new CDateCombo(Body());
  SetCtrlId(date_, 1047);
  dateRow->addWidget(beforeDate_);
  dateRow->addWidget(date_);
  dateRow->addStretch();
  box->addLayout(dateRow);
  box->addWidget(Note("niezalecane, bo niektóre obiekty mogą nie mieć nowych archiwów", Body()));
}

bool CleanupDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  nonBackups_->setChecked(options_.nonBackups);
  oldDbVer_->setChecked(options_.oldDbVer);
  group_->setChecked(options_.group);
  groupBy_->setCurrentIndex(options_.groupBy);
  // The stored count runs from 1 and the list index from 0: keeping 2 selects index 1, and OnOK
  // turns index 1 back into 2.
  preserve_->setCurrentIndex(options_.preserve - 1);
  // The date rule starts unticked whatever options_.beforeDate says, so it has to be chosen anew
  // in every run.
  beforeDate_->setChecked(false);
  CDate date = GetToday();
  date.AddDays(-100);
  date_->SetDate(date);
  return true;
}

void CleanupDlg::OnOK() {
  options_.nonBackups = nonBackups_->isChecked();
  options_.oldDbVer = oldDbVer_->isChecked();
  options_.group = group_->isChecked();
  options_.groupBy = groupBy_->currentIndex();
  options_.preserve = preserve_->currentIndex() + 1;
  options_.beforeDate = beforeDate_->isChecked();
  // By now options_ holds the new ticks even if OK is refused here; the next OK reads all the
  // controls again.
  if (!options_.nonBackups && !options_.oldDbVer && !options_.group && !options_.beforeDate) {
    MsgBox("Nie zaznaczono żadnej opcji - nie ma co czyścić");
    return;
  }
  if (options_.beforeDate) {
    if (date_->IsEmpty() || !date_->IsValid()) {
      // The focus moves before the message, so the user is back in the date field when the message
      // closes.
      date_->setFocus();
      MsgBox("Trzeba podać datę");
      return;
    }
    // Written only when the date rule is on; otherwise cutoff keeps the value it came with, so
    // readers must look at beforeDate first.
    options_.cutoff = date_->GetDate().ToPacked();
  }
  BaseDlg::OnOK();
}

}  // namespace backup
