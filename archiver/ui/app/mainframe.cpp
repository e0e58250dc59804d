#include "archiver/ui/app/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <filesystem>

#include "archiver/app/archstate.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/choose/arcchoice.h"
#include "archiver/run/archiving.h"
#include "archiver/run/cleanup.h"
#include "archiver/run/restoring.h"
#include "archiver/ui/app/commands.h"
#include "archiver/ui/app/logview.h"
#include "archiver/ui/dialogs/choosers.h"
#include "archiver/ui/dialogs/filedialog.h"
#include "archiver/ui/dialogs/cleanupdlg.h"
#include "base/amount/amount.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "platform/win/folders.h"

namespace backup {

namespace {

std::string FolderSizeKb(const std::string& folder) {
  std::uint64_t size = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file(ec) && (ext == ".MDB" || ext == ".mdb")) size += e.file_size(ec);
  }
  return FormatIntGrouped(static_cast<long>(size / 1024));
}

}  // namespace

CMainFrame::CMainFrame(const std::string& commandLineFolder) {
  setWindowTitle(QString::fromUtf8(kArchiverTitle));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("drive-harddisk")));
  view_ = new CChildView(this);
  setCentralWidget(view_);
  SetLogSinks({[this](const std::string& text) { view_->AddText(text); }, [this] { view_->Clear(); }});

  QMenu* settings = menuBar()->addMenu(QStringLiteral("&Ustawienia"));
  AddCommand(settings, cmd::kChangeDatabaseFolder, "Zmień katalog bazy...");
  AddCommand(settings, cmd::kChangeArchiveFolder, "Zmień katalog archiwum...");
  settings->addSeparator();
  AddCommand(settings, cmd::kToggleAppendDate, "Dopisz datę w nazwach nowych archiwów",
             "Czy w proponowanych nazwach tworzonych archiwów dopisywać datę?");
  Action(cmd::kToggleAppendDate)->setCheckable(true);
  settings->addSeparator();
  AddCommand(settings, cmd::kExit, "Za&kończ", "Zakończenie aplikacji");
  QMenu* archive = menuBar()->addMenu(QStringLiteral("&Archiwizuj"));
  AddCommand(archive, cmd::kArchiveAll, "&Całą bazę");
  AddCommand(archive, cmd::kArchiveFirm, "Dane &firmy...");
  AddCommand(archive, cmd::kArchiveOwner, "Dane &właściciela...");
  QMenu* restore = menuBar()->addMenu(QStringLiteral("O&dtwórz"));
  AddCommand(restore, cmd::kRestoreAll, "&Całą bazę");
  AddCommand(restore, cmd::kRestoreFirm, "Dane &firmy...");
  AddCommand(restore, cmd::kRestoreOwner, "Dane &właściciela...");
  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
  AddCommand(tools, cmd::kCleanup, "&Czyść katalog archiwum...", "Usuwa zbędne pliki z katalogu archiwum");
  AddCommand(tools, cmd::kArchiveProperties, "Zbadaj właściwości archiwum...", "Pokazuje informacje o archiwum");
  QMenu* help = menuBar()->addMenu(QStringLiteral("Pomo&c"));
  AddCommand(help, cmd::kHelpTopics, "&Tematy Pomocy", "Wyświetla tematy pomocy");
  // No help file ships with the program.
  Action(cmd::kHelpTopics)->setEnabled(false);
  help->addSeparator();
  AddCommand(help, cmd::kAbout, "Archiwizator - i&nformacje...", "Wyświetla informacje o programie, wersji itp.");

  databasePane_ = new QLabel(this);
  archivePane_ = new QLabel(this);
  statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Baza danych:"), this));
  statusBar()->addPermanentWidget(databasePane_, 1);
  statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Archiwum:"), this));
  statusBar()->addPermanentWidget(archivePane_, 1);

  LoadSettings(commandLineFolder);
  Action(cmd::kToggleAppendDate)->setChecked(Options().appendDate);
  tempFolder_ = TrimRootFolder(platform::win::TempDir());
  resize(720, 460);
  ClearLog();
  ShowDatabaseState();
  ShowArchiveState();
}

CMainFrame::~CMainFrame() {
  if (!saved_) SaveSettings();
  SetLogSinks({});
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveSettings();
  saved_ = true;
  QMainWindow::closeEvent(event);
}

