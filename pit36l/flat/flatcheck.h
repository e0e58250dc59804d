#pragma once

#include <functional>
#include <string>

#include "ownertax/taxhub.h"
#include "pit36/uptodate/uptodate.h"
#include "pit36l/flat/flatreturn.h"
#include "pit36l/flat/numberedpage.h"

// The up-to-date check of a stored flat-rate return: what every edition
// compares (the taxpayer, the advance way, the lost deductions, the
// advances and interest of the months) and takes after Yes; the editions
// add their middle (the business income, the deductions, 8531).
namespace flat {

// Fills the fresh return as the books give it now, without questions;
// false when that failed. The default collects the owner's sources of the
// year.
using FreshFiller = std::function<bool(FlatReturn& fresh)>;
bool FillFromBooksNow(FlatReturn& fresh);

// "dane podatnika" of a stored return (the flat-rate or the estate's):
// its taxpayer and office against the owner record of the tax year now
// (the office's entry ignoring case), and after Yes the owner record's
// taxpayer, address and office taken.
class TaxpayerItem {
 public:
  template <class Return>
  void Compare(const Return& stored, int taxYear, uptodate::Findings& f) {
    listed_ = Differs(stored.Owner, taxYear, stored.Persons[0], stored.TaxOfficeName, stored.TaxOfficeCode);
    if (listed_) f.items.push_back({"dane podatnika", true, false});
  }
  template <class Return>
  void Update(Return& stored) const {
    if (!listed_) return;
    TakeOwner(stored.Persons[0]);
    stored.Street = owner_.street;
    stored.House = owner_.house;
    stored.Flat = owner_.flat;
    stored.Town = owner_.town;
    stored.TaxOfficeName = owner_.taxOffice;
    if (!officeCode_.empty()) stored.TaxOfficeCode = officeCode_;
  }
  bool Listed() const { return listed_; }

 private:
  bool Differs(std::int32_t ownerId, int taxYear, const TaxpayerIdFields& me, const std::string& officeName,
               const std::string& officeCode);
  void TakeOwner(TaxpayerIdFields& me) const;

  HubOwner owner_;
  std::string officeCode_;
  bool listed_ = false;
};

// Where an edition's form keeps what every check compares.
struct CheckPlaces {
  int quarterlyMark, simplifiedMark;  // Mark[] of part C
  int lostDeductions, businessAdvances, paidAdvances;
};
// The places of an edition from 2019.
constexpr CheckPlaces CheckPlacesOf(const PagePlaces& p) {
  return {p.quarterlyMark, p.quarterlyMark + 1, p.lostDeductions, p.incomeRows + 4, p.paid};
}

class FlatCheck : public uptodate::StoredReturnCheck {
 public:
  FlatCheck(FlatReturn& stored, FlatReturn& fresh, const CheckPlaces& places, FreshFiller fill);

  bool FillFresh() override;
  uptodate::Findings Compare() override;
  bool Update() override;

 protected:
  // Before and after the fresh return is filled.
  virtual void PrepareFresh() {}
  virtual void AfterFill() {}
  // The edition's items between the advance way and the lost deductions,
  // and their update after Yes (before the common part is taken).
  virtual void CompareMiddle(uptodate::Findings& f) = 0;
  virtual void UpdateMiddle() = 0;
  // An amount of the page under its position number.
  virtual CAmount& StoredAt(int position) = 0;
  virtual CAmount FreshAt(int position) = 0;

 private:
  FlatReturn& stored_;
  FlatReturn& fresh_;  // the edition's, filled by the check
  CheckPlaces places_;
  FreshFiller fill_;
  TaxpayerItem taxpayer_;
  bool way_ = false;
};

// The check of an edition's stored return against a fresh return of the
// same edition (made of freshArgs), the amounts under the page's numbers.
template <class Return>
class EditionCheck : public FlatCheck {
 protected:
  template <class... FreshArgs>
  EditionCheck(Return& stored, const CheckPlaces& places, FreshFiller fill, FreshArgs... freshArgs)
      : FlatCheck(stored, fresh_, places, std::move(fill)), stored_(stored), fresh_(freshArgs...) {}

  CAmount& StoredAt(int position) override { return stored_.Page.P(position); }
  CAmount FreshAt(int position) override { return fresh_.Page.P(position); }

  Return& stored_;
  Return fresh_;
};

// After Yes: PIT/B's own activity and partnership rows from the fresh
// return where they changed (the rows move), its totals and sums then.
void TakePitB(PITB17Pg& stored, PITB17Pg& fresh, bool ownActivity, bool partnerships);

// The check as the register's opening runs it: true when the return was
// updated (the sheet is then modified). The stored return opens whatever
// the answers: a failed fresh fill changes nothing.
bool RunCheck(FlatCheck& check);

}  // namespace flat
