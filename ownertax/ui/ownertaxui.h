#pragma once

// Puts the owner's income-tax windows into the program: the main menu's
// "Kalkulator podatkowy...", the owners window's "Podatek dochodowy...", the
// figures page of the income-source editor and the owner's income from a
// source of his shares page.
void InstallOwnerTaxUi();
