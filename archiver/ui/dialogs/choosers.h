#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>
#include <vector>

#include "archiver/choose/arcchoice.h"
#include "archiver/objects/objinfo.h"
#include "baseui/ui/dialogs/basedlg.h"

namespace backup {

// "Wybierz firmę" / "Wybierz właściciela": the firms or owners of MAIN.MDB,
// by short name without letter case; OK (or a double click) hands back the
// selected one.
class CChooseObjDlg : public BaseDlg {
  Q_OBJECT
 public:
  CChooseObjDlg(int kind, const std::string& databaseFolder, QWidget* parent = nullptr);
  int DoModal() override;
  const ObjInfo& Chosen() const { return chosen_; }
  QTreeWidget* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int kind_;
  std::string folder_;
  ObjInfo chosen_;
  std::vector<ObjInfo> objects_;
  QTreeWidget* list_ = nullptr;
};

// "Wybierz archiwum": the archives of the kind in the archive folder under
// the filters, and those picked elsewhere with "Przeglądaj..."; OK asks
// before the target's database is overwritten.
class ArcChoiceDlg : public BaseDlg {
  Q_OBJECT
 public:
  ArcChoiceDlg(int kind, const ObjInfo& target, QWidget* parent = nullptr);
  void ScanArchives();
  void FillList();
  const std::string& ChosenPath() const { return chosenPath_; }
  QTreeWidget* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnFilterClicked();
  void OnBrowse();

  int kind_;
  ObjInfo target_;
  std::vector<ArcInfo> archives_;
  std::vector<const ArcInfo*> shown_;
  std::vector<std::string> browsed_;  // listed whatever the filters
  ArcFilter filter_;
  std::uint8_t generation_ = 0;
  std::string chosenPath_;
  QTreeWidget* list_ = nullptr;
  QCheckBox* orEmpty_ = nullptr;
  QCheckBox* name_ = nullptr;
  QCheckBox* nip_ = nullptr;
  QCheckBox* folder_ = nullptr;
  QCheckBox* version_ = nullptr;
  QLabel* reference_ = nullptr;
};

}  // namespace backup
