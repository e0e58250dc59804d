#include <gtest/gtest.h>

#include <string>

#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "platform/testing/tempdir.h"

namespace {

// Structural equality of two trees: names, texts, attributes in order, children.
void ExpectSameTree(const XmlElemRef& a, const XmlElemRef& b, const std::string& path = "") {
  ASSERT_EQ(a.IsNull(), b.IsNull()) << path;
  if (a.IsNull()) return;
  const std::string here = path + "/" + a.GetName();
  EXPECT_EQ(a.GetName(), b.GetName()) << here;
  EXPECT_EQ(a.GetText(), b.GetText()) << here;
  ASSERT_EQ(a.Get()->attrs.size(), b.Get()->attrs.size()) << here;
  for (std::size_t i = 0; i < a.Get()->attrs.size(); ++i) {
    EXPECT_EQ(a.Get()->attrs[i].name, b.Get()->attrs[i].name) << here;
    EXPECT_EQ(a.Get()->attrs[i].value, b.Get()->attrs[i].value) << here;
  }
  XmlElemRef ca = a.FirstChild(), cb = b.FirstChild();
  while (ca || cb) {
    ExpectSameTree(ca, cb, here);
    if (ca.IsNull() || cb.IsNull()) return;
    ca = ca.NextSibling();
    cb = cb.NextSibling();
  }
}

}  // namespace

TEST(XmlTree, CreateAndSetTextLeaveOutWhatXmlCannotHold) {
  XmlElemRef e = XmlElemRef::New("a", std::string("x\x01y\tz"));
  EXPECT_EQ(e.GetText(), "xy\tz");
  XmlElemRef only = XmlElemRef::New("b", "\x02");
  EXPECT_EQ(only.GetText(), "");
  EXPECT_EQ(only.ToXmlText(false), "<b></b>");
  only.SetText("\x7F\xC4\x85");
  EXPECT_EQ(only.GetText(), "\x7F\xC4\x85");
  // A soft line break pasted into a text, and every other control byte XML
  // 1.0 has no room for, never breaks the document.
  XmlElemRef root = XmlElemRef::New("r");
  XmlElemRef line = XmlElemRef::New("P_7");
  line.SetText(std::string("Usługa\x0B") + "druga linia" + std::string(1, '\0') +
               "\x08\x0C\x0E\x1F\r\nkoniec");
  EXPECT_EQ(line.GetText(), "Usługadruga linia\r\nkoniec");
  root.AppendChild(line);
  XmlElemRef direct = XmlElemRef::New("x");
  direct.Get()->text =
      "a\x0B\x1F"
      "b";  // text put in without the handle
  root.AppendChild(direct);
  XmlElemRef parsed = ParseXml(root.ToXmlText(true), "r", false);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed.GetChild("P_7").GetText(), "Usługadruga linia\r\nkoniec");
  EXPECT_EQ(parsed.GetChild("x").GetText(), "ab");
}

TEST(XmlTree, ChildHelpersWriteOnlyWhatIsAsked) {
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.AddChildText("Puste", "");
  root.AddChildText("NIP", "1234563218", true);
  root.AddChildChoice("P_60", false, false);
  root.AddChildChoice("P_61", false, true);
  root.AddChildChoice("P_62", true, false);
  EXPECT_EQ(root.ToXmlText(false),
            "<Deklaracja><etd:NIP>1234563218</etd:NIP><P_61>2</P_61><P_62>1</P_62></Deklaracja>");
}

TEST(XmlTree, AttributeOrderNamespacesFirstThenByName) {
  XmlElemRef e = XmlElemRef::New("r");
  e.SetAttribute("b", "2");
  e.SetAttribute("xmlns:etd",
                 "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/");
  e.SetAttribute("a", "first");
  e.SetAttribute("xmlns", "http://crd.gov.pl/wzor/2023/06/29/12648/");
  e.SetAttribute("a", "second");
  EXPECT_EQ(
      e.ToXmlText(false),
      "<r xmlns=\"http://crd.gov.pl/wzor/2023/06/29/12648/\" "
      "xmlns:etd=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/\" "
      "a=\"second\" a=\"first\" b=\"2\"></r>");
  EXPECT_EQ(e.GetAttribute("a"), "second");
  EXPECT_EQ(e.GetAttribute("c"), "");
}

