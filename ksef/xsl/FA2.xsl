<?xml version="1.0" encoding="UTF-8"?>
<!-- A plain readable page of a structured invoice of variant 2. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:fa="http://crd.gov.pl/wzor/2023/06/29/12648/" exclude-result-prefixes="fa">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Faktura <xsl:value-of select="fa:Faktura/fa:Fa/fa:P_2"/></title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          h1 { font-size: 14pt; }
          h2 { font-size: 11pt; margin-top: 1.5em; border-bottom: 1px solid #888; }
          table { border-collapse: collapse; }
          td, th { border: 1px solid #aaa; padding: 2px 6px; vertical-align: top; }
          th { background: #eee; }
          td.n { text-align: right; }
          .parties td { border: none; padding-right: 3em; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="fa:Faktura"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="fa:Faktura">
    <h1>Faktura <xsl:value-of select="fa:Fa/fa:RodzajFaktury"/> nr <xsl:value-of select="fa:Fa/fa:P_2"/></h1>
    <p>Data wystawienia: <xsl:value-of select="fa:Fa/fa:P_1"/>
      <xsl:if test="fa:Fa/fa:P_6"><br/>Data dostawy: <xsl:value-of select="fa:Fa/fa:P_6"/></xsl:if>
      <br/>Waluta: <xsl:value-of select="fa:Fa/fa:KodWaluty"/></p>
    <table class="parties">
      <tr>
        <td><h2>Sprzedawca</h2><xsl:apply-templates select="fa:Podmiot1"/></td>
        <td><h2>Nabywca</h2><xsl:apply-templates select="fa:Podmiot2"/></td>
        <xsl:for-each select="fa:Podmiot3">
          <td><h2>Podmiot trzeci</h2><xsl:call-template name="party"/></td>
        </xsl:for-each>
      </tr>
    </table>
    <xsl:if test="fa:Fa/fa:FaWiersz">
      <h2>Pozycje</h2>
      <table>
        <tr><th>Lp.</th><th>Nazwa</th><th>J.m.</th><th>Ilość</th><th>Cena</th><th>Wartość</th><th>Stawka</th></tr>
        <xsl:for-each select="fa:Fa/fa:FaWiersz">
          <tr>
            <td class="n"><xsl:value-of select="fa:NrWierszaFa"/></td>
            <td><xsl:value-of select="fa:P_7"/></td>
            <td><xsl:value-of select="fa:P_8A"/></td>
            <td class="n"><xsl:value-of select="fa:P_8B"/></td>
            <td class="n"><xsl:value-of select="fa:P_9A|fa:P_9B"/></td>
            <td class="n"><xsl:value-of select="fa:P_11|fa:P_11A"/></td>
            <td><xsl:value-of select="fa:P_12"/><xsl:if test="fa:StanPrzed"> (przed korektą)</xsl:if></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <h2>Podsumowanie</h2>
    <table>
      <xsl:for-each select="fa:Fa/*[starts-with(local-name(), 'P_13') or starts-with(local-name(), 'P_14')]">
        <tr><td><xsl:value-of select="local-name()"/></td><td class="n"><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
      <tr><th>Razem (P_15)</th><th class="n"><xsl:value-of select="fa:Fa/fa:P_15"/></th></tr>
    </table>
    <xsl:if test="fa:Fa/fa:Platnosc">
      <h2>Płatność</h2>
      <p>
        <xsl:if test="fa:Fa/fa:Platnosc/fa:Zaplacono = '1'">Zapłacono <xsl:value-of select="fa:Fa/fa:Platnosc/fa:DataZaplaty"/><br/></xsl:if>
        <xsl:if test="fa:Fa/fa:Platnosc/fa:TerminPlatnosci">Termin: <xsl:value-of select="fa:Fa/fa:Platnosc/fa:TerminPlatnosci/fa:Termin"/><br/></xsl:if>
        <xsl:if test="fa:Fa/fa:Platnosc/fa:RachunekBankowy">Rachunek: <xsl:value-of select="fa:Fa/fa:Platnosc/fa:RachunekBankowy/fa:NrRB"/>
          <xsl:text> </xsl:text><xsl:value-of select="fa:Fa/fa:Platnosc/fa:RachunekBankowy/fa:NazwaBanku"/></xsl:if>
      </p>
    </xsl:if>
    <xsl:if test="fa:Stopka">
      <h2>Informacje</h2>
      <p><xsl:value-of select="fa:Stopka/fa:Informacje/fa:StopkaFaktury"/></p>
    </xsl:if>
  </xsl:template>

  <xsl:template match="fa:Podmiot1|fa:Podmiot2">
    <xsl:call-template name="party"/>
  </xsl:template>

  <xsl:template name="party">
    <b><xsl:value-of select="fa:DaneIdentyfikacyjne/fa:Nazwa"/></b><br/>
    <xsl:for-each select="fa:DaneIdentyfikacyjne/*[local-name() != 'Nazwa']">
      <xsl:value-of select="local-name()"/>: <xsl:value-of select="."/><br/>
    </xsl:for-each>
    <xsl:value-of select="fa:Adres/fa:AdresL1"/><br/>
    <xsl:value-of select="fa:Adres/fa:AdresL2"/>
    <xsl:if test="fa:Adres/fa:KodKraju != 'PL'"> (<xsl:value-of select="fa:Adres/fa:KodKraju"/>)</xsl:if>
  </xsl:template>
</xsl:stylesheet>