QAction* CMainFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::AddCommand(QMenu* menu, int id, const char* text, const char* prompt) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setData(id);
  if (prompt) action->setStatusTip(QString::fromUtf8(prompt));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  actions_[id] = action;
}

void CMainFrame::SetMenusEnabled(bool enabled) {
  for (QAction* menu : menuBar()->actions()) menu->setEnabled(enabled);
}

void CMainFrame::OnCommand(int id) {
  if (id == cmd::kExit) {
    close();
    return;
  }
  // A run keeps the window alive; its menus wait.
  SetMenusEnabled(false);
  switch (id) {
    case cmd::kArchiveAll: Archive(0); break;
    case cmd::kArchiveFirm: Archive(1); break;
    case cmd::kArchiveOwner: Archive(2); break;
    case cmd::kRestoreAll: Restore(0); break;
    case cmd::kRestoreFirm: Restore(1); break;
    case cmd::kRestoreOwner: Restore(2); break;
    case cmd::kChangeDatabaseFolder: OnChangeDatabaseFolder(); break;
    case cmd::kChangeArchiveFolder: OnChangeArchiveFolder(); break;
    case cmd::kCleanup:
      if (EnsureArchiveFolder()) OnCleanup();
      break;
    case cmd::kArchiveProperties: OnArchiveProperties(); break;
    case cmd::kToggleAppendDate:
      Options().appendDate = !Options().appendDate;
      Action(cmd::kToggleAppendDate)->setChecked(Options().appendDate);
      break;
    case cmd::kAbout: OnAbout(); break;
    default: break;
  }
  SetMenusEnabled(true);
}

void CMainFrame::ShowDatabaseState() {
  const std::string folder = DatabaseFolderText();
  databasePane_->setText(Q(folder));
  databaseReady_ = true;
  databaseEmpty_ = false;
  if (folder.empty()) {
    view_->AddText("Katalog bazy nieznany!\n");
    databaseReady_ = false;
    return;
  }
  const int generation = ReadDatabaseGeneration();
  if (generation == 0) {
    databaseReady_ = false;
    if (IsEmptyFolder(GetDatabaseFolder()) && GetDatabaseFolder() != tempFolder_) {
      view_->AddText("Katalog bazy: " + folder + "\n");
      view_->AddText("Katalog bazy jest pusty: można w nim odtworzyć całą bazę danych.\n");
      databaseEmpty_ = true;
      return;
    }
    view_->AddText("Wersja bazy nieznana!\n");
    return;
  }
  view_->AddText("Katalog bazy: " + folder + "\n");
  view_->AddText("Wersja bazy: " + std::to_string(generation) +
                 (IsDatabaseConsistent() ? "" : ", nieudana restrukturyzacja do nowszej wersji!") + "\n");
  view_->AddText("Rozmiar bazy: " + FolderSizeKb(GetDatabaseFolder()) + " kB\n");
  view_->AddText("\n");
  if (GetDatabaseFolder() == tempFolder_) {
    view_->AddText(
        "Baza danych znajduje się w katalogu przeznaczonym na pliki tymczasowe. Zmień położenie bazy danych lub "
        "wartość zmiennej systemowej TMPDIR.\n");
    databaseReady_ = false;
  }
}

void CMainFrame::ShowArchiveState() {
  const std::string folder = ArchiveFolderText();
  archivePane_->setText(Q(folder));
  archiveReady_ = true;
  if (folder.empty()) {
    view_->AddText("Katalog archiwum nieznany!\n");
    archiveReady_ = false;
    return;
  }
  if (!std::filesystem::is_directory(folder)) {
    view_->AddText("Niewłaściwy katalog archiwum!\n");
    archiveReady_ = false;
    return;
  }
  view_->AddText("Katalog archiwum: " + folder + "\n");
  view_->AddText("Wolne miejsce: " + FormatIntGrouped(static_cast<long>(GetFreeDiskSpace(folder) / 1024)) +
                 " kB\n");
}

bool CMainFrame::OnChangeDatabaseFolder() {
  const QString chosen =
      ChooseFolder(this, QStringLiteral("Wybierz katalog bazy danych:"), Q(DatabaseFolderText()));
  if (chosen.isEmpty()) return false;
  SetDatabaseFolder(chosen.toStdString());
  ClearLog();
  ShowDatabaseState();
  return true;
}

