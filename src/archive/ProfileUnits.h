#pragma once

#include <string>

// The wearer's body values as the settings file keeps them.
struct ProfileValues {
    int Height = 0;   // centimetres
    int Weight = 0;   // grams
    int StepSize = 0; // centimetres
    bool operator==(const ProfileValues &) const = default;
};

// The texts of the profile page's edits. Metric mode uses Height; imperial mode uses
// Feet and Inches instead.
struct ProfileTexts {
    std::string Height;   // whole centimetres
    std::string Feet;     // whole feet
    std::string Inches;   // inches beyond the whole feet
    std::string Weight;   // kilograms or pounds, one decimal
    std::string StepSize; // whole centimetres or inches
};

// The profile page's own unit conversions: 454 g to the pound, 2.54 cm to the inch,
// 30.48 cm to the foot. The height shown in feet and inches has 2.53 cm added before
// the whole inches are taken, so that a height saved from feet and inches is shown
// as the same feet and inches again; a step length saved from inches has 2.5 cm added
// before the whole centimetres are taken. unitMode 1 is imperial, any other metric.
ProfileTexts ShowProfile(const ProfileValues &values, int unitMode);

// The values typed texts give. A field that holds no number keeps the stored value;
// an empty or non-numeric feet or inches field counts as 0 while the other holds a
// number. The weight is rounded to the nearest gram.
ProfileValues TakeProfile(const ProfileTexts &typed, int unitMode, const ProfileValues &stored);

// What a person can have: above 0, at most these. Other values are stored all the same.
inline constexpr int LargestHeightCm = 300;
inline constexpr int LargestWeightGrams = 500000;
inline constexpr int LargestStepSizeCm = 300;
bool PlausibleHeight(int centimetres);
bool PlausibleWeight(int grams);
bool PlausibleStepSize(int centimetres);