TEST(XmlTree, ExactBytesOfASmallDocument) {
  XmlElemRef root = XmlElemRef::New("JPK");
  root.SetAttribute("xmlns", "http://jpk.mf.gov.pl/wzor/2022/02/17/02171/");
  root.SetAttribute("kod", "a\"b&c<d>\te");
  XmlElemRef head = XmlElemRef::New("Naglowek");
  head.AddChildText("Opis", "Łódź & <Zakład>\r\nżółć €„”");
  head.AppendChild(XmlElemRef::New("Pusty"));
  root.AppendChild(head);
  head.Release();
  EXPECT_EQ(root.ToXmlText(true),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/17/02171/\" "
            "kod=\"a&quot;b&amp;c&lt;d&gt;&#x9;e\">"
            "<Naglowek><Opis>Łódź &amp; &lt;Zakład&gt;&#xD;\nżółć €„”</Opis><Pusty></Pusty>"
            "</Naglowek></JPK>");
}

TEST(XmlTree, TextThatIsNotUtf8IsWrittenAsWindows1250) {
  XmlElemRef e = XmlElemRef::New("a");
  e.SetText("\xA3\xF3\x64\x9F");  // "Łódź" in Windows-1250
  EXPECT_EQ(e.ToXmlText(false), "<a>Łódź</a>");
}

