#include "archiver/ui/dialogs/choosers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "archiver/app/archstate.h"
#include "archiver/ui/dialogs/filedialog.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "platform/win/collate.h"

namespace backup {

namespace {

QTreeWidget* MakeList(QWidget* parent, const QStringList& headers, int id) {
  auto* list = new QTreeWidget(parent);
  SetCtrlId(list, id);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setHeaderLabels(headers);
  list->header()->setSectionsMovable(false);
  list->setMinimumSize(560, 220);
  return list;
}

}  // namespace

CChooseObjDlg::CChooseObjDlg(int kind, const std::string& databaseFolder, QWidget* parent)
    : BaseDlg(105, 7, parent), kind_(kind), folder_(databaseFolder) {
  auto* box = new QVBoxLayout(Body());
  list_ = MakeList(Body(),
                   {kind == 1 ? QStringLiteral("Nazwa skrócona") : QStringLiteral("Nazwisko i imię"),
                    QStringLiteral("NIP"), QStringLiteral("Folder"),
                    kind == 1 ? QStringLiteral("Alias") : QStringLiteral("Kod")},
                   1005);
  box->addWidget(list_);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
  setWindowTitle(kind == 1 ? QStringLiteral("Wybierz firmę") : QStringLiteral("Wybierz właściciela"));
}

int CChooseObjDlg::DoModal() {
  objects_ = LoadObjects(kind_, folder_);
  if (objects_.empty()) {
    MsgBox(std::string("Brak w bazie zdefiniowanych ") + (kind_ == 1 ? "firm" : "właścicieli") + ".");
    return IDCANCEL;
  }
  return BaseDlg::DoModal();
}

bool CChooseObjDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  std::stable_sort(objects_.begin(), objects_.end(), [](const ObjInfo& a, const ObjInfo& b) {
    return platform::win::ComparePolish(a.name, b.name, true) < 0;
  });
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const ObjInfo& o = objects_[i];
    auto* item = new QTreeWidgetItem(list_, {Q(o.name), Q(o.nip), Q(o.folder), Q(o.alias)});
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  list_->setCurrentItem(list_->topLevelItem(0));
  list_->setFocus();
  return false;
}

void CChooseObjDlg::OnOK() {
  if (QTreeWidgetItem* item = list_->currentItem())
    chosen_ = objects_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
  BaseDlg::OnOK();
}

