#include "archive/TotalsTexts.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "archive/ActivityMeasures.h"

#include <charconv>

namespace
{

// 160000 cm to the mile, as the totals have always been shown: the same 1.6 km to the
// mile as elsewhere, in one step from centimetres.
constexpr double CentimetresToMiles = 0.00000625;

std::u16string Widen(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

// "%9.3f": three decimals with a point whatever the locale, right-aligned in nine places.
std::string Fixed93(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string number = result.ec == std::errc() ? std::string(text, result.ptr) : "0.000";
    if (number.size() < 9)
        number.insert(0, 9 - number.size(), ' ');
    return number;
}

} // namespace

TotalsTexts MakeTotalsTexts(const TotalsInput &totals, int language)
{
    TotalsTexts texts;
    texts.Steps = Widen(std::to_string(totals.TotalSteps));

    const double product = static_cast<double>(totals.StepSize) * totals.TotalSteps;
    if (totals.UnitMode == 1)
        texts.Distance = Widen(Fixed93(product * CentimetresToMiles) + " Miles");
    else
        texts.Distance = Widen(Fixed93(product * CentimetresToKilometres) + " Km");

    const PeriodBreakdown period = BreakDownMinutes(totals.TotalPeriod);
    texts.Period =
        Widen(std::to_string(period.Days)) + u" " + GetMessageText(language, Msg::PeriodDays) +
        u" " + Widen(std::to_string(period.Hours)) + u" " +
        GetMessageText(language, Msg::PeriodHours) + u" " + Widen(std::to_string(period.Minutes)) +
        u" " + GetMessageText(language, Msg::PeriodMinutes);

    double calories = 0.0;
    if (totals.TotalPeriod != 0) {
        const double speed = product * CentimetresPerMinuteToKmh / totals.TotalPeriod;
        calories = Calories(totals.TotalPeriod, speed, totals.Weight);
    }
    texts.Calories = Widen(Fixed93(calories) + " KCal");
    return texts;
}