TEST(XmlTree, SerialisedTreeParsesBackToTheSameTree) {
  XmlElemRef root = XmlElemRef::New("tns:Faktura");
  root.SetAttribute("xmlns:tns", "http://crd.gov.pl/wzor/2023/06/29/12648/");
  root.SetAttribute("xmlns:etd",
                    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/");
  root.SetAttribute("xmlns:q", "urn:a&b?x=1&amp;y=&#38;");
  root.SetAttribute("wersja", "1-0E");
  root.SetAttribute("uwagi", "\"cytat\" & 'apostrof' <x>\ttab\nlf");
  XmlElemRef p = XmlElemRef::New("tns:Podmiot1");
  p.AddChildText("NIP", "5261040828", true);
  p.AddChildText("Nazwa", "Spółka \"Ąę\" & Syn <s.c.>\r\nul. Długa 1");
  p.AddChildText("Znaki", "€ „cudzysłów” — \t koniec");
  root.AppendChild(p);
  root.AddChildText("P_1", "2024-02-29");

  XmlElemRef parsed = ParseXml(root.ToXmlText(true), "tns:Faktura", false);
  ASSERT_TRUE(parsed);
  ExpectSameTree(root, parsed);
  EXPECT_EQ(parsed.ToXmlText(true), root.ToXmlText(true));
}

TEST(XmlTree, ParsedLeafTextGetsCrLfAndElementsWithChildrenKeepNoText) {
  XmlElemRef r =
      ParseXml("<r><a>a\nb</a><m>x<c>1</c>y</m><e/><cd><![CDATA[<&>]]></cd></r>", "r", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.GetChild("a").GetText(), "a\r\nb");
  EXPECT_EQ(r.GetChild("m").GetText(), "");
  EXPECT_EQ(r.GetChild("m").GetChild("c").GetText(), "1");
  EXPECT_EQ(r.GetChild("e").GetText(), "");
  EXPECT_EQ(r.GetChild("cd").GetText(), "<&>");
}

TEST(XmlTree, ParseAcceptsTheUtf8DeclarationInAnyCase) {
  const char* texts[] = {
      "<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?><a>ż</a>",
      "<?xml version='1.0' encoding='utf-8'?><a>ż</a>",
      "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?><a>ż</a>",
      "<a>ż</a>",
  };
  for (const char* t : texts) EXPECT_EQ(ParseXml(t, "a", false).GetText(), "ż") << t;
}

TEST(XmlTree, ParseWithStrippedPrefixesFindsTheSoapAnswer) {
  const char* soap =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<soap:Body><ns2:checkVatResponse "
      "xmlns:ns2=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
      "<ns2:countryCode>PL</ns2:countryCode><ns2:valid>true</ns2:valid>"
      "</ns2:checkVatResponse></soap:Body></soap:Envelope>";
  XmlElemRef r = ParseXml(soap, "checkVatResponse", true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.GetName(), "checkVatResponse");
  EXPECT_EQ(r.GetAttribute("xmlns:ns2"), "urn:ec.europa.eu:taxud:vies:services:checkVat:types");
  EXPECT_EQ(r.GetChild("valid").GetText(), "true");
  EXPECT_TRUE(ParseXml(soap, "Fault", true).IsNull());

  // Without stripping, names are qualified and the search covers the document.
  XmlElemRef body = ParseXml(soap, "soap:Body", false);
  EXPECT_EQ(body.FirstChild().GetName(), "ns2:checkVatResponse");
  EXPECT_EQ(ParseXml(soap, "soap:Envelope", true).IsNull(), true);
  EXPECT_EQ(ParseXml(soap, "Envelope", true).GetName(), "Envelope");
}

TEST(XmlTree, HostileOrBrokenInputFailsCleanly) {
  const char* texts[] = {
      // Entity expansion bomb.
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
      "<lolz>&lol3;</lolz>",
      // External entity.
      "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><r>&xxe;</r>",
      // Parameter entity from the network.
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/x.dtd\"> %p;]><r/>",
      // Truncated, unbalanced, empty, not XML, undeclared entity.
      "<r><a>1</a><b>",
      "<r><a></b></r>",
      "",
      "to nie jest XML",
      "<r>&nbsp;</r>",
  };
  for (const char* t : texts) {
    EXPECT_TRUE(ParseXml(t, "r", false).IsNull()) << t;
    EXPECT_TRUE(ParseXml(t, "lolz", true).IsNull()) << t;
  }
}

TEST(XmlTree, ExternalDtdIsNotLoaded) {
  kalder::testing::TempDir dir;
  kalder::testing::WriteFile(dir.file("x.dtd"), "<!ENTITY e \"tajne\">");
  const std::string text =
      "<!DOCTYPE r SYSTEM \"" + dir.file("x.dtd") + "\"><r><a>&e;</a><b>1</b></r>";
  XmlElemRef r = ParseXml(text, "r", false);
  // Either refused or read without the entity's content: never "tajne".
  EXPECT_EQ(r.GetChild("a").GetText(), "");
}

TEST(XmlTree, InvalidUtf8ReadsAsReplacementCharacter) {
  XmlElemRef r = ParseXml(
      "<r>a\xFF"
      "b</r>",
      "r", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.GetText(),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(XmlTree, StrictParsingRefusesInvalidUtf8AndGivesTheElementsNamespace) {
  std::string ns = "stale";
  EXPECT_FALSE(
      ParseXmlStrict("<r>a\xFF"
                     "b</r>",
                     "r", ns));
  EXPECT_EQ(ns, "");
  // The element under any prefix, as root or below it.
  XmlElemRef f = ParseXmlStrict(
      "<w xmlns:f=\"urn:f\"><x/><f:Faktura><f:P_1>2024-03-05</f:P_1></f:Faktura></w>", "Faktura",
      ns);
  ASSERT_TRUE(f);
  EXPECT_EQ(ns, "urn:f");
  EXPECT_EQ(f.GetChild("P_1").GetText(), "2024-03-05");
  ASSERT_TRUE(ParseXmlStrict("<Faktura/>", "Faktura", ns));
  EXPECT_EQ(ns, "");
  EXPECT_FALSE(ParseXmlStrict("<Inna/>", "Faktura", ns));
}

TEST(XmlTree, FileInItsDeclaredEncodingLoads) {
  kalder::testing::TempDir dir;
  kalder::testing::WriteFile(dir.file("pakiet.xml"),
                             "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                             "<Dokumenty><Nazwa>\xA3\xF3\x64\x9F</Nazwa></Dokumenty>");
  XmlDomDocument dom;
  ASSERT_TRUE(dom.Load(dir.file("pakiet.xml")));
  EXPECT_EQ(XmlFromDomNode(dom.DocumentElement(), false).GetChild("Nazwa").GetText(), "Łódź");
  EXPECT_FALSE(dom.Load(dir.file("brak.xml")));
  EXPECT_EQ(dom.DocumentElement(), nullptr);

  // Bytes from a peer likewise; an entity declaration is refused there too.
  ASSERT_TRUE(dom.LoadBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>"
                            "<t><n>forint (W\xEAgry)</n></t>"));
  EXPECT_EQ(XmlFromDomNode(dom.DocumentElement(), false).GetChild("n").GetText(),
            "forint (Węgry)");
  EXPECT_FALSE(dom.LoadBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>"
                             "<!DOCTYPE t [<!ENTITY e \"x\">]><t>&e;</t>"));
}

TEST(XmlTree, HandlesKeepCutOffPartsAlive) {
  XmlElemRef grandchild;
  {
    XmlElemRef root = ParseXml("<r><a><b><c>1</c></b></a><d/></r>", "r", false);
    grandchild = root.FindDescendant("b");
    EXPECT_EQ(root.FindDescendant("r").IsNull(), true);
  }
  // The rest was freed; the grandchild lives on with its subtree, detached.
  ASSERT_TRUE(grandchild);
  EXPECT_TRUE(grandchild.Get()->detached);
  EXPECT_EQ(grandchild.NextSibling().IsNull(), true);
  EXPECT_EQ(grandchild.GetDescendantText("c"), "1");

  XmlElemRef root = XmlElemRef::New("r");
  XmlElemRef kept = XmlElemRef::New("x", "1");
  root.AppendChild(kept);
  root.AppendChild(XmlElemRef::New("y"));
  root.AppendChild(XmlElemRef::New("x", "2"));
  root.RemoveChild("nic");
  EXPECT_EQ(root.ToXmlText(false), "<r><x>1</x><y></y><x>2</x></r>");
  root.RemoveChild("x");
  EXPECT_EQ(root.ToXmlText(false), "<r><y></y><x>2</x></r>");
  EXPECT_TRUE(kept.Get()->detached);
  EXPECT_EQ(kept.GetText(), "1");
  // A removed element can join a tree again; appending after a removal of the
  // last child still keeps the order.
  root.RemoveChild("x");
  root.AppendChild(kept);
  EXPECT_EQ(root.ToXmlText(false), "<r><y></y><x>1</x></r>");
  // An element of a tree, or the parent itself, cannot be appended twice.
  EXPECT_EQ(root.AppendChild(kept), nullptr);
  EXPECT_EQ(kept.AppendChild(root), nullptr);
}

TEST(XmlTree, RenameAndStripWalkInPreOrder) {
  XmlElemRef r = ParseXml("<T><T><T/></T><a><T/></a></T>", "T", false);
  XmlElemRef first = r;
  EXPECT_EQ(first.RenameElements("T", "U", false), 1);
  EXPECT_EQ(r.ToXmlText(false), "<U><T><T></T></T><a><T></T></a></U>");
  EXPECT_EQ(r.RenameElements("T", "VeryLongName", true), 3);
  EXPECT_EQ(r.RenameElements("nic", "x", true), 0);

  XmlElemRef j = ParseXml(
      "<tns:JPK xmlns:tns=\"u\"><tns:Naglowek><etd:NIP xmlns:etd=\"e\">1</etd:NIP>"
      "</tns:Naglowek></tns:JPK>",
      "tns:JPK", false);
  j.StripNamePrefix("tns:");
  EXPECT_EQ(j.GetName(), "JPK");
  EXPECT_EQ(j.FirstChild().GetName(), "Naglowek");
  EXPECT_EQ(j.GetDescendantText("etd:NIP"), "1");
}

TEST(XmlTree, NullHandlesReadAsEmpty) {
  XmlElemRef none;
  EXPECT_EQ(none.GetName(), "");
  EXPECT_EQ(none.GetText(), "");
  EXPECT_EQ(none.GetAttribute("a"), "");
  EXPECT_TRUE(none.FirstChild().IsNull());
  EXPECT_TRUE(none.GetChild("a").IsNull());
  EXPECT_EQ(none.GetDescendantText("a"), "");
  none.SetText("x");
  none.AddChildText("a", "b");
  EXPECT_EQ(none.RenameElements("a", "b", true), 0);
  EXPECT_TRUE(XmlFromDomNode(nullptr, true).IsNull());
}

TEST(XmlTree, AmountsAreWrittenWithAPointAndNoGrouping) {
  XmlElemRef r = XmlElemRef::New("P");
  r.AddChildAmount("Zero", CAmount(), 2, false);
  r.AddChildAmount("ZeroForced", CAmount(), 2, true);
  r.AddChildAmount("Minus", CAmount::FromParts(-7, 0), 2, false);
  r.AddChildAmount("Big", CAmount::FromParts(1234567, 5000), 0, false);
  r.AddChildAmount("Four", CAmount::FromRaw(12345), 4, false);
  EXPECT_EQ(r.ToXmlText(false),
            "<P><ZeroForced>0.00</ZeroForced><Minus>-7.00</Minus><Big>1234568</Big>"
            "<Four>1.2345</Four></P>");
}

TEST(XmlDate, FormatAndParse) {
  struct Case {
    const char* text;
    PackedDate date;
  } cases[] = {
      {"2024-02-29", MakePackedDate(2024, 2, 29)},
      {"2023-02-29", 0},
      {"1000-01-01", 0},
      {"2201-01-01", 0},
      {"1001-1-1", MakePackedDate(1001, 1, 1)},
      {" 2024- 3- 7T10:15:00Z", MakePackedDate(2024, 3, 7)},
      {"2024-03", 0},
      {"2024/03/07", 0},
      {"99999999999999-01-01", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseXmlDate(c.text), c.date) << c.text;
  EXPECT_EQ(FormatXmlDate(MakePackedDate(2024, 3, 7)), "2024-03-07");
  EXPECT_EQ(FormatXmlDate(0), "");
  EXPECT_EQ(FormatXmlDate(MakePackedDate(2024, 4, 31)), "");
}

TEST(XmlDate, StrictReadingRefusesWhatIsNoDate) {
  struct Case {
    const char* text;
    PackedDate date;  // 0: refused
  } cases[] = {
      {"2024-02-29", MakePackedDate(2024, 2, 29)},
      {" 2024-03-07\n", MakePackedDate(2024, 3, 7)},
      {"2024-03-07Z", MakePackedDate(2024, 3, 7)},
      {"2024-03-07+01:00", MakePackedDate(2024, 3, 7)},
      {"2024-02-30", 0},
      {"0000-00-00", 0},
      {"2024-3-7", 0},
      {"2024-03-07T10:15:00", 0},
      {"2024-03-07+1", 0},
      {"20240307", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    PackedDate out = 1;
    EXPECT_EQ(ParseXmlDateStrict(c.text, out), c.date != 0) << c.text;
    EXPECT_EQ(out, c.date != 0 ? c.date : PackedDate{1}) << c.text;
  }
}