bool CMainFrame::OnChangeArchiveFolder() {
  const QString chosen = ChooseFolder(this, QStringLiteral("Wybierz katalog archiwum:"), Q(ArchiveFolderText()));
  if (chosen.isEmpty()) return false;
  if (!QDir(chosen).entryList({QStringLiteral("*.INF"), QStringLiteral("*.inf")}, QDir::Files).isEmpty()) {
    MsgBox("Nie można użyć katalogu archiwum starego Archiwizatora");
    return false;
  }
  SetArchiveFolder(chosen.toStdString());
  ClearLog();
  ShowArchiveState();
  return true;
}

bool CMainFrame::EnsureDatabaseFolder(bool emptyWillDo) {
  const auto usable = [&] { return databaseReady_ || (emptyWillDo && databaseEmpty_); };
  if (usable()) return true;
  OnChangeDatabaseFolder();
  return usable();
}

bool CMainFrame::EnsureArchiveFolder() {
  if (archiveReady_) return true;
  OnChangeArchiveFolder();
  return archiveReady_;
}

bool CMainFrame::ChooseObject(int kind, ObjInfo& obj) {
  if (kind == 0) {
    obj.folder = GetDatabaseShortName();
    return true;
  }
  CChooseObjDlg chooser(kind, GetDatabaseFolder(), this);
  if (chooser.DoModal() != IDOK) return false;
  obj = chooser.Chosen();
  return true;
}

void CMainFrame::Archive(int kind) {
  if (!EnsureDatabaseFolder() || !EnsureArchiveFolder()) return;
  ObjInfo obj;
  if (!ChooseObject(kind, obj)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ArchiveDatabase(GetDatabaseFolder(), GetArchiveFolder(), kind, obj, [this](const std::string& proposed) {
    QApplication::restoreOverrideCursor();
    const std::string path =
        RunFileDialog(this, true, QStringLiteral("Zapisz archiwum"), proposed,
                      {QStringLiteral("Archiwa (*.kbak)"), QStringLiteral("Archiwa (*.zip)")});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return path;
  });
  QApplication::restoreOverrideCursor();
}

void CMainFrame::Restore(int kind) {
  if (!EnsureArchiveFolder() || !EnsureDatabaseFolder(kind == 0)) return;
  ObjInfo obj;
  if (!ChooseObject(kind, obj)) return;
  RestoreArchive(GetDatabaseFolder(), kind, obj, [&] {
    ArcChoiceDlg chooser(kind, obj, this);
    chooser.ScanArchives();
    if (chooser.DoModal() != IDOK) return std::string();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return chooser.ChosenPath();
  });
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // A whole database restored may bring another generation into view.
  if (kind == 0) ShowDatabaseState();
}

void CMainFrame::OnCleanup() {
  CleanupDlg dialog(LoadCleanupOptions(), this);
  if (dialog.DoModal() != IDOK) return;
  SaveCleanupOptions(dialog.Options());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CleanupArchiveFolder(GetArchiveFolder(), dialog.Options(), ReadDatabaseGeneration());
  QApplication::restoreOverrideCursor();
}

void CMainFrame::OnArchiveProperties() {
  const std::string path = RunFileDialog(
      this, false, QStringLiteral("Otwórz"), platform::win::JoinPath(GetArchiveFolder(), "*.kbak"),
      {QStringLiteral("Archiwa (*.kbak)"), QStringLiteral("Archiwa (*.zip)"), QStringLiteral("Wszystkie pliki (*)")});
  if (path.empty()) return;
  ArchiveLabel label;
  if (!label.Read(path)) {
    MsgBox("Nie udało się odczytać właściwości archiwum");
    return;
  }
  MsgBox(ArchivePropertiesText(label), MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnAbout() {
  QDialog about(this);
  about.setWindowTitle(QStringLiteral("Archiwizator - informacje"));
  auto* box = new QVBoxLayout(&about);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(&about);
  icon->setPixmap(windowIcon().pixmap(32, 32));
  row->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->addWidget(new QLabel(QStringLiteral("Archiwizator wersja 10.9.3"), &about));
  texts->addWidget(new QLabel(QStringLiteral("Kopie zapasowe bazy danych Kalderów"), &about));
  row->addLayout(texts);
  box->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  box->addWidget(buttons);
  RunModalDialog(about);
}

}  // namespace backup
