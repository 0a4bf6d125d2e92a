#include "cli/CliOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

#include "batch/log/BatchMessages.h"
#include "batch/log/Language.h"
#include "batch/options/ExtraOptions.h"
#include "batch/options/IniFile.h"
#include "batch/files/FileNameBytes.h"
#include "batch/options/Settings.h"
#include "batch/log/SystemInfo.h"
#include "cli/CliMessages.h"

namespace velorin {

namespace {

const char kPresetOption[] = "preset";
const char kLanguageOption[] = "lang";

// The value as a whole number from low to high, or what is wrong with it.
QString ParseRange(const QString& option, const QString& text, int low, int high, int& out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < low || v > high)
        return TCliMessages::BadNumber(text, option, low, high);
    out = v;
    return {};
}

// The method by its Czech name without diacritics, its English name, its name in the interface's
// language or its index: a script means the same in every language.
int MethodIndex(const QString& text)
{
    static const char* const ascii[4] = {"rychle", "bilinearne", "bikubicky", "lanczos3"};
    static const char* const english[4] = {"fast", "bilinear", "bicubic", "lanczos3"};
    const QString t = text.toLower();
    for (int i = 0; i < 4; ++i)
        if (t == QLatin1String(ascii[i]) || t == QLatin1String(english[i]) || t == TBatchMessages::MethodName(i).toLower() ||
            t == QString::number(i))
            return i;
    return -1;
}

// A preset sets every option it holds; --fast-decode is the command line's alone and stays.
QString ApplyPreset(const QString& name, TCliOptions& o)
{
    const TSettings settings(CliSettingsPath(), QString());
    QStringList warnings;
    const std::optional<TRunOptions> preset = settings.ReadPreset(name, &warnings);
    if (!preset && TIniFile(settings.ReadPath()).TooLarge()) return TCliMessages::SettingsTooLarge(settings.ReadPath());
    if (!preset) return TCliMessages::UnknownPreset(name, settings.ReadPath());
    o.warnings << warnings;
    const bool fastDecode = o.run.fastDecode;
    o.run = *preset;
    o.run.fastDecode = fastDecode;
    return {};
}

QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// QCommandLineParser words its errors in English; the option they name is quoted.
QString ParserError(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty()) return TCliMessages::UnknownOption(Dashed(parser.unknownOptionNames().first()));
    const QString text = parser.errorText();
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
    const QString argument = quoted.hasMatch() ? quoted.captured(1) : QString();
    if (text.startsWith(QLatin1String("Missing value"))) return TCliMessages::MissingValue(argument);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return TCliMessages::UnexpectedValue(argument.section(QLatin1Char('='), 0, 0));
    return text;
}

}  // namespace

