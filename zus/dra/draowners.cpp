#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "ownertax/sourcelists.h"
#include "payroll/contracts/contract.h"
#include "zus/dra/dragather.h"
#include "zus/health/averagewage.h"
#include "zus/health/healthreaders.h"
#include "zus/health/settlementhealth.h"
#include "zus/holidays/holidays.h"
#include "zus/periods/freeperiods.h"
#include "zus/persons/asorec.h"
#include "zus/settings/pusettings.h"

namespace dao = platform::dao;

namespace {

constexpr int kMaxOwners = 64;
constexpr int kHealthByTaxationYear = 2022;
// From July 2022 a cooperating person's health base is 75 % of the average pay.
constexpr int kCooperatingReducedFrom = 2022 * 12 + 6;
constexpr int kPreferentialMonths = 24;

// One person to settle: an owner or one of his cooperating persons.
struct Entry {
  std::int32_t ownerId = 0;
  std::int32_t cooperatingId = 0;
  PackedDate start = 0;
  PackedDate end = 0;  // a cooperating person's last day (0: none)
  bool pension = false, disability = false, sickness = false, accident = false;
  bool healthDue = false;
  bool preferential = false;
  const ZusPersonRef* person = nullptr;
};

// One part of the owner's health data of the month (from 2022): kind 0
// none, 1 as the month's own, 2 the other reading (linear tax; the year
// before's revenue).
struct HealthPart {
  std::uint8_t kind = 0;
  CAmount income, base, contrib;
};
struct OwnerHealth {
  HealthPart pit, lump;
  ZusAnnualHealth annualPit, annualLump;
};

using MonthHealthReader = bool (*)(std::int32_t, int, int, bool&, MonthHealth&, ZusAnnualHealth&);

bool ReadHealthPart(MonthHealthReader read, std::int32_t ownerId, int year, int month, HealthPart& part,
                    ZusAnnualHealth& annual) {
  bool found = false;
  MonthHealth m;
  if (!read(ownerId, year, month, found, m, annual)) return false;
  if (found) part = {static_cast<std::uint8_t>(m.flag ? 2 : 1), m.income, m.basis, m.contrib};
  return true;
}

// Whether a cooperating person is insured in some day of the month: she is
// neither settled, listed nor exported for a month before her insurance
// starts (social insurance system act art. 13 pkt 4, health act art. 66
// ust. 2) or after her cooperation ended.
bool InsuredInMonth(PackedDate start, PackedDate end, PackedDate firstDay, PackedDate lastDay) {
  return start <= lastDay && (end == 0 || end >= firstDay);
}

// The underpayment of the yearly health settlements the month carries (an
// overpayment is not deducted here).
CAmount AnnualUnderpayment(const OwnerHealth& oh) {
  CAmount difference;
  for (const ZusAnnualHealth* a : {&oh.annualPit, &oh.annualLump})
    if (!a->due.IsZero()) difference += a->due - a->paid;
  return CAmount() < difference ? difference : CAmount();
}

// A cooperating person's starters' mark (old data, imports: her sheet never
// offers it) is told once a run for each person of a database folder.
bool FirstToldOfPreference(std::int32_t ownerId, std::int32_t personId) {
  static std::mutex guard;
  static std::set<std::tuple<std::string, std::int32_t, std::int32_t>> told;
  const std::lock_guard<std::mutex> lock(guard);
  return told.emplace(GetDatabaseFolder(), ownerId, personId).second;
}

}  // namespace

// The rest of the gathering for one month: kept beside DraGatherer so the
// owners' rules read as one piece.
struct OwnerSettler {
  DraGatherer& gt;
  ZusDra& d;
  CAmount averageWage;

  bool Settle(const Entry& e);
  bool Pass(const Entry& e, const PuRec& pu, int pass, bool holiday, const std::string& holidayCode,
            bool holidayKeepsSickness);
  bool OwnerHealthOf(std::int32_t ownerId, CAmount stepSevenBase, CAmount stepSevenHealth, OwnerHealth& out);
};

