/*
 * Converts the profile's stored body values into the texts the profile page shows, and typed texts
 * back into values, in imperial units for unitMode 1 and metric otherwise. ShowProfile formats the
 * values. TakeProfile parses each field with ScanInt or ScanFraction and keeps the stored value
 * when a field gives no number. The Plausible checks bound each value by the header's limits.
 * Every double becomes an int through Truncate, which clamps instead of overflowing.
 */
#include "archive/ProfileUnits.h"

#include "app/ScanNumber.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace
{

constexpr double CentimetresToFeet = 0.032808398950131226;
constexpr double CentimetresToInches = 0.39370078740157477;
constexpr double InchesToCentimetres = 2.54;
constexpr double HeightShownAllowance = 2.53;
constexpr double StepSizeTakenAllowance = 2.5;
constexpr double GramsToPounds = 0.0022026431718061676; // 1 / 454
constexpr double PoundsToGrams = 454;
constexpr double GramsToKilograms = 0.001;
constexpr double KilogramsToGrams = 1000;

// Toward zero, held inside the range of int.
int Truncate(double value)
{
    // NaN fails both comparisons and comes out as INT_MIN; values at or beyond either limit are
    // clamped, so the cast below is always in range.
    if (!(value > INT_MIN))
        return INT_MIN;
    if (!(value < INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

int Nearest(double value)
{
    return Truncate(std::round(value));
}

std::string Decimal(int value)
{
    return std::to_string(value);
}

// "%.1f" with a point whatever the locale.
std::string OneDecimal(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    if (result.ec != std::errc())
        return "0.0";
    return std::string(text, result.ptr);
}

} // namespace

ProfileTexts ShowProfile(const ProfileValues &values, int unitMode)
{
    ProfileTexts texts;
    if (unitMode == 1) {
        // Example: 180 cm becomes 182.53, which is 5.99 ft, shown as 5, and 71.86 in, shown as 71
        // % 12 = 11; typing 5 and 11 back gives 71 × 2.54 = 180.34, stored as 180.
        const double height = values.Height + HeightShownAllowance;
        texts.Feet = Decimal(Truncate(height * CentimetresToFeet));
        texts.Inches = Decimal(Truncate(height * CentimetresToInches) % 12);
        // Example: 70000 g shows as 154.2 pounds here and as 70.0 kilograms in metric; typing
        // 154.2 back gives 70006.8, stored as 70007 g.
        texts.Weight = OneDecimal(values.Weight * GramsToPounds);
        texts.StepSize = Decimal(Truncate(values.StepSize * CentimetresToInches));
    } else {
        texts.Height = Decimal(values.Height);
        texts.Weight = OneDecimal(values.Weight * GramsToKilograms);
        texts.StepSize = Decimal(values.StepSize);
    }
    return texts;
}

ProfileValues TakeProfile(const ProfileTexts &typed, int unitMode, const ProfileValues &stored)
{
    ProfileValues values = stored;
    if (unitMode == 1) {
        const auto feet = ScanInt(typed.Feet);
        const auto inches = ScanInt(typed.Inches);
        // The height stays as stored only when both fields are blank or non-numeric.
        if (feet || inches)
            values.Height =
                Truncate((feet.value_or(0) * 12.0 + inches.value_or(0)) * InchesToCentimetres);
        if (const auto pounds = ScanFraction(typed.Weight))
            values.Weight = Nearest(*pounds * PoundsToGrams);
        if (const auto stepInches = ScanInt(typed.StepSize))
            values.StepSize = Truncate(*stepInches * InchesToCentimetres + StepSizeTakenAllowance);
    } else {
        if (const auto height = ScanInt(typed.Height))
            values.Height = *height;
        if (const auto kilograms = ScanFraction(typed.Weight))
            values.Weight = Nearest(*kilograms * KilogramsToGrams);
        if (const auto stepSize = ScanInt(typed.StepSize))
            values.StepSize = *stepSize;
    }
    return values;
}

bool PlausibleHeight(int centimetres)
{
    return centimetres > 0 && centimetres <= LargestHeightCm;
}

bool PlausibleWeight(int grams)
{
    return grams > 0 && grams <= LargestWeightGrams;
}

bool PlausibleStepSize(int centimetres)
{
    return centimetres > 0 && centimetres <= LargestStepSizeCm;
}