ArcChoiceDlg::ArcChoiceDlg(int kind, const ObjInfo& target, QWidget* parent)
    : BaseDlg(132, 7, parent), kind_(kind), target_(target) {
  setWindowTitle(QStringLiteral("Wybierz archiwum"));
  auto* box = new QVBoxLayout(Body());
  auto* row = new QHBoxLayout;
  const auto check = [&](const char* text, int id) {
    auto* c = new QCheckBox(QString::fromUtf8(text), Body());
    SetCtrlId(c, id);
    connect(c, &QCheckBox::clicked, this, [this] { OnFilterClicked(); });
    return c;
  };
  // "Zgadzać się muszą (☒ lub być puste):" read as one phrase, the parts
  // that must agree after it.
  auto* phrase = new QHBoxLayout;
  phrase->setSpacing(0);
  phrase->addWidget(new QLabel(QStringLiteral("Zgadzać się muszą ("), Body()));
  orEmpty_ = check("lub być puste", 1021);
  phrase->addWidget(orEmpty_);
  phrase->addWidget(new QLabel(QStringLiteral("):"), Body()));
  row->addLayout(phrase);
  row->addSpacing(DialogUnits::Of(font()).X(6));
  version_ = check("&wersja", 1025);
  name_ = check("&nazwa", 1022);
  nip_ = check("N&IP", 1023);
  folder_ = check("&folder", 1024);
  for (QCheckBox* c : {version_, name_, nip_, folder_}) row->addWidget(c);
  row->addStretch();
  // An archive kept outside the archive folder is picked by hand.
  auto* browse = new PushBtn(QStringLiteral("&Przeglądaj..."), Body());
  SetCtrlId(browse, 1026);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  row->addWidget(browse);
  box->addLayout(row);
  reference_ = new QLabel(Body());
  box->addWidget(reference_);
  list_ = MakeList(Body(),
                   {kind == 2 ? QStringLiteral("Nazwisko i imię") : QStringLiteral("Nazwa skrócona"),
                    QStringLiteral("Data"), QStringLiteral("NIP"), QStringLiteral("Folder"),
                    kind == 2 ? QStringLiteral("Kod") : QStringLiteral("Alias"), QStringLiteral("Wer."),
                    QStringLiteral("Nazwa pliku")},
                   1011);
  list_->setMinimumWidth(720);
  box->addWidget(list_);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void ArcChoiceDlg::ScanArchives() { archives_ = backup::ScanArchives(GetArchiveFolder(), kind_); }

bool ArcChoiceDlg::OnInitDialog() {
  filter_ = LoadArcFilter();
  BaseDlg::OnInitDialog();
  orEmpty_->setChecked(filter_.orEmpty);
  name_->setChecked(filter_.name);
  nip_->setChecked(filter_.nip);
  folder_->setChecked(filter_.folder);
  version_->setChecked(filter_.generation);
  generation_ = ReadDatabaseGeneration();
  if (kind_ == 0) {
    for (QCheckBox* c : {name_, nip_, folder_}) c->hide();
  } else {
    reference_->setText(Q(target_.name + "    " + target_.nip + "    " + target_.folder + "    " + target_.alias +
                          (generation_ ? "    " + std::to_string(generation_) : std::string())));
  }
  FillList();
  list_->setFocus();
  return false;
}

void ArcChoiceDlg::OnBrowse() {
  const std::string path = RunFileDialog(
      this, false, QStringLiteral("Wybierz archiwum"), GetArchiveFolder(),
      {QStringLiteral("Archiwa (*.kbak *.zip)"), QStringLiteral("Wszystkie pliki (*)")});
  if (path.empty()) return;
  ArcInfo chosen;
  if (!ReadChosenArchive(path, kind_, chosen)) return;
  // Listed whatever the filters: the user chose it; OK still names how it
  // differs from the target.
  const auto listed = std::find_if(archives_.begin(), archives_.end(),
                                   [&](const ArcInfo& a) { return a.path == chosen.path; });
  if (listed == archives_.end()) archives_.push_back(chosen);
  browsed_.push_back(chosen.path);
  FillList();
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (shown_[static_cast<std::size_t>(list_->topLevelItem(i)->data(0, Qt::UserRole).toInt())]->path == chosen.path)
      list_->setCurrentItem(list_->topLevelItem(i));
  list_->setFocus();
}

void ArcChoiceDlg::OnFilterClicked() {
  filter_.orEmpty = orEmpty_->isChecked();
  filter_.name = name_->isChecked();
  filter_.nip = nip_->isChecked();
  filter_.folder = folder_->isChecked();
  filter_.generation = version_->isChecked();
  FillList();
}

void ArcChoiceDlg::FillList() {
  list_->clear();
  shown_.clear();
  for (const ArcInfo& a : archives_)
    if (PassesFilter(a, kind_, target_, filter_, generation_) ||
        std::find(browsed_.begin(), browsed_.end(), a.path) != browsed_.end())
      shown_.push_back(&a);
  std::sort(shown_.begin(), shown_.end(),
            [&](const ArcInfo* a, const ArcInfo* b) { return ArcBefore(*a, *b, target_.name); });
  const bool whole = kind_ == 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const ArcInfo& a = *shown_[i];
    auto* item = new QTreeWidgetItem(
        list_, {whole ? QStringLiteral("n/d") : Q(a.name), Q(FormatCreated(a.created)),
                whole ? QStringLiteral("n/d") : Q(a.nip), Q(a.folder), whole ? QStringLiteral("n/d") : Q(a.alias),
                a.generation ? QString::number(a.generation) : QString(),
                Q(std::filesystem::path(a.path).stem().string())});
    item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void ArcChoiceDlg::OnOK() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item) {
    MsgBox("Nie wybrano archiwum");
    return;
  }
  SaveArcFilter(filter_);
  const ArcInfo& chosen = *shown_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
  if (RestoreOverwrites(kind_, GetDatabaseFolder()) &&
      MsgBox(RestoreQuestion(kind_, target_, chosen), MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDNO)
    return;
  chosenPath_ = chosen.path;
  BaseDlg::OnOK();
}

}  // namespace backup
