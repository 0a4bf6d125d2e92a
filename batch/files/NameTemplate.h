#pragma once
// Target names made from a template: {name} (the source's name without its extension), {ext} (the
// written file's extension, without its dot), {w} and {h} (the written size), {n} (the photo's number
// in the run, {n:3} with at least three digits), {date} (the photo's EXIF date, else its file's,
// as yyyy-mm-dd) and {folder} (the name of the source's folder). The extension is always added
// after the expanded name; the window's prefix is the template PREFIX{name}.
#include <QString>
#include <QStringList>

#include <functional>

namespace velorin {

enum TNameTemplateFault {
    ntOk,
    ntEmpty,           // no template, or one that gives an empty name
    ntUnknownField,    // {something} not among the fields; `field` names it
    ntUnclosedBrace,   // a { without its }, or a } without its {
    ntLeavesFolder,    // a / or \ in the template, or a name that is . or ..
    ntSameForAll,      // neither {name} nor {n}: every photo would get the one name
};

struct TNameTemplateCheck {
    TNameTemplateFault fault = ntOk;
    QString field;
};

struct TNameFacts {
    QString name;  // without its extension
    QString ext;   // without its dot
    int width = 0, height = 0;
    int number = 0;
    QString date;  // yyyy-mm-dd
    QString folder;
};

// Before the run: what would make the template give no name, a name outside the target folder or
// one name to many photos.
TNameTemplateCheck CheckNameTemplate(const QString& nameTemplate);

// The file name (with ".ext" added when `facts.ext` is not empty) for a template that passed the
// check; empty when the result is still no plain file name (for instance {folder} of the root).
QString ExpandNameTemplate(const QString& nameTemplate, const TNameFacts& facts);

// For --existing rename: the name with " (2)", " (3)", ... before its extension, the first one that
// `taken` says is free; empty when all up to " (9999)" are taken.
QString FreeName(const QString& fileName, const std::function<bool(const QString& name)>& taken);

// The name without its extension and the extension without its dot, split at the last dot
// (a leading dot starts no extension: ".profile" has none).
QString NameWithoutExtension(const QString& fileName);
QString ExtensionOf(const QString& fileName);

}  // namespace velorin
