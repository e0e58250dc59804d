<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of a KSeF receipt (UPO). The receipts of the 2.0 interface
     (upo-v4-2.xsd, upo-v4-3.xsd: the session's, or one invoice's) are shown
     with their data named in Polish and one row per document; a receipt of
     any other version as a plain list of its elements, matched without their
     namespace. The receipt's signature is not shown. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:v42="http://upo.schematy.mf.gov.pl/KSeF/v4-2"
                xmlns:v43="http://upo.schematy.mf.gov.pl/KSeF/v4-3"
                exclude-result-prefixes="v42 v43">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>UPO <xsl:value-of select="*/*[local-name()='NumerReferencyjnySesji']"/></title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          h1 { font-size: 14pt; }
          h2 { font-size: 11pt; margin-top: 1.5em; border-bottom: 1px solid #888; }
          table { border-collapse: collapse; }
          td, th { border: 1px solid #aaa; padding: 2px 6px; vertical-align: top; }
          th { background: #eee; text-align: left; }
          td.hash { font-family: monospace; font-size: 8pt; }
        </style>
      </head>
      <body>
        <xsl:choose>
          <xsl:when test="v43:Potwierdzenie | v42:Potwierdzenie">
            <xsl:apply-templates select="*" mode="ksef2"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates select="*" mode="plain"/>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <!-- A receipt of the 2.0 interface. -->
  <xsl:template match="*" mode="ksef2">
    <xsl:variable name="auth" select="*[local-name()='Uwierzytelnienie']"/>
    <xsl:variable name="context" select="$auth/*[local-name()='IdKontekstu']/*"/>
    <xsl:variable name="page" select="*[local-name()='OpisPotwierdzenia']"/>
    <xsl:variable name="documents" select="*[local-name()='Dokument']"/>
    <h1>Urzędowe Poświadczenie Odbioru dokumentów elektronicznych</h1>
    <p>Krajowy System e-Faktur (KSeF)</p>
    <table>
      <tr><th>Podmiot przyjmujący</th><td><xsl:value-of select="*[local-name()='NazwaPodmiotuPrzyjmujacego']"/></td></tr>
      <tr><th>Numer referencyjny sesji</th><td><xsl:value-of select="*[local-name()='NumerReferencyjnySesji']"/></td></tr>
      <tr>
        <th>
          <xsl:choose>
            <xsl:when test="local-name($context)='Nip'">Kontekst: NIP</xsl:when>
            <xsl:when test="local-name($context)='IdWewnetrzny'">Kontekst: identyfikator wewnętrzny</xsl:when>
            <xsl:when test="local-name($context)='IdZlozonyVatUE'">Kontekst: NIP i numer VAT UE</xsl:when>
            <xsl:when test="local-name($context)='IdDostawcyUslugPeppol'">Kontekst: identyfikator dostawcy usług Peppol</xsl:when>
            <xsl:otherwise>Kontekst</xsl:otherwise>
          </xsl:choose>
        </th>
        <td><xsl:value-of select="$context"/></td>
      </tr>
      <xsl:for-each select="$auth/*[local-name()='NumerReferencyjnyTokenaKSeF']">
        <tr><th>Uwierzytelnienie tokenem KSeF nr</th><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
      <xsl:for-each select="$auth/*[local-name()='SkrotDokumentuUwierzytelniajacego']">
        <tr><th>Skrót dokumentu uwierzytelniającego</th><td class="hash"><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
      <xsl:if test="$page">
        <tr>
          <th>Strona</th>
          <td>
            <xsl:value-of select="$page/*[local-name()='Strona']"/> z
            <xsl:value-of select="$page/*[local-name()='LiczbaStron']"/>
            (dokumenty od <xsl:value-of select="$page/*[local-name()='ZakresDokumentowOd']"/>
            do <xsl:value-of select="$page/*[local-name()='ZakresDokumentowDo'] - 1"/>
            z <xsl:value-of select="$page/*[local-name()='CalkowitaLiczbaDokumentow']"/>)
          </td>
        </tr>
      </xsl:if>
      <tr><th>Struktura logiczna</th><td><xsl:value-of select="*[local-name()='NazwaStrukturyLogicznej']"/></td></tr>
      <tr><th>Kod formularza</th><td><xsl:value-of select="*[local-name()='KodFormularza']"/></td></tr>
      <xsl:if test="@wersjaSchemy">
        <tr><th>Wersja struktury UPO</th><td><xsl:value-of select="@wersjaSchemy"/></td></tr>
      </xsl:if>
    </table>
    <h2>Przyjęte dokumenty (<xsl:value-of select="count($documents)"/>)</h2>
    <xsl:if test="$documents">
      <table>
        <tr>
          <th>Lp.</th><th>NIP sprzedawcy</th><th>Numer KSeF</th><th>Numer faktury</th>
          <th>Data wystawienia</th><th>Data przesłania</th><th>Data nadania numeru KSeF</th>
          <th>Skrót dokumentu</th><th>Tryb wysyłki</th>
        </tr>
        <xsl:for-each select="$documents">
          <tr>
            <td><xsl:value-of select="position()"/></td>
            <td><xsl:value-of select="*[local-name()='NipSprzedawcy']"/></td>
            <td><xsl:value-of select="*[local-name()='NumerKSeFDokumentu']"/></td>
            <td><xsl:value-of select="*[local-name()='NumerFaktury']"/></td>
            <td><xsl:call-template name="date"><xsl:with-param name="value" select="*[local-name()='DataWystawieniaFaktury']"/></xsl:call-template></td>
            <td><xsl:call-template name="date"><xsl:with-param name="value" select="*[local-name()='DataPrzeslaniaDokumentu']"/></xsl:call-template></td>
            <td><xsl:call-template name="date"><xsl:with-param name="value" select="*[local-name()='DataNadaniaNumeruKSeF']"/></xsl:call-template></td>
            <td class="hash"><xsl:value-of select="*[local-name()='SkrotDokumentu']"/></td>
            <td>
              <xsl:choose>
                <xsl:when test="*[local-name()='TrybWysylki']='Offline'">offline</xsl:when>
                <xsl:when test="*[local-name()='TrybWysylki']='Online'">online</xsl:when>
                <xsl:otherwise><xsl:value-of select="*[local-name()='TrybWysylki']"/></xsl:otherwise>
              </xsl:choose>
            </td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A date (YYYY-MM-DD) as DD.MM.YYYY, the time after it as written. -->
  <xsl:template name="date">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="string-length($value) &gt;= 10 and substring($value, 5, 1)='-' and substring($value, 8, 1)='-'">
        <xsl:value-of select="concat(substring($value, 9, 2), '.', substring($value, 6, 2), '.', substring($value, 1, 4))"/>
        <xsl:if test="substring($value, 11, 1)='T'">
          <xsl:value-of select="concat(' ', substring($value, 12))"/>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Any other receipt: its own data, then one table row per document. -->
  <xsl:template match="*" mode="plain">
    <h1>Urzędowe Poświadczenie Odbioru</h1>
    <table>
      <xsl:for-each select="*[not(*) and local-name()!='Dokument']">
        <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
    </table>
    <xsl:for-each select="*[* and local-name()!='Dokument' and local-name()!='Signature']">
      <h2><xsl:value-of select="local-name()"/></h2>
      <table>
        <xsl:for-each select=".//*[not(*)]">
          <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:for-each>
    <xsl:variable name="documents" select="*[local-name()='Dokument']"/>
    <xsl:if test="$documents">
      <h2>Dokumenty</h2>
      <table>
        <tr>
          <xsl:for-each select="$documents[1]/*">
            <th><xsl:value-of select="local-name()"/></th>
          </xsl:for-each>
        </tr>
        <xsl:for-each select="$documents">
          <tr>
            <xsl:for-each select="*">
              <td><xsl:value-of select="."/></td>
            </xsl:for-each>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
