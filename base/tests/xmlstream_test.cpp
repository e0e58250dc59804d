#include <gtest/gtest.h>

#include <string>

#include "base/xml/xmlelemref.h"
#include "base/xml/xmlstream.h"

namespace {

// The same document built as a tree and streamed: every escape of texts and
// attribute values, control bytes, a Windows-1250 text, namespace
// declarations among other attributes, empty and prefixed elements, amounts
// and a built subtree.
TEST(XmlStreamWriter, WritesWhatTheTreeSerialiserWrites) {
  const std::string tricky = "a&b<c>d\"e'f\tg\nh\ri\x01j\x1fk";
  const std::string cp1250 = "\xb9\xe6\xea";  // "ąćę" never converted
  XmlElemRef root = XmlElemRef::New("JPK");
  root.SetAttribute("zeta", tricky);
  root.SetAttribute("xmlns", "http://example/ns/&x");
  root.SetAttribute("alpha", cp1250);
  root.SetAttribute("xmlns:etd", "http://example/etd/");
  XmlElemRef head = XmlElemRef::New("Naglowek", "tekst " + tricky);
  root.AppendChild(head);
  head.AddChildText("Empty", "");
  head.AddChildText("Ctrl", "\x02");
  head.AddChildText("NIP", "5260250274", true);
  head.AddChildAmount("Zero", CAmount(), 2, false);
  head.AddChildAmount("ZeroForced", CAmount(), 2, true);
  head.AddChildAmount("Neg", CAmount::FromParts(-12, -3456), 2, true);
  head.AddChildText("Polish", "zażółć gęślą jaźń");
  head.AddChildText("Old", cp1250);
  XmlElemRef sub = XmlElemRef::New("Sub");
  sub.SetAttribute("typ", "G");
  sub.AddChildText("K_1", "1");
  XmlElemRef subCopy = XmlElemRef::New("Sub");
  subCopy.SetAttribute("typ", "G");
  subCopy.AddChildText("K_1", "1");
  root.AppendChild(sub);
  root.AppendChild(XmlElemRef::New("Bare"));
  const std::string expected = root.ToXmlText(true);

  // Sinks behind buffers of every size, and the document kept in memory
  // (grown from one byte); 0 stands for that.
  for (std::size_t buffer : {std::size_t{1}, std::size_t{7}, std::size_t{65536}, std::size_t{0}}) {
    std::string out;
    XmlStreamWriter sunk(
        [&out](std::string_view b) {
          out += b;
          return true;
        },
        buffer);
    XmlStreamWriter kept(XmlStreamWriter::InMemory{}, 1);
    XmlStreamWriter& w = buffer ? sunk : kept;
    w.Declaration();
    w.Start("JPK");
    w.Attribute("zeta", tricky);
    w.Attribute("xmlns", "http://example/ns/&x");
    w.Attribute("alpha", cp1250);
    w.Attribute("xmlns:etd", "http://example/etd/");
    w.Start("Naglowek");
    w.Text("tekst " + tricky);
    w.Leaf("Empty", "");
    w.Leaf("Ctrl", "\x02");
    w.Leaf("NIP", "5260250274", true);
    w.Amount("Zero", CAmount(), 2, false);
    w.Amount("ZeroForced", CAmount(), 2, true);
    w.Amount("Neg", CAmount::FromParts(-12, -3456), 2, true);
    w.Leaf("Polish", "zażółć gęślą jaźń");
    w.Leaf("Old", cp1250);
    w.End();
    w.Tree(subCopy);
    w.Start("Bare");
    ASSERT_TRUE(w.Finish());
    if (!buffer) out = kept.text();
    EXPECT_EQ(out, expected) << "buffer " << buffer;
  }
}

// A leaf's text and an attribute's value are tested for bytes that need an
// escape several bytes at a time: each such byte, and the plain bytes at the
// edges of the test, at every place of texts shorter and longer than such
// steps, written as the tree serialiser writes it.
TEST(XmlStreamWriter, LeavesEscapeAByteAtAnyPlace) {
  // Polish letters and other UTF-8 are written as they stand; a byte that
  // is no UTF-8 (a lone lead or continuation byte, an overlong form, a
  // surrogate) makes the text Windows-1250.
  const std::string bytes[] = {"&",    "<",    ">",        "\x7f",         "\x1f",
                               "\x01", "\t",   "\xc4\x85", "\xb9",         " ",
                               "~",    "\"",   "'",        "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                               "\xc4", "\x85", "\xc0\xaf", "\xed\xa0\x80"};
  for (const std::string& b : bytes) {
    for (std::size_t size = 1; size <= 20; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text(size, 'x');
        text.replace(at, 1, b);
        XmlElemRef root = XmlElemRef::New("R");
        root.SetAttribute("a", text);
        root.AddChildText("T", text);
        std::string out;
        XmlStreamWriter w([&out](std::string_view chunk) { out += chunk; return true; });
        w.Declaration();
        w.Start("R");
        w.Attribute("a", text);
        w.Leaf("T", text);
        ASSERT_TRUE(w.Finish());
        EXPECT_EQ(out, root.ToXmlText(true))
            << "byte " << static_cast<int>(b[0]) << " at " << at << " of " << size;
      }
    }
  }
}

// A document kept in memory in Windows-1250 holds the bytes its declaration
// names, as a writer into a sink writes them (a letter the code page lacks
// as a reference), also when the conversion makes it longer than its room.
TEST(XmlStreamWriter, AMemoryDocumentTakesTheEncodingItDeclares) {
  const auto write = [](XmlStreamWriter& w) {
    w.SetEncoding(XmlStreamWriter::Encoding::kWindows1250);
    w.Declaration();
    w.Start("R");
    w.Attribute("a", "Łódź");
    w.Leaf("T", "zażółć ЖЖЖЖЖЖЖЖ");
    return w.Finish();
  };
  std::string expected;
  XmlStreamWriter sink([&expected](std::string_view b) {
    expected += b;
    return true;
  });
  ASSERT_TRUE(write(sink));
  ASSERT_NE(expected.find("\xa3\xf3" "d\x9f"), std::string::npos);  // "Łódź"
  XmlStreamWriter kept(XmlStreamWriter::InMemory{}, 1);
  ASSERT_TRUE(write(kept));
  EXPECT_EQ(kept.text(), expected);
  ASSERT_TRUE(kept.Finish());
  EXPECT_EQ(kept.text(), expected);
}

// Names, texts and amounts are copied in steps of several bytes: every
// length below and past such steps, at every depth of the open elements.
TEST(XmlStreamWriter, NamesAndTextsOfEveryLength) {
  XmlElemRef root = XmlElemRef::New("R");
  std::string out;
  XmlStreamWriter w(
      [&out](std::string_view b) {
        out += b;
        return true;
      },
      5);
  w.Start("R");
  XmlElemRef parent = root;
  for (std::size_t size = 1; size <= 20; ++size) {
    const std::string name(size, static_cast<char>('a' + size % 26));
    const std::string text(size, static_cast<char>('0' + size % 10));
    std::int64_t whole = 1;
    for (std::size_t i = 0; i < size % 15; ++i) whole = whole * 10 + 9;
    const CAmount amount = CAmount::FromParts(whole, 1200);
    XmlElemRef child = XmlElemRef::New(name);
    child.SetAttribute(name, text);
    child.AddChildText(name, text);
    child.AddChildAmount("K", amount, 2, true);
    child.AddChildAmount(name, amount, 2, true);
    parent.AppendChild(child);
    parent = child;
    w.Start(name);
    w.Attribute(name, text);
    w.Leaf(name, text);
    w.Amount("K", amount, 2, true);
    w.Amount(name, amount, 2, true);
  }
  ASSERT_TRUE(w.Finish());
  EXPECT_EQ(out, root.ToXmlText(false));
}

// Amounts written without printf give FormatEx's text for every number of
// decimals: rounding half away from zero, signs, zero, the extremes and null.
TEST(XmlStreamWriter, AmountsAreTheTextsOfTheTreeSerialiser) {
  const CAmount amounts[] = {CAmount(),
                             CAmount::FromRaw(1),
                             CAmount::FromRaw(-1),
                             CAmount::FromRaw(-49),
                             CAmount::FromRaw(-50),
                             CAmount::FromRaw(5000),
                             CAmount::FromRaw(-5000),
                             CAmount::FromParts(1234, 5678),
                             CAmount::FromParts(-1234, -5678),
                             CAmount::FromParts(99, 9999),
                             CAmount::FromParts(100, 500),
                             CAmount::FromParts(-1000000, -10),
                             CAmount::FromParts(1010101, 1010),
                             CAmount::FromRaw(INT64_MAX),
                             CAmount::FromRaw(INT64_MIN + 1),
                             CAmount::Null()};
  for (int decimals = 0; decimals <= 4; ++decimals)
    for (const CAmount a : amounts) {
      XmlElemRef tree = XmlElemRef::New("A");
      tree.AddChildAmount("K", a, decimals, true);
      std::string out;
      XmlStreamWriter w([&out](std::string_view b) { out += b; return true; });
      w.Start("A");
      w.Amount("K", a, decimals, true);
      // Null, or rounded past the range: no figure, never written.
      if (CAmount(a).Round(decimals).IsNull()) {
        EXPECT_FALSE(w.Finish()) << a << " " << decimals;
        EXPECT_EQ(w.nullAmount(), "K");
        EXPECT_EQ(tree.NullAmountName(), "K");
        EXPECT_EQ(out.find("błąd"), std::string::npos);
        continue;
      }
      ASSERT_TRUE(w.Finish());
      EXPECT_EQ(out, tree.ToXmlText(false)) << a << " " << decimals;
      EXPECT_EQ(tree.NullAmountName(), "");
    }
}

// A finished tree holding an amount past the range is no part of a file:
// the writer fails naming its element, as for Amount; a whole one is
// written as the tree's serialiser writes it.
TEST(XmlStreamWriter, ATreeHoldingANullAmountFailsTheWriter) {
  for (const CAmount a : {CAmount::FromParts(12, 5000), CAmount::Null()}) {
    XmlElemRef tree = XmlElemRef::New("Faktura");
    XmlElemRef order = XmlElemRef::New("Zamowienie");
    XmlElemRef value = XmlElemRef::New("WartoscZamowienia");
    value.SetAmountText(a, 2);
    order.AppendChild(value);
    tree.AppendChild(order);
    EXPECT_EQ(tree.NullAmountName(), a.IsNull() ? "WartoscZamowienia" : "");
    std::string out;
    XmlStreamWriter w([&out](std::string_view b) { out += b; return true; });
    w.Start("JPK");
    w.Tree(tree);
    EXPECT_EQ(w.Finish(), !a.IsNull()) << a;
    EXPECT_EQ(w.nullAmount(), a.IsNull() ? "WartoscZamowienia" : "");
    if (!a.IsNull()) {
      EXPECT_EQ(out, "<JPK>" + tree.ToXmlText(false) + "</JPK>");
    }
  }
}

TEST(XmlStreamWriter, ReportsAFailingSink) {
  XmlStreamWriter w([](std::string_view) { return false; }, 4);
  w.Declaration();
  w.Start("A");
  EXPECT_FALSE(w.Finish());
  EXPECT_TRUE(w.failed());
}

}  // namespace
