#include "database/ui/dbsetuppages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "database/setup/dbsetup.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The installation picture: a stack of database disks.
QLabel* MakeSetupPicture(QWidget* parent) {
  QPixmap pixmap(120, 220);
  pixmap.fill(QColor(24, 62, 112));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 3; ++i) {
    const int top = 40 + i * 46;
    QLinearGradient g(20, 0, 100, 0);
    g.setColorAt(0, QColor(150, 190, 230));
    g.setColorAt(1, QColor(70, 120, 180));
    p.setPen(QPen(QColor(220, 235, 250), 1.5));
    p.setBrush(g);
    p.drawRect(QRectF(20, top + 10, 80, 30));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(20.5, top + 10, 79, 31));
    p.setPen(QPen(QColor(220, 235, 250), 1.5));
    p.drawEllipse(QRectF(20, top + 30, 80, 20));
    p.setBrush(QColor(190, 215, 240));
    p.drawEllipse(QRectF(20, top, 80, 20));
  }
  p.setPen(QColor(235, 240, 250));
  QFont f = p.font();
  f.setBold(true);
  f.setPointSize(13);
  p.setFont(f);
  p.drawText(QRectF(0, 185, 120, 30), Qt::AlignCenter, QStringLiteral("Kalder"));
  p.end();
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("KALDERINDER"));
  label->setPixmap(pixmap);
  label->setAlignment(Qt::AlignTop);
  SetCtrlId(label, 2305);
  return label;
}

// The picture at the left, the page's own content at the right.
QVBoxLayout* PageColumns(QWidget* page) {
  auto* row = new QHBoxLayout(page);
  row->addWidget(MakeSetupPicture(page));
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  return column;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  SetCtrlId(e, id);
  return e;
}

