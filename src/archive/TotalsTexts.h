#pragma once

#include <string>

// The four value texts of the totals page, from the running totals since the last reset.
struct TotalsTexts {
    std::u16string Steps;    // "%d"
    std::u16string Distance; // "%9.3f Km" or "%9.3f Miles"
    std::u16string Period;   // "%d Days %d Hours %d Mintues" with the catalogue's words
    std::u16string Calories; // "%9.3f KCal"
};

struct TotalsInput {
    int TotalSteps = 0;
    int TotalPeriod = 0; // minutes
    int StepSize = 0;    // centimetres
    int Weight = 0;      // grams
    int UnitMode = 0;    // 1 imperial, else metric
};

// The texts in a language (for the words of the period).
TotalsTexts MakeTotalsTexts(const TotalsInput &totals, int language);
