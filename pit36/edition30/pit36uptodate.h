#pragma once

#include <functional>
#include <string>

#include "firms/taxoffice.h"
#include "ownertax/taxhub.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/uptodate/uptodate.h"

namespace PIT36_30 {

// Fills the fresh return as the books give it now (joint filing taken from
// jointDefault); false when that failed. The default collects the owner's
// sources of the year and fills without questions.
using FreshFiller = std::function<bool(Return& fresh, bool jointDefault)>;
bool FillFromBooksNow(Return& fresh, bool jointDefault);

// The check of a stored PIT-36 (30)/(31) against the owner's books, records
// and spouse now.
class UpToDateCheck : public uptodate::StoredReturnCheck {
 public:
  UpToDateCheck(Return& stored, FreshFiller fill);

  bool FillFresh() override;
  std::string Incomparable() override;
  uptodate::Findings Compare() override;
  bool Update() override;

 private:
  void CompareTaxpayer(uptodate::Findings& f);
  void CompareSpouse(uptodate::Findings& f);
  void CompareBusiness(int person, uptodate::Findings& f);
  void ComparePerson(int person, uptodate::Findings& f);
  CAmount PayerAdvances() const;

  Return& stored_;
  Return fresh_;
  FreshFiller fill_;
  bool filled_ = false;
  // What was listed, for the update.
  bool taxpayer_ = false, spouse_ = false;
  bool way_[2] = {false, false}, switches_[2] = {false, false};
  int state_[2] = {0, 0};
  bool partnerships_[2] = {false, false};
  bool housing_ = false;
  HubOwner owner_;
  bool ownerLoaded_ = false;
  std::string officeCode_;
};

// The check as the register's opening runs it: true when the return may be
// shown; updated tells whether it changed (the sheet is then modified).
bool CheckUpToDate(Return& stored, bool& updated, const FreshFiller& fill = FillFromBooksNow);

}  // namespace PIT36_30
