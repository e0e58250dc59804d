#include "vatdeclarations/info/infoxml.h"

#include "base/msgbox/msgbox.h"
#include "vatdeclarations/info/inforows.h"

XmlElemRef NewInfoDocument(const InfoDocumentHead& head, bool taxAttributes) {
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (*head.nsPath) root.SetAttribute("xmlns", SchemaNamespace(head.nsPath));
  if (*head.etdPath) root.SetAttribute("xmlns:etd", SchemaNamespace(head.etdPath));
  XmlElemRef naglowek = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", head.symbol);
  if (taxAttributes) code.SetAttribute("kodPodatku", "VAT");
  code.SetAttribute("kodSystemowy", head.systemCode);
  if (taxAttributes) code.SetAttribute("rodzajZobowiazania", "Z");
  if (*head.schemaVersion) code.SetAttribute("wersjaSchemy", head.schemaVersion);
  naglowek.AppendChild(code);
  naglowek.AddChildText("WariantFormularza", head.variant);
  root.AppendChild(naglowek);
  return root;
}

void AppendInfoPeriod(XmlElemRef& naglowek, const InfoHeader& h) {
  naglowek.AddChildText("Rok", std::to_string(h.year));
  if (h.Monthly())
    naglowek.AddChildText("Miesiac", std::to_string(h.lastMonth));
  else
    naglowek.AddChildText("Kwartal", std::to_string(h.Quarter()));
}

void ReadInfoPeriod(const XmlElemRef& naglowek, InfoHeader& h, StoredValues& values) {
  for (XmlElemRef c = naglowek.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = LocalNameOf(c);
    if (name == "Rok") {
      h.year = values.Integer(name, c.GetText(), 1, 9999);
    } else if (name == "Miesiac") {
      h.firstMonth = h.lastMonth = values.Integer(name, c.GetText(), 1, 12);
    } else if (name == "Kwartal") {
      const int q = values.Integer(name, c.GetText(), 1, 4);
      h.lastMonth = 3 * q;
      h.firstMonth = q ? h.lastMonth - 2 : 0;
    }
  }
}

bool AppendInfoSubject(XmlElemRef& root, InfoIdBlock block, const InfoHeader& h) {
  std::string error;
  switch (block) {
    case InfoIdBlock::kAddress:
      error = AppendSubjectWithAddressXml(root, "Podmiot1", "Podatnik", h.taxpayer, h.address, 0);
      break;
    case InfoIdBlock::kAddressEtd:
      error = AppendSubjectWithAddressXml(root, "Podmiot1", "Podatnik", h.taxpayer, h.address, 1);
      break;
    case InfoIdBlock::kCompany:
      error = AppendCompanyIdXml(root, "Podmiot1", "Podatnik", h.taxpayer, false, false);
      break;
    case InfoIdBlock::kCompanyEtd:
      error = AppendCompanyIdXml(root, "Podmiot1", "Podatnik", h.taxpayer, true, true);
      break;
    case InfoIdBlock::kEtd:
      error = AppendCompanyIdXmlEtd(root, "Podmiot1", "Podatnik", h.taxpayer);
      break;
  }
  if (error.empty()) return true;
  if (error.size() > 1) MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void ReadInfoSubject(const XmlElemRef& podmiot, bool withAddress, InfoHeader& h,
                     StoredValues& values) {
  XmlSubject s;
  if (withAddress) {
    XmlAddress a;
    ReadSubjectWithAddressXml(podmiot, s, a, 0);
    h.address = a;
  } else {
    ReadSubjectIdXml(podmiot, s, false, false);
  }
  NoteUnreadSubject(s, values);
  h.taxpayer = s;
}

bool StoredKey(const std::string& text, std::string& key) {
  key.clear();
  for (char c : text)
    if (c != ' ') key += c;
  return key.size() <= kVatUeKeyLength || TellIncompleteStored();
}

XmlElemRef BeginEuInfoDocument(const InfoDocumentHead& head, int edition, const InfoHeader& h) {
  XmlElemRef root = NewInfoDocument(head, false);
  XmlElemRef naglowek = root.GetChild("Naglowek");
  AppendInfoPeriod(naglowek, h);
  naglowek.AddChildText("CelZlozenia", "1");
  naglowek.AddChildText("KodUrzedu", h.officeCode);
  const InfoIdBlock block = edition == 0   ? InfoIdBlock::kAddress
                            : edition == 1 ? InfoIdBlock::kAddressEtd
                            : edition <= 3 ? InfoIdBlock::kCompanyEtd
                                           : InfoIdBlock::kEtd;
  if (!AppendInfoSubject(root, block, h)) return {};
  return root;
}

void EndEuInfoDocument(XmlElemRef& root, int edition) {
  if (edition <= 1)
    root.AddChildText("Oswiadczenie", kOldDeclarationText);
  else
    root.AddChildText("Pouczenie", edition == 2 ? kStatementText : "1");
}

void ReadInfoFormCode(const XmlElemRef& naglowek, std::string& variant, std::string& schema) {
  schema.clear();
  for (XmlElemRef n = naglowek.FirstChild(); n; n = n.NextSibling())
    if (LocalNameOf(n) == "KodFormularza") schema = n.GetAttribute("wersjaSchemy");
  variant = ChildText(naglowek, "WariantFormularza");
}

bool ReadEuInfoHead(const XmlElemRef& naglowek, const char* symbol,
                    const std::function<int(const std::string&, const std::string&)>& editionOf,
                    InfoHeader& h, int& edition, StoredValues& values) {
  std::string variant, schema;
  ReadInfoFormCode(naglowek, variant, schema);
  const int e = editionOf(variant, schema);
  if (e < 0) {
    MsgBox(UnsupportedEditionText(symbol, variant, schema), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  edition = e;
  ReadInfoPeriod(naglowek, h, values);
  h.officeCode = ChildText(naglowek, "KodUrzedu");
  return true;
}

bool AcceptOlderEdition(bool newerRequired, const char* what, const std::string& periodEdition,
                        const std::string& shownEdition, bool sending) {
  if (newerRequired) return TellNewerFormRequired(what);
  return periodEdition == shownEdition || ConfirmOtherEdition(sending, periodEdition);
}

bool TellNewerFormRequired(const char* what) {
  MsgBox(std::string("Za dany okres wymagana jest nowsza wersja formularza.\nAutomatyczne "
                     "przekształcenie do tej nowej wersji nie jest możliwe.\nProszę utworzyć ") +
             what + " od nowa.",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}
