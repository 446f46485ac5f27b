/*
 * Supplies user texts by language number and entry index. English texts come from a built-in
 * table. The other five languages come from UTF-16 translation texts linked in as byte arrays,
 * which TranslationText selects and FindQuotedEntry searches on every lookup, with no cache.
 * GetMessageText picks the source, returns empty texts for bad indexes and for entries a
 * translation lacks, and expands backslash sequences in the result. Its one-argument form takes
 * the language from Settings.Language at the moment of the call.
 */
#include "app/MessageCatalogue.h"

#include "app/FindQuotedEntry.h"
#include "app/Msg.h"
#include "app/SettingsValues.h"

#include <array>
#include <cstddef>

// The translation texts, carried as bytes by the build.
extern const unsigned char CatalogueText_cht[];
// Each size counts the bytes of the array before it; FindQuotedEntry reads only whole two-byte
// units below it.
extern const std::size_t CatalogueText_cht_size;
extern const unsigned char CatalogueText_chs[];
extern const std::size_t CatalogueText_chs_size;
// Every text numbers its entries as the English table does, since GetMessageText passes the same
// index to either source.
extern const unsigned char CatalogueText_de[];
extern const std::size_t CatalogueText_de_size;
extern const unsigned char CatalogueText_fr[];
extern const std::size_t CatalogueText_fr_size;
extern const unsigned char CatalogueText_es[];
extern const std::size_t CatalogueText_es_size;

namespace
{

// The English texts as the program has always shown them, misspellings and blanks
// included: other tools and users' habits know them in exactly this form.
constexpr std::array<const char16_t *, MessageCount> EnglishTexts = {
    u" Stridon_2 ",                                           // 0
    u"Height",                                                // 1
    u"Weight",                                                // 2
    u"StepSize",                                              // 3
    u"Day Report",                                            // 4
    u"Month Report",                                          // 5
    u"Steps",                                                 // 6
    u"Hours",                                                 // 7
    u"Days",                                                  // 8
    u"Birthday",                                              // 9
    u"Calorie",                                               // 10
    u"Pound",                                                 // 11
    u"inch",                                                  // 12
    u"M",                                                     // 13
    u"Km",                                                    // 14
    u"Steps/s",                                               // 15
    u"Km/H",                                                  // 16
    u"Distance(%s)",                                          // 17
    u"Speed(%s/H)",                                           // 18
    u"Calorie(KCal)",                                         // 19
    u"Day Report(Count)",                                     // 20
    u"Data Collection",                                       // 21
    u"Find Pasu USB Disk (Disk-%c), Start to collect data ?", // 22
    u"Report",                                                // 23
    u"DayLife",                                               // 24
    u"Mission/Target",                                        // 25
    u"Personal Information",                                  // 26
    u"Sun",                                                   // 27
    u"Mon",                                                   // 28
    u"Tue",                                                   // 29
    u"Wed",                                                   // 30
    u"Thu",                                                   // 31
    u"Fri",                                                   // 32
    u"Sat",                                                   // 33
    u"Total Steps",                                           // 34
    u"Total Distance",                                        // 35
    u"Total Time",                                            // 36
    u"Total KCal",                                            // 37
    u"Days",                                                  // 38
    u"Hours",                                                 // 39
    u"Mintues",                                               // 40
    u"Save",                                                  // 41
    u"Steps",                                                 // 42
    u"Distances",                                             // 43
    u"Times",                                                 // 44
    u"KCals",                                                 // 45
    u"Target Steps",                                          // 46
    u"Target Distance(%s)",                                   // 47
    u"Target Time(Hours)",                                    // 48
    u"Target Calorie(KCal)",                                  // 49
    u"Reset/Zero",                                            // 50
    u"Confirm to clear all data (Y/N) ?",                     // 51
    u"Start",                                                 // 52
    u"Stop",                                                  // 53
    u"Week",                                                  // 54
    u"%d %% Compeleted",                                      // 55
    u"Congraturation !!!",                                    // 56
    u"You had completed the mission",                         // 57
    u"Running %d Days %d Hours %d Minutes",                   // 58
    u"Maintain",                                              // 59
    u"Please PLUG-OUT disk to start SETUP",                   // 60
    u"Faster %d sec/day",                                     // 61
    u"Slower %d sec/day",                                     // 62
    u"Excute",                                                // 63
    u"Show Time",                                             // 64
    u"Show Day",                                              // 65
    u"Show Year",                                             // 66
    u"Show DiskSize",                                         // 67
    u"Show FreeSize",                                         // 68
    u"Show Battery",                                          // 69
    u"Show Pasu",                                             // 70
    u"Personal Graphic",                                      // 71
    u"Personal Setting",                                      // 72
    u"PC Simulation",                                         // 73
    u"Good Feeling",                                          // 74
    u"Go !!!",                                                // 75
    u"Personal Message",                                      // 76
    u"Not found Pasu-Deviice",                                // 77
    u"Disp Speed",                                            // 78
    u"### Data Collection Error ###",                         // 79
    u"Confirm DELETE ?(Y/N)",                                 // 80
    u"Push",                                                  // 81
    u"Clear",                                                 // 82
    u"24-hour",                                               // 83
    u"12-hour",                                               // 84
    u"Select Disk",                                           // 85
    u"Time Set",                                              // 86
    u"Message",                                               // 87
    u"Driver %c:\nModel:\t%S%c\n\nLast Update:\t%S\t\n\nCurrent Time:\t%S\n"
    u"Watch Time:\t%S\n\nDifference:\t%S",           // 88
    u"Check Vazav",                                  // 89
    u"Wear it",                                      // 90
    u"LED Power Control",                            // 91
    u"Battery Curve",                                // 92
    u"Battery",                                      // 93
    u"Time(Hour)",                                   // 94
    u"Upgrade ...",                                  // 95
    u"Find a NEW version, start upgrade (Yes/No) ?", // 96
    u"Tool is updated, Close and ReStart it",        // 97
    u"No new version",                               // 98
    u"User Option",                                  // 99
    u"Enable Upgrade Check",                         // 100
    u"Auto Confirmed",                               // 101
    u"Enable/Start Sleep-Monitor",                   // 102
    u"One Time",                                     // 103
    u"Everyday",                                     // 104
    u"Factory Mode",                                 // 105
    u"Plug-in DISK, Auto Setup",                     // 106
    u"Disk-%c Constructing ... ...",                 // 107
    u">>> Setup OK, Remove Disk <<<",                // 108
    u"### Setup failed ###",                         // 109
    u"Auto",                                         // 110
    u"Manual",                                       // 111
    u"PreCopy",                                      // 112
    u"Setup",                                        // 113
    u"Sleep Quaility",                               // 114
    u"Bad Time",                                     // 115
    u"Awake Time",                                   // 116
    u"Sleep Time",                                   // 117
    u"Efficiency",                                   // 118
    u"Awake",                                        // 119
    u"Sleep",                                        // 120
    u"Deep-Sleep",                                   // 121
    u"Slight Move > ",                               // 122
    u"Steps/Min",                                    // 123
    u"Enable 24-hour PASU Mode",                     // 124
    u"Stop Sleep-Monitor",                           // 125
    u"Enable Alarm",                                 // 126
    u"Horizontal Display",                           // 127
    u"Vertical Display",                             // 128
    u"Show Hour",                                    // 129
    u"Show Minute",                                  // 130
    u"Show Month",                                   // 131
    u"Show Day",                                     // 132
    u"Metric  Units",                                // 133
    u"Imperial units",                               // 134
    u"Pound",                                        // 135
    u"Inch",                                         // 136
    u"Feet",                                         // 137
    u"Mile",                                         // 138
    u"Kg",                                           // 139
    u"cm",                                           // 140
    u"M",                                            // 141
    u"Km",                                           // 142
    u"Kg",                                           // 143
    u"cm",                                           // 144
    u"M",                                            // 145
    u"Km",                                           // 146
    u"Del",                                          // 147
    u"Celsius",                                      // 148
    u"Fahrenheit",                                   // 149
    u"Enable LED Warning",                           // 150
    u"Save LOG",                                     // 151
    u"Run external tool",                            // 152
    u"Data Time",                                    // 153
    u"Total steps",                                  // 154
    u"Total distance",                               // 155
    u"Total Calorie",                                // 156
    u"Current Steps",                                // 157
    u"Current Distance",                             // 158
    u"Current Calorie",                              // 159
    u"Last Data time",                               // 160
    u"The Deadline",                                 // 161
    u"Enable Personalility",                         // 162
    u"Disable Personalility",                        // 163
    u"Smart Display",                                // 164
};

// Ties the catalogue size to the name list: the value of Msg::SmartDisplay must be 164, so
// changing one without the other stops the build. The std::array size also makes a table with more
// than 165 initialisers fail to compile.
static_assert(Msg::SmartDisplay + 1 == MessageCount, "every entry has its name");

} // namespace