// A file-open dialog of an existing file, run through the modal seam; the
// chosen path, or empty when cancelled.
QString ChooseExistingFile(QWidget* parent, const QString& title, const QString& filter, const QString& start) {
  // Qt opens the working folder for a start that does not exist.
  QFileDialog dialog(parent, title, QFileInfo::exists(start) ? start : NearestExistingFolder(start),
                     filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

bool ConfirmSetupCancel() {
  return MsgBox("Brak połączenia z bazą danych spowoduje przerwanie programu.\nChcesz tego?",
                MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
}

// ---- PgMode

PgMode::PgMode(DbSetupState& state) : BasePage(kTemplateId), state_(state) { SetTitle(kDbSetupCaption); }

void PgMode::CreateControls() {
  auto* column = PageColumns(this);
  column->addWidget(
      new QLabel(QStringLiteral("Kalder potrzebuje bazy danych. Jeśli to pierwsze uruchomienie "
                                "programu,\nto trzeba utworzyć nową. Co wybierasz?"),
                 this));
  const char* texts[4] = {"Podłączenie się do istniejącej bazy danych.", "Utworzenie nowej, pustej",
                          "Utworzenie nowej, z danymi przykładowymi",
                          "Utworzenie nowej i import uprzednio wyeksportowanej bazy danych"};
  for (int i = 0; i < 4; ++i) {
    modes_[i] = new RadioBtn(QString::fromUtf8(texts[i]), this);
    SetCtrlId(modes_[i], 1309 + i);
    // The two that import an archive wait for the data exchange.
    modes_[i]->setVisible(IsSetupModeOffered(i));
    column->addWidget(modes_[i]);
  }
  column->addStretch(1);
}

bool PgMode::OnInitDialog() { return DoDataExchange(false); }

bool PgMode::DoDataExchange(bool save) {
  if (save) {
    for (int i = 0; i < 4; ++i)
      if (modes_[i]->isChecked()) state_.mode = i;
  } else {
    const int mode = IsSetupModeOffered(state_.mode) ? state_.mode : DbSetupState::kNewEmpty;
    modes_[mode]->setChecked(true);
  }
  return true;
}

bool PgMode::OnSetActive() {
  if (GetSheet()) {
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    // Brought to the top: at start-up no other window of the program is there.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
      GetSheet()->raise();
      GetSheet()->activateWindow();
    }
  }
  return true;
}

int PgMode::OnWizardNext() {
  DoDataExchange(true);
  return state_.mode == DbSetupState::kNewFromArchive ? PgImport::kTemplateId : PgDir::kTemplateId;
}

bool PgMode::OnQueryCancel() { return ConfirmSetupCancel(); }

// ---- PgImport

PgImport::PgImport(DbSetupState& state) : BasePage(kTemplateId), state_(state) { SetTitle(kDbSetupCaption); }

void PgImport::CreateControls() {
  auto* column = PageColumns(this);
  column->addWidget(new QLabel(QStringLiteral("Wybierz plik do zaimportowania:"), this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Ścieżka"), this), 0, 0);
  path_ = ReadOnlyEdit(this, 1317);
  grid->addWidget(path_, 0, 1);
  auto* browse = new PushBtn(QStringLiteral("&..."), this);
  SetCtrlId(browse, 1143);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Data utworzenia"), this), 1, 0);
  created_ = ReadOnlyEdit(this, 1920);
  grid->addWidget(created_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Kto utworzył"), this), 2, 0);
  creator_ = ReadOnlyEdit(this, 1351);
  grid->addWidget(creator_, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Wyeksportowano z"), this), 3, 0);
  origin_ = ReadOnlyEdit(this, 1359);
  grid->addWidget(origin_, 3, 1, 1, 2);
  column->addLayout(grid);
  column->addStretch(1);
}

bool PgImport::OnInitDialog() {
  ReadLabel();
  return true;
}

void PgImport::ReadLabel() {
  path_->setText(Q(state_.archivePath));
  created_->clear();
  creator_->clear();
  origin_->clear();
  accepted_ = AcceptSetupArchive(state_);
  if (accepted_) {
    created_->setText(Q(state_.labelTexts[0]));
    creator_->setText(Q(state_.labelTexts[1]));
    origin_->setText(Q(state_.labelTexts[2]));
  }
}

void PgImport::Browse() {
  const QString chosen = ChooseExistingFile(this, QStringLiteral("Wybierz bazę danych"),
                                            QStringLiteral("Eksport baz danych (*.kdx)"), Q(state_.archivePath));
  if (chosen.isEmpty()) return;
  state_.archivePath = chosen.toStdString();
  ReadLabel();
  UpdateButtons();
}

void PgImport::UpdateButtons() {
  if (GetSheet()) GetSheet()->SetWizardButtons(accepted_ ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

bool PgImport::OnSetActive() {
  UpdateButtons();
  return true;
}

bool PgImport::OnQueryCancel() { return ConfirmSetupCancel(); }

// ---- PgDir

PgDir::PgDir(DbSetupState& state) : BasePage(kTemplateId), state_(state) { SetTitle(kDbSetupCaption); }

void PgDir::CreateControls() {
  auto* column = PageColumns(this);
  label_ = new QLabel(this);
  SetCtrlId(label_, 1142);
  column->addWidget(label_);
  auto* row = new QHBoxLayout;
  edit_ = new QLineEdit(this);
  edit_->setMinimumWidth(300);
  SetCtrlId(edit_, 1141);
  label_->setBuddy(edit_);
  row->addWidget(edit_, 1);
  auto* browse = new PushBtn(QStringLiteral("&Przeglądaj..."), this);
  SetCtrlId(browse, 1143);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  row->addWidget(browse);
  column->addLayout(row);
  column->addStretch(1);
  connect(edit_, &QLineEdit::textEdited, this, [this] { OnEditChanged(); });
}

bool PgDir::DoDataExchange(bool save) {
  if (save)
    state_.Folder() = edit_->text().toStdString();
  else
    edit_->setText(Q(state_.Folder()));
  return true;
}

bool PgDir::OnSetActive() {
  label_->setText(state_.mode == DbSetupState::kConnect
                      ? QStringLiteral("&Katalog, w którym znajduje się baza danych:")
                      : QStringLiteral("Pusty &katalog, w którym ma być zainstalowana nowa baza danych:"));
  DoDataExchange(false);
  OnEditChanged();
  return true;
}

void PgDir::OnEditChanged() {
  state_.Folder() = edit_->text().toStdString();
  if (GetSheet())
    GetSheet()->SetWizardButtons(edit_->text().isEmpty() ? PSWIZB_BACK | PSWIZB_DISABLEDFINISH
                                                         : PSWIZB_BACK | PSWIZB_FINISH);
}

void PgDir::Browse() {
  QString chosen;
  if (state_.mode == DbSetupState::kConnect) {
    const QString file = ChooseExistingFile(
        this, QStringLiteral("Wybierz bazę danych"), QStringLiteral("Baza danych (database.ini)"),
        edit_->text().isEmpty() ? Q(state_.existingFolder) : edit_->text());
    if (!file.isEmpty()) chosen = Q(FolderOfIniFile(file.toStdString()));
  } else {
    chosen =
        ChooseFolder(this, QStringLiteral("Gdzie zainstalować nową bazę danych?"), edit_->text());
  }
  if (chosen.isEmpty()) return;
  edit_->setText(chosen);
  OnEditChanged();
}

int PgDir::OnWizardBack() {
  return state_.mode == DbSetupState::kNewFromArchive ? PgImport::kTemplateId : PgMode::kTemplateId;
}

bool PgDir::OnWizardFinish() {
  DoDataExchange(true);
  const bool ok = FinishDbSetup(state_);
  edit_->setText(Q(state_.Folder()));
  if (!ok) {
    edit_->setFocus();
    edit_->selectAll();
  }
  return ok;
}

bool PgDir::OnQueryCancel() { return ConfirmSetupCancel(); }
