#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The intra-Community transactions of a firm in a period, read from its
// documents as the EU information returns count them: acquisitions of goods
// from Ledger by event date, supplies of goods and services from the sales
// register's lines (a document's lines of one day summed, its amounts scaled
// to that sum), all in PLN.

enum VatUePart { kPartSupplies = 0, kPartAcquisitions = 1, kPartServices = 2 };

// (part, the contractor's VAT number, amount, triangular mark, the document
// as a refusal names it: "dokument FV 1/2025 z 10.01.2025, kontrahent ...")
using IntraCommunitySink = std::function<void(int part, std::string_view key, CAmount amount,
                                              std::uint8_t triangular, std::string_view source)>;

// With secondTaxpayerSupplies an outside-scope supply marked as the second
// taxpayer's supply in a triangular transaction (TT_D) counts as a
// triangular supply of goods (the editions from June 2020 and the
// corrections). False after a shown database failure; a full list's
// COverflowException passes to the caller.
bool ReadIntraCommunity(std::int32_t firmId, PackedDate first, PackedDate last,
                        bool secondTaxpayerSupplies, const IntraCommunitySink& add);
