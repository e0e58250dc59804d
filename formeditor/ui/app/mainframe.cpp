#include "formeditor/ui/app/mainframe.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/display/themeicons.h"
#include "formeditor/app/profile.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/app/dravelapp.h"
#include "formeditor/ui/view/dravview.h"
#include "formeditor/ui/view/fieldframe.h"

namespace dravel {

CMainFrame::CMainFrame() {
  setWindowTitle(QStringLiteral("Edytor formularzy"));
  // The dark scheme darkens the window's bars too, as in the main program.
  if (GetColorScheme() == 2) setPalette(SchemePalette(2));
  setAcceptDrops(true);
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  BuildMenus();
  BuildToolBar();
  for (int i = 0; i < 3; ++i) {
    panes_[i] = new QLabel(this);
    if (i == 0)
      statusBar()->addWidget(panes_[i], 1);
    else
      statusBar()->addPermanentWidget(panes_[i]);
  }
  connect(statusBar(), &QStatusBar::messageChanged, panes_[0], &QLabel::setText);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
  resize(900, 700);
}

CMainFrame::~CMainFrame() {
  // The windows closing with the frame must not reach its commands, gone by then.
  disconnect(mdi_, nullptr, this, nullptr);
}

QAction* CMainFrame::AddAction(QMenu* menu, int id, const QString& text, const QKeySequence& key) {
  QAction* action = actions_.count(id) ? actions_[id] : nullptr;
  if (!action) {
    action = new QAction(text, this);
    action->setData(id);
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    actions_[id] = action;
    addAction(action);
  }
  if (menu) menu->addAction(action);
  return action;
}

QAction* CMainFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  QMenuBar* bar = menuBar();
  fileMenu_ = bar->addMenu(QStringLiteral("&Formularz"));
  AddAction(nullptr, cmd::kFileNew, QStringLiteral("&Nowy"), QKeySequence(Qt::CTRL | Qt::Key_N));
  AddAction(fileMenu_, cmd::kFileOpen, QStringLiteral("&Otwórz...\tCtrl+O"), QKeySequence(Qt::CTRL | Qt::Key_O));
  formItems_.push_back(AddAction(fileMenu_, cmd::kFileClose, QStringLiteral("&Zamknij")));
  formItems_.push_back(
      AddAction(fileMenu_, cmd::kFileSave, QStringLiteral("&Zapisz\tCtrl+S"), QKeySequence(Qt::CTRL | Qt::Key_S)));
  formItems_.push_back(AddAction(fileMenu_, cmd::kFileSaveAs, QStringLiteral("Zapisz &jako...")));
  formItems_.push_back(fileMenu_->addSeparator());
  formItems_.push_back(AddAction(fileMenu_, cmd::kProportional, QStringLiteral("Czcionka proporcjonalna")));
  formItems_.push_back(AddAction(fileMenu_, cmd::kFormats, QStringLiteral("&Formaty...")));
  formItems_.push_back(AddAction(fileMenu_, cmd::kFixedFields, QStringLiteral("&Nieruchome pola")));
  formItems_.push_back(fileMenu_->addSeparator());
  formItems_.push_back(AddAction(fileMenu_, cmd::kFullPdf, QStringLiteral("Otwórz wypełniony formularz PDF")));
  formItems_.push_back(AddAction(fileMenu_, cmd::kFieldsPdf, QStringLiteral("Otwórz PDF z samymi polami")));
  AddAction(nullptr, cmd::kPrint, QStringLiteral("&Drukuj..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  AddAction(nullptr, cmd::kPrintSetup, QStringLiteral("Ustawienia &wydruku..."));
  fileMenu_->addSeparator();
  recentMenu_ = fileMenu_;
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* recent = AddAction(fileMenu_, cmd::kRecentFirst + i, QString());
    recentActions_.push_back(recent);
  }
  fileMenu_->addSeparator();
  AddAction(fileMenu_, cmd::kBackgroundBrightness, QStringLiteral("Kolor tła wydruków..."));
  AddAction(fileMenu_, cmd::kChangeSet, QStringLiteral("Zmień zestaw..."));
  AddAction(fileMenu_, cmd::kChangeFormsFolder, QStringLiteral("Zmień katalog formularzy..."));
  fileMenu_->addSeparator();
  AddAction(fileMenu_, cmd::kExit, QStringLiteral("Konie&c"));

  QMenu* fields = bar->addMenu(QStringLiteral("&Pola"));
  formMenus_.push_back(fields->menuAction());
  AddAction(fields, cmd::kEditField, QStringLiteral("&Edycja\tCtrl+Enter"),
            QKeySequence(Qt::CTRL | Qt::Key_Return));
  QMenu* align = fields->addMenu(QStringLiteral("&Wyrównaj"));
  AddAction(align, cmd::kAlignLeft, QStringLiteral("Do &lewej"));
  AddAction(align, cmd::kAlignRight, QStringLiteral("Do &prawej"));
  AddAction(align, cmd::kAlignTop, QStringLiteral("Do &góry"));
  AddAction(align, cmd::kSameWidth, QStringLiteral("Ujednolić &szerokość"));
  AddAction(align, cmd::kSameFormat, QStringLiteral("Ujednolić &format"));

  QMenu* view = bar->addMenu(QStringLiteral("&Widok"));
  AddAction(view, cmd::kViewToolBar, QStringLiteral("&Pasek narzędzi"))->setCheckable(true);
  AddAction(view, cmd::kViewStatusBar, QStringLiteral("Pasek &stanu"))->setCheckable(true);
  formItems_.push_back(AddAction(view, cmd::kRulers, QStringLiteral("&Linijki")));
  QAction* zoomIn = AddAction(view, cmd::kZoomIn, QStringLiteral("Po&większ\t>"));
  zoomIn->setShortcuts({QKeySequence(QStringLiteral(">")), QKeySequence(QStringLiteral("."))});
  QAction* zoomOut = AddAction(view, cmd::kZoomOut, QStringLiteral("Po&mniejsz\t<"));
  zoomOut->setShortcuts({QKeySequence(QStringLiteral("<")), QKeySequence(QStringLiteral(","))});
  formItems_.push_back(zoomIn);
  formItems_.push_back(zoomOut);

  QMenu* page = bar->addMenu(QStringLiteral("&Strona"));
  formMenus_.push_back(page->menuAction());
  AddAction(page, cmd::kFirstPage, QStringLiteral("&Pierwsza\tHome"), QKeySequence(Qt::Key_Home));
  AddAction(page, cmd::kPreviousPage, QStringLiteral("&Poprzednia\tPgUp"), QKeySequence(Qt::Key_PageUp));
  AddAction(page, cmd::kNextPage, QStringLiteral("&Następna\tPgDn"), QKeySequence(Qt::Key_PageDown));
  AddAction(page, cmd::kLastPage, QStringLiteral("&Ostatnia\tEnd"), QKeySequence(Qt::Key_End));
  AddAction(page, cmd::kGoToPage, QStringLiteral("&Idź do...\tCtrl+J"), QKeySequence(Qt::CTRL | Qt::Key_J));
  AddAction(page, cmd::kMargins, QStringLiteral("&Marginesy..."));

  QMenu* window = bar->addMenu(QStringLiteral("O&kno"));
  formMenus_.push_back(window->menuAction());
  AddAction(window, cmd::kWindowCascade, QStringLiteral("&Kaskadowo"));
  AddAction(window, cmd::kWindowTileHorizontal, QStringLiteral("&Sąsiadująco"));
  AddAction(window, cmd::kWindowArrange, QStringLiteral("&Rozmieść ikony"));

  QMenu* help = bar->addMenu(QStringLiteral("Pomo&c"));
  AddAction(help, cmd::kHelpTopics, QStringLiteral("&Tematy pomocy"));
  AddAction(nullptr, cmd::kHelp, QStringLiteral("Pomoc"), QKeySequence(Qt::Key_F1));
  AddAction(nullptr, cmd::kContextHelp, QStringLiteral("Pomoc kontekstowa"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  help->addSeparator();
  AddAction(help, cmd::kAbout, QStringLiteral("&O programie..."));
  for (int id : {cmd::kProportional, cmd::kFixedFields, cmd::kRulers}) Action(id)->setCheckable(true);
}

void CMainFrame::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Standardowy"));
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  struct Entry {
    int id;
    const char* icon;
    const char* tip;
  } entries[] = {
      {cmd::kFileOpen, "document-open", "Otwiera formularz\nOtwórz"},
      {cmd::kFileSave, "document-save", "Zapisuje formularz\nZapisz"},
      {0, nullptr, nullptr},
      {cmd::kFullPdf, "document-print-preview", "Zapisuje i otwiera wypełniony formularz PDF\nPełny PDF"},
      {cmd::kFieldsPdf, "text-x-generic", "Otwiera PDF z samymi polami\nPDF z polami"},
      {0, nullptr, nullptr},
      {cmd::kZoomIn, "zoom-in", "Powiększa widok\nPowiększ"},
      {cmd::kZoomOut, "zoom-out", "Pomniejsza widok\nPomniejsz"},
      {0, nullptr, nullptr},
      {cmd::kFixedFields, "object-unlocked", "Blokuje przesuwanie pól\nNieruchome pola"},
      {0, nullptr, nullptr},
      {cmd::kFirstPage, "go-first", "Pierwsza strona\nPierwsza"},
      {cmd::kPreviousPage, "go-previous", "Poprzednia strona\nPoprzednia"},
      {cmd::kNextPage, "go-next", "Następna strona\nNastępna"},
      {cmd::kLastPage, "go-last", "Ostatnia strona\nOstatnia"},
      {0, nullptr, nullptr},
      {cmd::kAlignLeft, "format-justify-left", "Wyrównuje zaznaczone pola do lewej\nDo lewej"},
      {cmd::kAlignRight, "format-justify-right", "Wyrównuje zaznaczone pola do prawej\nDo prawej"},
      {cmd::kAlignTop, "go-top", "Wyrównuje zaznaczone pola do góry\nDo góry"},
      {0, nullptr, nullptr},
      {cmd::kSameWidth, "format-justify-fill", "Ujednolica szerokość zaznaczonych pól\nSzerokość"},
      {0, nullptr, nullptr},
      {cmd::kHelpTopics, "help-contents", "Tematy pomocy\nPomoc"},
      {cmd::kContextHelp, "help-faq", "Pomoc kontekstowa\nPomoc kontekstowa"},
  };
  for (const Entry& e : entries) {
    if (e.id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = Action(e.id);
    action->setIcon(ThemeIcon(QString::fromUtf8(e.icon)));
    const QStringList tip = QString::fromUtf8(e.tip).split(QLatin1Char('\n'));
    action->setStatusTip(tip.front());
    action->setToolTip(tip.back());
    toolBar_->addAction(action);
  }
}

CFieldFrame* CMainFrame::ActiveForm() const { return qobject_cast<CFieldFrame*>(mdi_->currentSubWindow()); }

void CMainFrame::OnCommand(int id) {
  UpdateCommands();
  if (QAction* action = Action(id); action && !action->isEnabled()) return;
  CFieldFrame* form = ActiveForm();
  if (form && form->View()->OwnsCommand(id)) {
    form->View()->OnCommand(id);
  } else {
    TheApp()->OnCommand(id);
  }
  UpdateCommands();
}

void CMainFrame::UpdateCommands() {
  CFieldFrame* form = ActiveForm();
  CApp* app = TheApp();
  for (auto& [id, action] : actions_) {
    if (form && form->View()->OwnsCommand(id)) {
      action->setEnabled(form->View()->IsCommandEnabled(id));
      action->setChecked(form->View()->IsCommandChecked(id));
    } else {
      action->setEnabled(app && app->IsCommandEnabled(id));
    }
  }
  for (QAction* a : formMenus_) a->setVisible(form != nullptr);
  for (QAction* a : formItems_) a->setVisible(form != nullptr);
  Action(cmd::kViewToolBar)->setChecked(toolBar_->isVisible() || !isVisible());
  Action(cmd::kViewStatusBar)->setChecked(statusBar()->isVisible() || !isVisible());
  if (form) {
    // The fixed-fields button shows its state.
    const bool fixed = form->View()->FixedFields();
    Action(cmd::kFixedFields)->setIcon(ThemeIcon(fixed ? QStringLiteral("object-locked") : QStringLiteral("object-unlocked")));
  }
}

void CMainFrame::RefreshRecentFiles() {
  const std::vector<std::string> files = LoadRecentFiles();
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* a = recentActions_[static_cast<std::size_t>(i)];
    if (static_cast<std::size_t>(i) < files.size()) {
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[static_cast<std::size_t>(i)])));
      a->setVisible(true);
    } else {
      a->setText(i == 0 ? QStringLiteral("Poprzednia forma") : QStringLiteral("Ostatnia forma"));
      a->setVisible(i == 0 && files.empty());
    }
  }
}