const std::vector<TCliOption>& CliOptionTable()
{
    using O = TCliOptions;
    static const std::vector<TCliOption> table = {
        {{QStringLiteral("width")}, QStringLiteral("N"), TCliMessages::WidthHelp(),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("width"), v, 10, 4000, o.run.targetWidth); }},
        {{QStringLiteral("height")}, QStringLiteral("N"), TCliMessages::HeightHelp(),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("height"), v, 10, 4000, o.run.targetHeight); }},
        {{QStringLiteral("quality")}, QStringLiteral("N"), TCliMessages::QualityHelp(),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("quality"), v, 10, 100, o.run.quality); }},
        {{QStringLiteral("method")}, QStringLiteral("M"), TCliMessages::MethodHelp(),
         [](const QString& v, O& o) {
             const int method = MethodIndex(v);
             if (method < 0) return TCliMessages::UnknownMethod(v);
             o.run.methodIndex = method;
             o.run.methodText = TBatchMessages::MethodName(method);
             return QString();
         }},
        {{QStringLiteral("crop")}, {}, TCliMessages::CropHelp(),
         [](const QString&, O& o) { o.run.crop = true; return QString(); }},
        {{QStringLiteral("dpi72")}, {}, TCliMessages::Dpi72Help(),
         [](const QString&, O& o) { o.run.dpi72 = true; return QString(); }},
        {{QStringLiteral("strip-exif")}, {}, TCliMessages::StripExifHelp(),
         [](const QString&, O& o) { o.run.stripExif = true; return QString(); }},
        {{QStringLiteral("strip-iptc")}, {}, TCliMessages::StripIptcHelp(),
         [](const QString&, O& o) { o.run.stripIptc = true; return QString(); }},
        {{QStringLiteral("prefix")}, QStringLiteral("TEXT"), TCliMessages::PrefixHelp(),
         [](const QString& v, O& o) {
             if (!IsNamePart(v)) return TCliMessages::PrefixWithSlash(v);
             o.run.prefix = v;
             o.run.usePrefix = true;
             return QString();
         }},
        {{QStringLiteral("test")}, {}, TCliMessages::TestHelp(),
         [](const QString&, O& o) { o.test = true; return QString(); }},
        {{QStringLiteral("log")}, TCliMessages::FileValue(), TCliMessages::LogHelp(),
         [](const QString& v, O& o) { o.logFile = v; return QString(); }},
        {{QStringLiteral("mask")}, TCliMessages::MaskValue(), TCliMessages::MaskHelp(),
         [](const QString& v, O& o) { o.mask = v; return QString(); }},
        {{QStringLiteral("files-from")}, TCliMessages::ListValue(), TCliMessages::FilesFromHelp(),
         [](const QString& v, O& o) { o.filesFrom = v; return QString(); }},
        {{QStringLiteral("jobs")}, QStringLiteral("N"), TCliMessages::JobsHelp(),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("jobs"), v, 1, 256, o.jobs); }},
        {{QStringLiteral("memory")}, QStringLiteral("MiB"), TCliMessages::MemoryHelp(),
         [](const QString& v, O& o) { return ParseRange(QStringLiteral("memory"), v, 64, 1048576, o.memoryMiB); }},
        {{QStringLiteral("fast-decode")}, {}, TCliMessages::FastDecodeHelp(),
         [](const QString&, O& o) { o.run.fastDecode = true; return QString(); }},
    };
    static const std::vector<TCliOption> tail = {
        {{QString::fromLatin1(kPresetOption)}, TCliMessages::NameValue(), TCliMessages::PresetHelp(), ApplyPreset},
        {{QString::fromLatin1(kLanguageOption)}, InterfaceLanguages().join(QLatin1Char('|')), TCliMessages::LanguageHelp(),
         [](const QString& v, O& o) {
             if (!InterfaceLanguages().contains(v))
                 return TCliMessages::UnknownLanguage(v, InterfaceLanguages().join(QStringLiteral(", ")));
             o.language = v;
             return QString();
         }},
        {{QStringLiteral("help"), QStringLiteral("h")}, {}, TCliMessages::HelpHelp(),
         [](const QString&, O& o) { o.help = true; return QString(); }},
        {{QStringLiteral("version")}, {}, TCliMessages::VersionHelp(),
         [](const QString&, O& o) { o.version = true; return QString(); }},
    };
    static const std::vector<TCliOption> all = [] {
        std::vector<TCliOption> rows = table;
        for (const TExtraOption& extra : ExtraOptionTable())
            rows.push_back({{extra.key}, extra.valueName, extra.help, [&extra](const QString& v, O& o) {
                                return SetExtraOption(extra, v, o.run.extra);
                            }});
        rows.insert(rows.end(), tail.begin(), tail.end());
        return rows;
    }();
    return all;
}

QString CliOptionLines()
{
    QStringList lefts;
    qsizetype column = 0;  // the texts start in one column, after the longest option
    for (const TCliOption& o : CliOptionTable()) {
        QStringList names;
        for (const QString& n : o.names) names << Dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!o.valueName.isEmpty()) left += QLatin1Char(' ') + o.valueName;
        column = std::max(column, left.size());
        lefts << left;
    }
    QString text;
    for (size_t i = 0; i < CliOptionTable().size(); ++i)
        text += lefts[static_cast<qsizetype>(i)].leftJustified(column) + QStringLiteral("  ") + CliOptionTable()[i].description +
                QLatin1Char('\n');
    return text;
}

QString CliHelpText()
{
    return TCliMessages::UsageLines() + TCliMessages::Description() + QLatin1Char('\n') + CliOptionLines() +
           QLatin1Char('\n') + TCliMessages::ExitCodes();
}

QString CliVersionText() { return QStringLiteral("velorin-batch ") + ProgramVersionText() + QLatin1Char('\n'); }

QString CliSettingsPath() { return TSettings::UserPath(); }