// Numbers 1 and 2 match what LanguageFromLocaleName gives for "CHT" and "CHS", so the system's
// suggestion selects the matching Chinese text. 0 and any number outside 1..5, negative ones
// included, give an empty span, which GetMessageText takes as English.
std::span<const unsigned char> TranslationText(int language)
{
    switch (language) {
    case 1:
        return {CatalogueText_cht, CatalogueText_cht_size};
    case 2:
        return {CatalogueText_chs, CatalogueText_chs_size};
    case 3:
        return {CatalogueText_de, CatalogueText_de_size};
    case 4:
        return {CatalogueText_fr, CatalogueText_fr_size};
    case 5:
        return {CatalogueText_es, CatalogueText_es_size};
    default:
        return {};
    }
}

// Bounds and fallbacks are those of the two-argument form; only the language comes from
// Settings.Language.
std::u16string GetMessageText(int index)
{
    return GetMessageText(Settings.Language, index);
}

std::u16string GetMessageText(int language, int index)
{
    // Checked before either source is used, so the English table is never indexed outside its 165
    // entries and FindQuotedEntry never sees a negative index.
    if (index < 0 || index >= MessageCount)
        return {};
    std::u16string text;
    // An empty span means English, so a linked text of zero bytes would also give the English
    // entry.
    const std::span<const unsigned char> translation = TranslationText(language);
    // A translation that ends before the entry gives an empty text, not the English one. For
    // example, a text with 9 quotes asked for index 5, which needs 11, gets nothing from
    // FindQuotedEntry, and value_or supplies u"". English entries are copied out of the table, so
    // the expansion below never changes the table.
    if (!translation.empty())
        text = FindQuotedEntry(translation.data(), translation.size(), index).value_or(u"");
    else
        text = EnglishTexts[static_cast<std::size_t>(index)];
    // A translated entry was already expanded by FindQuotedEntry, and expansion converts every
    // backslash followed by n or t without creating new ones, so this second pass leaves it
    // unchanged. English entries are expanded here within their first 256 units.
    ExpandLineEscapes(text);
    return text;
}
