/*
 * Shows the import wizard's sheet and its format, file and KSeF pages, and moves the user's
 * choices between the stored settings, the controls and the readers. Prepare hands one
 * ImportSettings to the pages, and SaveSettings collects it back after the modal run. Through
 * their reference to the wizard the pages share the target firm and month, the format and one list
 * of documents. Next on the file or KSeF page fills that list and goes on to the end page, or
 * returns -1 and stays. A Marlo folder goes to the Marlo page for scanning instead.
 */
#include "exchange/ui/impwizard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/progress/monitor.h"
#include "documents/record/doccodes.h"

using namespace impwizard;

namespace impwizard_pages {

// The picture beside the pages: a tray with an arrow into it.
QByteArray ImportPng(QColor tray, QColor arrow) {
  QImage image(64, 64, QImage::Format_ARGB32);
  // A new QImage holds whatever was in memory, so the fill is what makes the background
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(tray, 4));
  p.drawLine(8, 40, 8, 56);
  p.drawLine(8, 56, 56, 56);
  p.drawLine(56, 56, 56, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(arrow);
  p.drawRect(26, 6, 12, 24);
  p.drawPolygon(QPolygon({QPoint(16, 28), QPoint(48, 28), QPoint(32, 48)}));
  // The painter has to let go of the image before its bytes are encoded.
  p.end();
  return PngBytes(image);
}

void RegisterImportPictures() {
  // Pages call this while they are being built, so a second call must do nothing. IMPORT alone is
  // tested because the two pictures are registered together.
  if (!FindPictureResource(QStringLiteral("IMPORT")).isEmpty()) return;
  RegisterPictureResource(QStringLiteral("IMPORT"), ImportPng(QColor(80, 80, 88), QColor(40, 120, 200)));
  RegisterPictureResource(QStringLiteral("IMPORTD"), ImportPng(QColor(200, 200, 208), QColor(110, 170, 240)));
}

// The picture control 2306 at the left of a page; the page's fields go into
// the returned column.
QVBoxLayout* PageWithPicture(QWidget* page) {
  RegisterImportPictures();
  QHBoxLayout* row = PictureRow(page, QStringLiteral("IMPORT"), 64);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  return column;
}

CheckBox* Check(QWidget* page, QVBoxLayout* column, int id, const char* text) {
  auto* box = new CheckBox(QString::fromUtf8(text), true, page);
  SetCtrlId(box, id);
  column->addWidget(box);
  return box;
}

// The GTU line: the label and the button showing the chosen codes.
QPushButton* GtuLine(QWidget* page, QVBoxLayout* column, QLabel*& label) {
  // Ids 5011 and 5013 equal kGtuLabel and kGtu of both page classes that use this line, so a
  // change here has to be made there too.
  auto* row = new QHBoxLayout;
  label = new QLabel(QStringLiteral("W dokumentach bez GTU ustawiać GTU:"), page);
  SetCtrlId(label, 5011);
  auto* button = new QPushButton(page);
  button->setAutoDefault(false);
  SetCtrlId(button, 5013);
  row->addWidget(label);
  row->addWidget(button, 1);
  column->addLayout(row);
  return button;
}

QString GtuText(std::int32_t gtu) {
  std::vector<std::string> codes;
  GtuFlagsToList(gtu, codes);
  return Q(JoinStringList(codes));
}

// The GTU choice; true with the new set on OK.
bool ChooseGtu(std::int32_t& gtu) {
  std::vector<std::string> codes;
  GtuFlagsToList(gtu, codes);
  // On Cancel gtu is left as it was, since the list edited is a local copy.
  if (!ChooseCodes("GTU2", 2, codes)) return false;
  gtu = GtuListToFlags(codes);
  return true;
}

// The folder part of a path, up to and including its last '/'.
std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace impwizard_pages

using namespace impwizard_pages;

// ---------------------------------------------------------------- 800

ImpPgType::ImpPgType(CImpWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Import dokumentów"));
}

void ImpPgType::CreateControls() {
  QVBoxLayout* column = PageWithPicture(this);
  auto* label = new QLabel(QStringLiteral("W jakim &formacie są zapisane dokumenty?"), this);
  column->addWidget(label);
  combo_ = new DropList(this);
  SetCtrlId(combo_, kCombo);
  label->setBuddy(combo_);
  // The items are added in format order, so the combo's index is itself the format number that
  // Format returns and GetFormatInfo takes. Sorting or filtering this list would break that.
  for (int i = 0; i < kFormatCount; ++i) combo_->addItem(QString::fromUtf8(GetFormatInfo(i).name));
  column->addWidget(combo_);
  description_ = new QLabel(this);
  description_->setWordWrap(true);
  description_->setMinimumHeight(fontMetrics().height() * 5);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetCtrlId(description_, kDescription);
  column->addWidget(description_);
  column->addStretch(1);
  connect(combo_, &QComboBox::currentIndexChanged, this, [this] { ShowDescription(); });
}

// Gives 0 before the controls exist and also when nothing is selected, where the combo reports -1,
// so callers do not get a negative index.
int ImpPgType::Format() const { return combo_ ? std::max(combo_->currentIndex(), 0) : 0; }

void ImpPgType::SetFormat(int format) {
  if (combo_) combo_->setCurrentIndex(format);
  // setCurrentIndex signals a real change only; for the item already current the description would
  // not be set without this call.
  ShowDescription();
}

void ImpPgType::ShowDescription() {
  if (!description_) return;
  // GetFormatInfo registers the description strings on its first call, and as the argument it runs
  // before LoadStringId looks one up.
  description_->setText(Q(LoadStringId(GetFormatInfo(Format()).descriptionId)));
}

bool ImpPgType::OnSetActive() {
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  ShowDescription();
  combo_->setFocus();
  return true;
}

int ImpPgType::OnWizardNext() { return static_cast<int>(NextPage(kTemplateId, Format())); }

// ---------------------------------------------------------------- 801

ImpPgDir::ImpPgDir(CImpWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Import dokumentów"));
}

void ImpPgDir::CreateControls() {
  QVBoxLayout* column = PageWithPicture(this);
  label_ = new QLabel(this);
  SetCtrlId(label_, kLabel);
  column->addWidget(label_);
  auto* row = new QHBoxLayout;
  text_ = new QLineEdit(this);
  SetCtrlId(text_, kText);
  label_->setBuddy(text_);
  auto* browse = new QPushButton(QStringLiteral("&Przeglądaj..."), this);
  browse->setAutoDefault(false);
  SetCtrlId(browse, kBrowse);
  row->addWidget(text_, 1);
  row->addWidget(browse);
  column->addLayout(row);
  eppAccounts_ = Check(this, column, kEppAccounts, "Importować &kategorie jako numery kont analitycznych");
  receipts_ = Check(this, column, kReceipts, "Importować sprzedaż detaliczną (paragony)");
  salesOnly_ = Check(this, column, kSalesOnly, "Importować tylko dokumenty dostaw");
  moveDates_ = Check(this, column, kMoveDates, "Daty zdarzeń z innych miesięcy zmieniać na pierwszy dzień tego miesiąca");
  addNames_ = Check(this, column, kAddNames, "Nazwy kontrahentów pobierać z GUS i VIES");
  toPln_ = Check(this, column, kToPln, "Dokumenty w walutach obcych przeliczać na PLN");
  gtuButton_ = GtuLine(this, column, gtuLabel_);
  column->addStretch(1);
  connect(text_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(gtuButton_, &QPushButton::clicked, this, [this] { OnGtu(); });
}

// Uses the controls without testing them, so CreateControls must have run. The format remembered
// beside the path tells OnSetActive whether the text still belongs to the chosen format. The box
// for moving dates has no setting and is not touched.
void ImpPgDir::Load(const ImportSettings& s) {
  text_->setText(Q(s.dir));
  format_ = s.format;
  eppAccounts_->SetCheck(s.eppAccounts);
  receipts_->SetCheck(s.receipts);
  salesOnly_->SetCheck(s.salesOnly);
  addNames_->SetCheck(s.addNames);
  toPln_->SetCheck(s.toPln);
  gtu_ = s.gtu;
  gtuButton_->setText(GtuText(gtu_));
}

void ImpPgDir::Store(ImportSettings& s) const {
  s.dir = S(text_->text());
  s.eppAccounts = eppAccounts_->IsChecked();
  s.receipts = receipts_->IsChecked();
  s.salesOnly = salesOnly_->IsChecked();
  s.addNames = addNames_->IsChecked();
  s.toPln = toPln_->IsChecked();
  s.gtu = gtu_;
}

void ImpPgDir::UpdateButtons() {
  // Load changes the text too, and its signal may come while another page is active or none is;
  // the test keeps it from changing that page's buttons.
  if (!GetSheet() || GetSheet()->GetActivePage() != this) return;
  GetSheet()->SetWizardButtons(text_->text().trimmed().isEmpty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
}

bool ImpPgDir::OnSetActive() {
  const int format = wizard_.Format();
  // A path picked for one format is dropped when the user comes back with another, since a JPK
  // file's name is of no use as a Marlo folder. The same format keeps its text, also the one
  // loaded from the settings.
  if (format != format_) text_->clear();
  format_ = format;
  label_->setText(format == kMarlo ? QStringLiteral("W jakim &katalogu znajdują się pliki Marlo-XML?")
                  : format == kAm  ? QStringLiteral("W jakim &katalogu znajdują się pliki Symfonii?")
                                   : QStringLiteral("&Jaka jest nazwa pliku z dokumentami?"));
  // Hiding a box does not clear it: Options reads hidden ticks as well and Store saves those that
  // have a setting, so a choice made for one format survives a visit with another. The Marlo page
  // has its own box for moving dates.
  eppAccounts_->setVisible(format == kEpp);
  receipts_->setVisible(format == kEpp || format == kOptima || format == kKpm);
  salesOnly_->setVisible(format == kJpkVat || format == kJpkV7);
  moveDates_->setVisible(format != kMarlo);
  addNames_->setVisible(format == kJpkV7);
  toPln_->setVisible(format == kAms);
  gtuLabel_->setVisible(format != kMarlo && format != kJpkV7);
  gtuButton_->setVisible(format != kMarlo && format != kJpkV7);
  UpdateButtons();
  text_->setFocus();
  return true;
}

void ImpPgDir::OnBrowse() {
  if (format_ == kKsef) return;
  const FormatInfo& f = GetFormatInfo(format_);
  const std::string folder = FolderPart(S(text_->text()));
  const std::string name = format_ == kAm ? std::string("e_dokum.txt") : std::string("*.") + f.extension;
  const std::optional<std::string> chosen = AskOpenFileName(this, folder + name, f.filter);
  if (!chosen) return;
  // The two folder formats keep the folder of the file picked: '/imp/a.xml' becomes '/imp/' for
  // kMarlo, while kEpp keeps the full path of its file.
  text_->setText(Q(format_ == kMarlo || format_ == kAm ? FolderPart(*chosen) : *chosen));
}

void ImpPgDir::OnGtu() {
  if (ChooseGtu(gtu_)) gtuButton_->setText(GtuText(gtu_));
}

ReadOptions ImpPgDir::Options() const {
  ReadOptions o;
  o.moveDates = moveDates_->IsChecked();
  o.eppAccounts = eppAccounts_->IsChecked();
  o.receipts = receipts_->IsChecked();
  o.salesOnly = salesOnly_->IsChecked();
  o.addNames = addNames_->IsChecked();
  o.toPln = toPln_->IsChecked();
  return o;
}

int ImpPgDir::OnWizardNext() {
  // Blanks are cut at the end only; those at the start stay part of the path. The result is
  // written back, so the field shows the name that will be opened.
  QString text = text_->text();
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  text_->setText(text);
  if (text.isEmpty()) return -1;
  const std::string path = S(text);
  // A Marlo folder gives a list of files to choose from, not documents, so this path leaves before
  // the common reading below.
  if (format_ == kMarlo) return wizard_.MarloPage()->ScanFolder(path) ? static_cast<int>(kPageMarlo) : -1;
  std::vector<ImportedDocument>& list = wizard_.Documents();
  // Qt stacks override cursors, so the restore stands ahead of both returns; a missed one would
  // leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool read = ReadFormatFile(format_, path, wizard_.Target(), Options(), list);
  QApplication::restoreOverrideCursor();
  if (!read) return -1;
  // The GTU line is hidden for kJpkV7, so a set still held in gtu_ from another format must not be
  // applied unseen.
  if (format_ != kJpkV7) ApplyDefaultGtu(list, gtu_);
  CheckCurrencies(list);
  return static_cast<int>(kPageEnd);
}

// ---------------------------------------------------------------- 804

ImpPgKSeF::ImpPgKSeF(CImpWizard& wizard) : BasePage(kTemplateId), wizard_(wizard) {
  SetTitle(QStringLiteral("Import dokumentów z KSeF"));
}

void ImpPgKSeF::CreateControls() {
  QVBoxLayout* column = PageWithPicture(this);
  auto* grid = new QGridLayout;
  auto* directionLabel = new QLabel(QStringLiteral("Faktury"), this);
  direction_ = new DropList(this);
  // The order of the items is their meaning: index 0 is sales and 1 purchases in KsefChoice. The
  // items of dekret_ below work the same way, with 1 read as goods for resale.
  direction_->addItem(QStringLiteral("dostaw"));
  direction_->addItem(QStringLiteral("nabyć"));
  SetCtrlId(direction_, kDirection);
  directionLabel->setBuddy(direction_);
  grid->addWidget(directionLabel, 0, 0);
  grid->addWidget(direction_, 0, 1, 1, 3);
  first_ = new CDateCombo(this);
  last_ = new CDateCombo(this);
  SetCtrlId(first_, kFirst);
  SetCtrlId(last_, kLast);
  grid->addWidget(new QLabel(QStringLiteral("wystawione od"), this), 1, 0);
  grid->addWidget(first_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("do"), this), 1, 2);
  grid->addWidget(last_, 1, 3);
  column->addLayout(grid);
  moveDates_ = Check(this, column, kMoveDates, "Daty zdarzeń z innych miesięcy zmieniać na pierwszy dzień tego miesiąca");
  paid_ = Check(this, column, kPaid, "Należności oznacz jako &uregulowane na czas");
  auto* row = new QHBoxLayout;
  dekretLabel_ = new QLabel(QStringLiteral("Dekretacja:"), this);
  SetCtrlId(dekretLabel_, kDekretLabel);
  dekret_ = new DropList(this);
  dekret_->addItem(QStringLiteral("pozostałe wydatki"));
  dekret_->addItem(QStringLiteral("zakup towarów handlowych"));
  SetCtrlId(dekret_, kDekret);
  dekretLabel_->setBuddy(dekret_);
  row->addWidget(dekretLabel_);
  row->addWidget(dekret_, 1);
  column->addLayout(row);
  gtuButton_ = GtuLine(this, column, gtuLabel_);
  column->addStretch(1);
  connect(direction_, &QComboBox::currentIndexChanged, this, [this] { ApplyDirection(); });
  connect(gtuButton_, &QPushButton::clicked, this, [this] { OnGtu(); });
}

bool ImpPgKSeF::OnInitDialog() {
  const ImportTarget& t = wizard_.Target();
  first_->SetDate(CDate(t.year, t.month, 1));
  const PackedDate last = DefaultKsefEndDate(t.year, t.month, GetToday().ToPacked());
  last_->SetDate(CDate(last));
  gtuButton_->setText(GtuText(gtu_));
  // The first item is current from the start and no signal has told the page so; this call sets
  // the texts and hides what belongs to purchases.
  ApplyDirection();
  return true;
}

void ImpPgKSeF::Load(const ImportSettings& s) {
  paid_->SetCheck(s.paid);
  dekret_->setCurrentIndex(s.dekret);
  gtu_ = s.gtu;
  gtuButton_->setText(GtuText(gtu_));
}

void ImpPgKSeF::Store(ImportSettings& s) const {
  s.paid = paid_->IsChecked();
  s.dekret = std::max(dekret_->currentIndex(), 0);
  s.gtu = gtu_;
}

void ImpPgKSeF::ApplyDirection() {
  const bool sales = direction_->currentIndex() <= 0;
  paid_->setText(sales ? QStringLiteral("Należności oznacz jako &uregulowane na czas")
                       : QStringLiteral("Zobowiązania oznacz jako &uregulowane na czas"));
  dekretLabel_->setVisible(!sales);
  dekret_->setVisible(!sales);
  gtuLabel_->setVisible(sales);
  gtuButton_->setVisible(sales);
}

void ImpPgKSeF::OnGtu() {
  if (ChooseGtu(gtu_)) gtuButton_->setText(GtuText(gtu_));
}

bool ImpPgKSeF::OnSetActive() {
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  direction_->setFocus();
  return true;
}

int ImpPgKSeF::OnWizardNext() {
  const ImportTarget& t = wizard_.Target();
  KsefAccess access;
  if (!ReadKsefAccess(t, access)) return -1;
  const CDate first = first_->GetDate(), last = last_->GetDate();
  const KsefDateCheck check =
      CheckKsefDates(first_->IsEmpty(), first_->IsValid() && !first.IsNull(), first.ToPacked(), last_->IsEmpty(),
                     last_->IsValid() && !last.IsNull(), last.ToPacked(),
                     t.year, t.month, GetToday().ToPacked());
  // A refusal carries either a string id or a ready text, and an answer with neither accepts the
  // dates. endDate tells which field gets the focus.
  if (check.messageId || !check.message.empty()) {
    if (check.messageId)
      MsgBoxId(check.messageId, MB_ICONEXCLAMATION);
    else
      MsgBox(check.message, MB_ICONEXCLAMATION);
    (check.endDate ? last_ : first_)->setFocus();
    return -1;
  }
  KsefChoice choice;
  choice.direction = std::max(direction_->currentIndex(), 0);
  choice.first = first.ToPacked();
  choice.last = last.ToPacked();
  choice.moveDates = moveDates_->IsChecked();
  choice.paid = paid_->IsChecked();
  choice.dekret = std::max(dekret_->currentIndex(), 0);
  // The GTU line is hidden for purchases, so its set must not travel with them.
  choice.gtu = choice.direction == 0 ? gtu_ : 0;
  // The monitor is shown from the start callback, which comes once the number of invoices is
  // known; until then, and when nothing is found, it stays hidden. The callbacks use these locals
  // by reference, which holds because the download calls them before it returns.
  CMonitor monitor(true, this);
  bool shown = false;
  KsefProgress progress;
  progress.start = [&](int count) {
    monitor.SetText(QStringLiteral("Pobieranie faktur z KSeF..."));
    monitor.SetRange(count);
    monitor.Show(this);
    shown = true;
  };
  progress.step = [&](int done) {
    monitor.SetPos(done);
    // Without handling events here a click on Cancel would not be seen. Returning false makes the
    // download stop and discard what it has fetched.
    QCoreApplication::processEvents();
    return !monitor.IsCancelled();
  };
  const bool done = DownloadKsefInvoices(t, access, choice, progress, wizard_.Documents());
  if (shown) monitor.Close();
  return done ? static_cast<int>(kPageEnd) : -1;
}

// ---------------------------------------------------------------- sheet

CImpWizard::CImpWizard(const ImportTarget& target, bool fullWizard, QWidget* parent)
    : Base0Sheet(QStringLiteral("Import dokumentów"), parent),
      target_(target),
      full_(fullWizard),
      type_(*this),
      dir_(*this),
      vx_(*this),
      ksef_(*this),
      end_(*this) {
  // The pages are members and get the wizard while it is still being built, so their constructors
  // should do no more than keep the reference. The order of adding does not set the path, since
  // Next and Back return page ids.
  AddPage(&type_);
  AddPage(&dir_);
  AddPage(&vx_);
  AddPage(&ksef_);
  AddPage(&end_);
  SetWizardMode(false);
}

CImpWizard::~CImpWizard() = default;

int CImpWizard::Format() const { return full_ ? type_.Format() : kMarlo; }

bool CImpWizard::Prepare() {
  // The order matters: the settings are read first, then the sheet is prepared, because the pages'
  // Load writes to controls that must exist by then. The folder scanned at the end also comes from
  // these settings.
  settings_.Load(full_, target_.registerKind);
  PrepareSheet();
  type_.SetFormat(settings_.format);
  dir_.Load(settings_);
  vx_.Load(settings_);
  ksef_.Load(settings_);
  end_.Load(settings_);
  if (full_) return true;
  return vx_.ScanFolder(settings_.dir);
}

bool CImpWizard::OnInitDialog() { return true; }

void CImpWizard::showEvent(QShowEvent* event) {
  Base0Sheet::showEvent(event);
  // The control the first page chose before the window was shown.
  if (BasePage* page = GetActivePage())
    if (QWidget* field = page->focusWidget()) field->setFocus();
}

int CImpWizard::DoModal() {
  if (!IsPrepared()) PrepareSheet();
  if (!full_) SetActivePage(&vx_);
  const int result = RunModalDialog(*this);
  SaveSettings();
  return result;
}

void CImpWizard::SaveSettings() {
  settings_.format = Format();
  // The KSeF page writes gtu as well, which the file page has just stored, so it goes last and
  // only when KSeF is the format; otherwise its own set would replace the one chosen for files.
  dir_.Store(settings_);
  vx_.Store(settings_);
  end_.Store(settings_);
  if (settings_.format == kKsef) ksef_.Store(settings_);
  settings_.Save(target_.registerKind);
}
