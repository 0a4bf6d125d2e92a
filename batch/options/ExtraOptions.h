#pragma once
// The options beyond the window's own controls: one table from which the command line's options,
// the window's "Další volby…" dialog, their section of the settings file and the run's opening
// lines are all made. Every default keeps the program's plain behaviour.
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

#include "batch/options/IniFile.h"

namespace velorin {

enum TChromaChoice : int { ccAsWriter = 0, cc444 = 1, cc420 = 2 };
// What a run does with a target that already exists.
enum TExistingTarget : int { exOverwrite = 0, exSkip = 1, exRename = 2 };

// The --format choice, in the order of its values in the further options' table (index 0 the default).
enum TOutputChoice : int {
    ocAsSource = 0,  // JPEG for JPEG, each other written format its own; HEIC/HEIF/AVIF/WebP as JPEG
    ocJpeg = 1,
    ocWebp = 2,
    ocAvif = 3,
    ocPng = 4,
    ocKeep = 5,  // each format its own where it can be written (AVIF and WebP too); HEIC/HEIF as JPEG
};

struct TExtraOptions {
    bool autoOrient = false;   // turn the pixels upright by the EXIF orientation
    bool stripGps = false;     // leave the location out of written and copied photos
    bool stripCopies = false;  // the strip options reach photos that already fit
    bool keepDates = false;    // written files take their source's times
    bool recursive = false;    // the source folder's subfolders too, the tree kept in the target
    int maxSizeKB = 0;         // 0: no limit on a written file's size
    bool srgb = false;         // convert photos with another ICC profile to sRGB
    bool progressive = false;  // write progressive JPEG
    int chroma = ccAsWriter;   // TChromaChoice
    int format = 0;            // TOutputChoice: the written files' format
    // The size as photographers give it, in place of the window's box (at most one of the four);
    // --fill and --pad change what is done with the box.
    int longEdge = 0;
    int shortEdge = 0;
    int percent = 0;
    QString megapixels;  // as typed, "2" or "0,5"; empty: none
    bool fill = false;   // scale to cover the box, then cut its centre
    QString pad;         // fit, then extend to the box with this colour; empty: no padding
    bool enlarge = false;
    int dpi = 0;         // the written resolution; 0: the source's (or 72 with that option)
    bool sharpen = false;
    QString nameTemplate;  // --name; empty: the window's naming
    int existing = exOverwrite;  // TExistingTarget
    QStringList outputs;         // --output recipes: several outputs of each photo in place of one

    bool operator==(const TExtraOptions&) const = default;
};

struct TExtraOption {
    QString key;          // --key on the command line and the key in the settings section
    QString label;        // the dialog's text; the run's opening line is made from it
    QString help;         // the line of --help
    QString valueName;    // a value's placeholder in --help; empty for a switch
    std::variant<bool TExtraOptions::*, int TExtraOptions::*, QString TExtraOptions::*, QStringList TExtraOptions::*>
        member;
    int low = 0, high = 0;     // a number's range; 0 (off) is always taken
    QString offLabel;          // how the dialog shows a number's 0; empty: as no limit
    QStringList choices;       // a choice's values as typed; index 0 is the default
    QStringList choiceLabels;  // the same as the dialog shows them
    // What is wrong with a text's value (one of a list's), empty when nothing is; an empty text
    // is always taken (off).
    QString (*check)(const QString& value) = nullptr;

    bool IsSwitch() const { return std::holds_alternative<bool TExtraOptions::*>(member); }
    bool IsChoice() const { return !choices.isEmpty(); }
    bool IsText() const { return std::holds_alternative<QString TExtraOptions::*>(member); }
    // Given again on the command line it adds a value; the settings keep the values joined by ";".
    bool IsList() const { return std::holds_alternative<QStringList TExtraOptions::*>(member); }
};

const std::vector<TExtraOption>& ExtraOptionTable();

// Sets the option from a command-line or settings value ("" for a switch means on); returns what
// is wrong with the value, empty when nothing is.
QString SetExtraOption(const TExtraOption& option, const QString& value, TExtraOptions& options);
// The value as the settings file and the command line write it.
QString ExtraOptionValue(const TExtraOption& option, const TExtraOptions& options);

// One line for every option that is not at its default, in the table's order.
QStringList ExtraOpeningLines(const TExtraOptions& options);

// The settings file's section of these options; absent or unreadable keys keep their default.
extern const char* const kExtraSection;  // "DalsiVolby"
// A number out of its range is brought to its nearest end, any other value not taken keeps the
// default; each adds its line to `warnings`.
TExtraOptions ReadExtraOptions(const TIniFile& ini, const QString& section, QStringList* warnings = nullptr);
void WriteExtraOptions(const TIniFile& ini, const QString& section, const TExtraOptions& options);
// Every option's key and value, as that section holds them.
TIniValues ExtraOptionValues(const TExtraOptions& options);

}  // namespace velorin
