#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"

class EdekGatewaySession;

// A declaration written without the namespace of its form's schema (an
// edition whose published namespace is not known) would only be refused by
// the gateway, so it is not sent. The form and edition of such a document
// (its kodSystemowy and " v" wersjaSchemy), empty for one that may be sent.
std::string UnsendableFormName(const XmlElemRef& root, std::string_view nameSpace);
// The refusal shown for it, empty when it may be sent; an IFT-1/IFT-1R says
// it must still be filed electronically by other means.
std::string UnsendableDeclarationText(const XmlElemRef& root, std::string_view nameSpace);
// UnsendableFormName of a stored document's text (empty for a text that is
// no declaration).
std::string UnsendableStoredDeclaration(std::string_view document);

// What went out: an e-declaration, or a JPK document (named so).
enum class SentKind { Declaration, JpkDocument };

// What a sending that went out means when its register row could not be
// written (one line): with the gateway's reference, that it was filed
// (refused: only given the number) and the number must be kept; without one
// (its answer lost), that it may have been filed and must not go again
// before its receipt or the tax office tells; with one and its answer lost
// (answerLost: a JPK upload's finishing unanswered), that it may have been
// filed and the number, which tells, must be kept.
std::string UnregisteredSendingText(std::string_view reference, bool refused,
                                    SentKind kind = SentKind::Declaration,
                                    bool answerLost = false);

// Sends a signed document (or one with authorisation data), sending it again
// while the gateway answers "resend" (101) without a reference number, at most
// four sends in all, pauseMs apart. False when a call failed; the session's
// AnswerLost then tells whether the gateway may have filed it.
bool SendWithResends(EdekGatewaySession& session, std::string_view text, bool unsignedDocument,
                     std::string& ref, int& status, std::string& description, bool quiet,
                     int pauseMs);

// Signs the declaration (or attaches authorisation data, kind 1), sends it to
// the gateway when ref is given (else only registers it as signed), fetches
// the receipt when the gateway allows, and writes the register row; a sending
// whose answer was lost is registered as kEdekAnswerLost with its time of
// sending, and told. True only when a row was written; the form clears its
// modified flag only then.
bool SendEdekDeclaration(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                         std::string_view sub, const XmlElemRef& document,
                         const EdekFillerData& filler, const PackedDate* birthHint,
                         std::string_view symbol, std::string_view name, PackedDate firstDay,
                         PackedDate lastDay, std::uint8_t korekta, std::uint8_t authKind,
                         std::string* ref, const void* sideDocument = nullptr,
                         std::size_t sideLength = 0);