namespace {

void AddOptions(QCommandLineParser& parser)
{
    for (const TCliOption& option : CliOptionTable()) {
        QCommandLineOption q(option.names);
        if (!option.valueName.isEmpty()) q.setValueName(option.valueName);
        parser.addOption(q);
    }
}

// The arguments cut at each --preset, whose names go to `presets`: the parts before, between and
// after them. A value of another option is not taken for one, nor is anything after "--".
QList<QStringList> SplitAtPresets(const QStringList& arguments, QStringList& presets)
{
    QList<QStringList> parts(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            parts.last() += arguments.mid(i);
            break;
        }
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2).section(QLatin1Char('='), 0, 0) : QString();
        const bool inlineValue = a.contains(QLatin1Char('='));
        const auto row = std::find_if(CliOptionTable().begin(), CliOptionTable().end(),
                                      [&](const TCliOption& o) { return o.names.contains(name); });
        const bool takesValue = row != CliOptionTable().end() && !row->valueName.isEmpty();
        if (name == QLatin1String(kPresetOption)) {
            presets << (inlineValue ? a.section(QLatin1Char('='), 1) : arguments.value(i + 1));
            if (!inlineValue) ++i;
            parts.append(QStringList());
            continue;
        }
        parts.last() << a;
        if (takesValue && !inlineValue && i + 1 < arguments.size()) parts.last() << arguments[++i];
    }
    return parts;
}

// Sets the options given in `arguments`, in the table's order; the last of one name counts.
bool ApplyOptions(const QStringList& arguments, TCliOptions& o, QString& error)
{
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(QStringList{QStringLiteral("velorin-batch")} + arguments)) {
        error = ParserError(parser);
        return false;
    }
    for (const TCliOption& option : CliOptionTable()) {
        const QString& name = option.names.first();
        if (!parser.isSet(name)) continue;
        error = option.apply(option.valueName.isEmpty() ? QString() : parser.values(name).last(), o);
        if (!error.isEmpty()) return false;
    }
    return true;
}

}  // namespace

QString CliLanguageArgument(const QStringList& arguments)
{
    const QString option = QStringLiteral("--") + QLatin1String(kLanguageOption);
    QString language;
    for (qsizetype i = 0; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        QString value;
        if (arguments[i] == option) value = arguments.value(++i);
        else if (arguments[i].startsWith(option + QLatin1Char('='))) value = arguments[i].mid(option.size() + 1);
        else continue;
        if (InterfaceLanguages().contains(value)) language = value;
    }
    return language;
}

bool ParseCliOptions(const QStringList& arguments, TCliOptions& o, QString& error)
{
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(QStringList{QStringLiteral("velorin-batch")} + arguments)) {
        error = ParserError(parser);
        return false;
    }
    // The options apply in their order around a preset: it replaces those before it, and those
    // after it change it.
    QStringList presets;
    const QList<QStringList> parts = SplitAtPresets(arguments, presets);
    const TCliOption* presetRow = nullptr;
    for (const TCliOption& option : CliOptionTable())
        if (option.names.first() == QLatin1String(kPresetOption)) presetRow = &option;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!ApplyOptions(parts[i], o, error)) return false;
        if (i < presets.size() && !(error = presetRow->apply(presets[i], o)).isEmpty()) return false;
    }
    if (o.help || o.version) return true;
    const QStringList positional = parser.positionalArguments();
    if (!o.filesFrom.isEmpty()) {
        // The list stands for the source folder: only the target is left, and a test needs none.
        if (positional.size() > 1) {
            error = TCliMessages::ExtraArgumentWithList(positional[1]);
            return false;
        }
        if (!o.test && positional.isEmpty()) {
            error = TCliMessages::NoDestination();
            return false;
        }
        if (!positional.isEmpty()) o.destination = positional[0];
        return true;
    }
    if (positional.size() > 2) {
        error = TCliMessages::ExtraArgument(positional[2]);
        return false;
    }
    if (positional.isEmpty() || (!o.test && positional.size() != 2)) {
        error = o.test ? TCliMessages::NoSource() : TCliMessages::NoSourceAndDestination();
        return false;
    }
    o.source = positional[0];
    if (positional.size() > 1) o.destination = positional[1];
    return true;
}

}  // namespace velorin