void CMainFrame::SetFolderPane(const QString& folder) { panes_[1]->setText(folder); }
void CMainFrame::SetSetPane(const QString& name) { panes_[2]->setText(name); }
QString CMainFrame::PaneText(int i) const { return panes_[i]->text(); }

void CMainFrame::RestorePlacement() {
  const QRect r(QPoint(GetEditorProfileInt("Main Window", "Left", 0), GetEditorProfileInt("Main Window", "Top", 0)),
                QPoint(GetEditorProfileInt("Main Window", "Right", 0) - 1,
                       GetEditorProfileInt("Main Window", "Bottom", 0) - 1));
  if (r.width() > 0 && r.height() > 0) setGeometry(r);
}

void CMainFrame::SavePlacement() {
  const QRect r = geometry();
  WriteEditorProfileInt("Main Window", "Left", r.left());
  WriteEditorProfileInt("Main Window", "Top", r.top());
  WriteEditorProfileInt("Main Window", "Right", r.right() + 1);
  WriteEditorProfileInt("Main Window", "Bottom", r.bottom() + 1);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  mdi_->closeAllSubWindows();
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (qobject_cast<CFieldFrame*>(w)) {
      event->ignore();
      return;
    }
  }
  SavePlacement();
  QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) TheApp()->OpenDocumentFile(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
}

}  // namespace dravel