bool DraGatherer::Owners() {
  std::vector<std::int32_t> owners;
  if (d.isFirm) {
    std::int32_t ids[kMaxOwners];
    bool failed = false;
    const int n = LoadFirmOwnerShares(d.payerId, d.year, d.month, kMaxOwners, ids, nullptr, &failed);
    if (failed) return false;
    owners.assign(ids, ids + n);
  } else {
    owners.push_back(d.payerId);
  }
  if (owners.empty()) return true;

  std::vector<Entry> entries;
  bool anyCooperating = false;
  try {
    dao::CdbRecordset wsl = GetMainDatabase()->OpenRecordset("Wsl", dao::dbOpenTable, dao::dbReadOnly);
    wsl.SetIndex("ID");
    for (std::int32_t ownerId : owners) {
      OwnerRecord o;
      if (!o.Read(wsl, ownerId)) continue;
      if (d.isFirm && std::atol(o.PayerFirm().c_str()) != d.payerId) continue;
      auto person = std::make_unique<ZusPersonRef>();
      person->id = std::string(1, 'P').append(o.Pesel());
      person->surname = o.Surname();
      person->firstName = o.FirstName();
      person->titleCode = o.InsuranceTitle();
      Entry e;
      e.ownerId = ownerId;
      e.start = o.InsuranceFrom();
      // An owner whose social insurance starts later may owe the health
      // contribution of his business already ("ulga na start"): his entry
      // is settled, and listed only when it owes that.
      if (e.start <= lastDay) {
        const std::uint16_t f = o.Flags();
        e.pension = (f & ownerflag::kPension) != 0;
        e.disability = (f & ownerflag::kDisability) != 0;
        e.sickness = (f & ownerflag::kSickness) != 0;
        e.accident = (f & ownerflag::kAccident) != 0;
      }
      bool ok = true;
      e.healthDue = IsHealthDueInPeriod(firstDay, lastDay, ownerId, 0, ok);
      if (!ok) return false;
      e.preferential = (o.Flags() & ownerflag::kPreferential) != 0;
      e.person = person.get();
      d.persons.push_back(std::move(person));
      entries.push_back(e);

      std::vector<AsoRec> cooperating;
      if (!LoadAsoList(ownerId, cooperating)) return false;
      for (const AsoRec& a : cooperating) {
        if (!InsuredInMonth(a.dataSpol, a.dataKonc, firstDay, lastDay)) continue;
        auto p = std::make_unique<ZusPersonRef>();
        p->id = std::string(1, 'P').append(a.pesel);
        p->surname = a.nazwisko;
        p->firstName = a.imie1;
        p->titleCode = a.tytulUb;
        Entry c;
        c.ownerId = ownerId;
        c.cooperatingId = a.id;
        c.start = a.dataSpol;
        c.end = a.dataKonc;
        c.pension = a.emeryt;
        c.disability = a.rent;
        c.sickness = a.chorob;
        c.accident = a.wypad;
        c.healthDue = IsHealthDueInPeriod(firstDay, lastDay, ownerId, a.id, ok);
        if (!ok) return false;
        // The starters' base is the business owner's alone (art. 18a ust. 1):
        // she is settled on the ordinary least base.
        if (a.pref && FirstToldOfPreference(ownerId, a.id))
          MsgBox(a.imie1 + " " + a.nazwisko +
                     " ma zaznaczone preferencyjne składki dla rozpoczynających działalność, "
                     "które przysługują tylko prowadzącemu działalność (art. 18a ust. 1 ustawy o "
                     "systemie ubezpieczeń społecznych), nie osobie współpracującej. Jej składki "
                     "liczy się od zwykłej najniższej podstawy.",
                 MB_OK | MB_ICONINFORMATION);
        c.person = p.get();
        d.persons.push_back(std::move(p));
        entries.push_back(c);
        anyCooperating = true;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (entries.empty()) return true;
  if (!LoadParms()) return false;

  OwnerSettler settler{*this, d, {}};
  if (d.year >= kHealthByTaxationYear && anyCooperating) {
    bool known = false;
    settler.averageWage = GetAverageWageQ4(d.year - 1, known);
    if (!known) return false;  // told: a cooperating person's basis needs that quarter
  }
  for (const Entry& e : entries)
    if (!settler.Settle(e)) return false;
  return true;
}

bool OwnerSettler::Settle(const Entry& e) {
  PuRec pu;
  if (pu.LoadFor(e.ownerId, e.cooperatingId, CMonth(d.year, d.month)) < 0) return false;
  if (pu.sw == PuRec::kLeftOut) return true;
  std::string code;
  bool noChorob = false;
  bool holiday = false;
  if (e.cooperatingId == 0) {
    const int h = GetContributionHoliday(e.ownerId, d.year, d.month, code, noChorob);
    if (h == 0) return false;
    holiday = h == 1;
  }
  if (holiday) d.hasHoliday = true;
  for (int pass = 0; pass < (holiday ? 2 : 1); ++pass)
    if (!Pass(e, pu, pass, holiday, code, noChorob)) return false;
  return true;
}

bool OwnerSettler::OwnerHealthOf(std::int32_t ownerId, CAmount stepSevenBase, CAmount stepSevenHealth,
                                 OwnerHealth& out) {
  if (d.year == kHealthByTaxationYear && d.month == 1) {
    CIncomeSrcList0 lump, general, rental;
    if (!CollectIncomeSources(ownerId, kHealthByTaxationYear, lump, general, rental, nullptr)) return false;
    bool booksInJanuary = false;
    for (std::size_t i = 0; i < general.size(); ++i)
      if (general[i].shares[0].numerator != 0) booksInJanuary = true;
    if (booksInJanuary) {
      std::uint8_t flatRate = 0, advances = 0;
      bool applied = false;
      if (!GetOwnerPitParams(ownerId, kHealthByTaxationYear, &flatRate, &advances, &applied)) return false;
      if (applied) {
        out.pit = {static_cast<std::uint8_t>(flatRate == 0 ? 1 : 2), CAmount(), stepSevenBase, stepSevenHealth};
      }
    }
  } else if (!ReadHealthPart(GetOwnerPitHealthForSettlement, ownerId, d.year, d.month, out.pit, out.annualPit)) {
    return false;
  }
  if (!ReadHealthPart(GetOwnerLumpHealthForSettlement, ownerId, d.year, d.month, out.lump, out.annualLump))
    return false;
  if (out.annualLump.switched2022) {
    out.annualPit = out.annualLump;
    out.annualLump.Clear();
  }
  return true;
}

bool OwnerSettler::Pass(const Entry& e, const PuRec& pu, int pass, bool holiday, const std::string& holidayCode,
                        bool holidayKeepsSickness) {
  const ParmsRec& p = gt.parms;
  const bool owner = e.cooperatingId == 0;
  bool pension = e.pension, disability = e.disability, sickness = e.sickness, accident = e.accident;
  bool healthDue = e.healthDue;
  if (holiday && pass == 0) {
    pension = disability = accident = false;
    sickness = sickness && holidayKeepsSickness;
  } else if (holiday) {
    sickness = sickness && !holidayKeepsSickness;
    healthDue = false;
  }

  std::vector<ZusFreePeriod> periods;
  if (!LoadZusFreePeriods(e.ownerId, e.cooperatingId, periods)) return false;
  std::uint32_t dayMask = 0;
  // The pass's breaks go with its record (or with none, as the pass ends).
  std::vector<std::unique_ptr<ZusBreakRec>> breaks;
  const auto keepBreaks = [&] {
    for (auto& b : breaks) gt.g.breaks.push_back(std::move(b));
  };
  for (const ZusFreePeriod& f : periods) {
    if (f.from > gt.lastDay) break;
    if (f.thru < gt.firstDay) continue;
    auto b = std::make_unique<ZusBreakRec>();
    b->code = f.typ;
    b->from = std::max(f.from, gt.firstDay);
    b->to = std::min(f.thru, gt.lastDay);
    for (int day = PackedDay(b->from); day <= PackedDay(b->to); ++day) dayMask |= 1u << (day - 1);
    b->person = e.person;
    breaks.push_back(std::move(b));
  }
  if (!pension && !disability && !sickness && !accident && !healthDue) {
    keepBreaks();
    return true;
  }

  const CAmount preferentialBase = ZusBaseFloor(p.placa_min);
  CAmount pb, sb;
  const CMonth settled(d.year, d.month);
  if (pass == 0) {
    if (pu.sw == PuRec::kBasesGiven) {
      pb = pu.emeryt;
      sb = pu.chorob;
    } else if (e.preferential && e.start != 0 &&
               settled.MonthsSince(CMonth(PackedYear(e.start), PackedMonth(e.start))) < kPreferentialMonths) {
      pb = sb = preferentialBase;
    } else {
      pb = sb = p.min_podst;
    }
  } else if (holidayCode == "0514") {
    pb = sb = p.min_podst;
  } else if (holidayCode == "0594" && pu.sw == PuRec::kBasesGiven) {
    pb = pu.emeryt;
    sb = pu.chorob;
  } else {
    pb = sb = preferentialBase;
  }
  // Typed bases are refused below the least base the law has for the
  // person (an owner's the preferential one, a cooperating person's 60 % of
  // the forecast average wage), rather than settled as typed.
  if (pu.sw == PuRec::kBasesGiven && (pass == 0 || holidayCode == "0594")) {
    ZusLeastBase least = OwnerLeastBase(p.placa_min, settled);
    if (!owner && (pension || disability || sickness || accident) &&
        !CooperatingLeastBaseOfMonth(settled, least))
      return false;
    const auto below = [&](bool insured, CAmount base, const char* insurances) {
      if (!insured || !(base < least.amount)) return false;
      MsgBox(e.person->firstName + " " + e.person->surname + ": " +
                 ZusBaseBelowLeastText(insurances, base, least),
             MB_OK | MB_ICONEXCLAMATION);
      return true;
    };
    if (below(pension || disability, pb, "emerytalne i rentowe") ||
        below(sickness || accident, sb, "chorobowe i wypadkowe"))
      return false;
  }

  CAmount hb, h;
  OwnerHealth oh;
  if (healthDue) {
    if (pu.sw == PuRec::kBasesGiven) {
      hb = pu.zdrow;
    } else {
      hb = p.min_podst_zdrow;
      hb.MultiplyAmountInPlace(pu.krotnosc);
    }
    h = BillTimes(hb, p.rt_zdrow);
    if (d.year >= kHealthByTaxationYear) {
      if (!owner) {
        hb = averageWage;
        if (gt.monthIndex >= kCooperatingReducedFrom) hb = BillTimes(hb, CRatio(7500));
        h = BillTimes(hb, p.rt_zdrow);
      } else {
        if (!OwnerHealthOf(e.ownerId, hb, h, oh)) return false;
        hb = oh.pit.base + oh.lump.base;
        h = oh.pit.contrib + oh.lump.contrib;
      }
    }
  }
  // An owner before his social insurance starts who owes no health
  // contribution either has nothing to settle: he is not listed.
  if (owner && e.start > gt.lastDay && h.IsZero() && AnnualUnderpayment(oh).IsZero()) return true;
  d.healthTotal += h;
  keepBreaks();

  if (d.year < kHealthByTaxationYear && !pension && !disability && !sickness && !accident) {
    auto r = std::make_unique<ZusHealthOnlyRec>();
    r->titleCode = e.person->titleCode;
    r->healthBase = hb;
    r->health = h;
    r->person = e.person;
    gt.g.healthOnly.push_back(std::move(r));
    if (!owner) gt.g.payerAlone = false;
    return true;
  }

  // A month the insurance starts or the cooperation ends in: its other days
  // reduce the bases (art. 18 ust. 10); the health contribution is whole.
  if (e.start > gt.lastDay)
    dayMask = 0xFFFFFFFFu;
  else if (e.start > gt.firstDay)
    for (int day = 1; day < PackedDay(e.start); ++day) dayMask |= 1u << (day - 1);
  if (e.end != 0 && e.end < gt.lastDay)
    for (int day = PackedDay(e.end) + 1; day <= PackedDay(gt.lastDay); ++day)
      dayMask |= 1u << (day - 1);
  const CAmount unproratedPb = pb;
  if (pass == 0) {
    const int days = PackedDay(gt.lastDay);
    int free = 0;
    for (int day = 1; day <= days; ++day)
      if (dayMask & (1u << (day - 1))) ++free;
    const auto scale = [&](CAmount a) {
      return CAmount::FromRaw(a.GetRaw() * (days - free) / days).Round(2);
    };
    pb = scale(pb);
    sb = scale(sb);
  }
  // The Labour Fund of a person compulsorily insured for pension and
  // disability, on the month's own base (a part month's prorated one), when
  // the base of a whole month reaches the minimum wage (art. 104 ust. 1 pkt 2
  // of the employment promotion act).
  if (!holiday && !pu.noFp && pension && disability && !(unproratedPb < p.placa_min))
    d.fpTotal += BillTimes(pb, p.rt_fp);

  auto r = std::make_unique<ZusInsuredRec>();
  r->kind = owner ? ZusInsuredRec::kOwner : ZusInsuredRec::kCooperating;
  r->id = e.person->id;
  r->surname = e.person->surname;
  r->firstName = e.person->firstName;
  r->titleCode = e.person->titleCode;
  if (pass == 1) {
    r->titleCode = holidayCode;
    if (holidayCode.size() == 4 && e.person->titleCode.size() > 4) r->titleCode += e.person->titleCode.substr(4);
  }
  r->pensionBase = pb;
  r->sicknessBase = sb;
  if (healthDue) {
    r->healthBase = hb;
    r->health = h;
    if (owner) {
      r->pitHealthKind = oh.pit.kind;
      r->lumpHealthKind = oh.lump.kind;
      r->pitIncome = oh.pit.income;
      r->lumpRevenue = oh.lump.income.IsNegative() ? CAmount() : oh.lump.income;
      r->pitHealthBase = oh.pit.base;
      r->pitHealth = oh.pit.contrib;
    }
    if (r->health.IsZero()) r->healthBase = CAmount();
    if (r->pitHealth.IsZero()) r->pitHealthBase = CAmount();
    if (!oh.annualPit.due.IsZero()) r->annualPit = std::make_unique<ZusAnnualHealth>(oh.annualPit);
    if (!oh.annualLump.due.IsZero())
      r->annualLump = std::make_unique<ZusAnnualHealth>(oh.annualLump);
    const CAmount difference = AnnualUnderpayment(oh);
    r->health += difference;
    d.healthTotal += difference;
  }
  const bool budget = pass == 1;
  const CAmount pensionC = BillTimes(pb, CRatio::Add(p.rt_ee_emeryt, p.rt_er_emeryt));
  const CAmount disabilityC = BillTimes(pb, CRatio::Add(p.rt_ee_rent, p.rt_er_rent));
  const CAmount sicknessC = BillTimes(sb, p.rt_chorob);
  const CAmount accidentC = BillTimes(sb, d.accidentRate);
  if (pension) (owner ? (budget ? r->pensionBudget : r->pensionInsured) : r->pensionPayer) = pensionC;
  if (disability)
    (owner ? (budget ? r->disabilityBudget : r->disabilityInsured) : r->disabilityPayer) = disabilityC;
  if (sickness) (budget ? r->sicknessBudget : r->sicknessInsured) = sicknessC;
  if (accident) (owner ? (budget ? r->accidentBudget : r->accidentInsured) : r->accidentPayer) = accidentC;
  if (!owner) gt.g.payerAlone = false;
  gt.g.social.push_back(std::move(r));
  return true;
}
