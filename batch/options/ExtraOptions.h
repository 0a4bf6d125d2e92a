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
    int format = 0;            // TOutputChoice (batch/photo/OutputFormat.h): the written files' format

    bool operator==(const TExtraOptions&) const = default;
};

struct TExtraOption {
    QString key;          // --key on the command line and the key in the settings section
    QString label;        // the dialog's text; the run's opening line is made from it
    QString help;         // the line of --help
    QString valueName;    // a number's or a choice's placeholder in --help; empty for a switch
    std::variant<bool TExtraOptions::*, int TExtraOptions::*> member;
    int low = 0, high = 0;     // a number's range; 0 (off) is always taken
    QStringList choices;       // a choice's values as typed; index 0 is the default, ""
    QStringList choiceLabels;  // the same as the dialog shows them

    bool IsSwitch() const { return std::holds_alternative<bool TExtraOptions::*>(member); }
    bool IsChoice() const { return !choices.isEmpty(); }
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
