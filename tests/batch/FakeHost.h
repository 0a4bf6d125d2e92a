#pragma once
#include <functional>

#include <QStringList>

#include "batch/BatchHost.h"
#include "batch/SourceFiles.h"

namespace velorin::test {

// The window's controls as plain fields; log lines are kept, questions answered in advance.
class FakeHost : public IBatchHost {
public:
    QString source, destination, prefix = QStringLiteral("N_");
    QStringList files;
    int width = 640, height = 480, quality = 75, method = 3;
    bool crop = false, dpi72 = false, stripExif = false, stripIptc = false, usePrefix = false;
    QList<TLogLine> lines;
    QStringList infoBoxes, questions;
    bool answer = false;
    bool progress = false;
    QString startCaption = QStringLiteral("Start"), testCaption = QStringLiteral("Test");
    bool startDisabled = false, testDisabled = false, listReread = false;
    std::function<void(const QString&)> onLog;  // runs inside LogEvent, like a press handled there

    void ListFiles() { files = ListSourceFiles(source); }

    QString SourceFolder() override { return source; }
    void SetSourceFolder(const QString& f) override { source = f; }
    QString DestinationFolder() override { return destination; }
    void SetDestinationFolder(const QString& f) override { destination = f; }
    int FileCount() override { return static_cast<int>(files.size()); }
    QString FileName(int i) override { return files.value(i); }
    int TargetWidth() override { return width; }
    int TargetHeight() override { return height; }
    int Quality() override { return quality; }
    int MethodIndex() override { return method; }
    QString MethodText() override
    {
        static const char* names[] = {"Rychle", "Bilineárně", "Bikubicky", "Lanczos3"};
        return method >= 0 ? QString::fromUtf8(names[method]) : QString();
    }
    bool Crop() override { return crop; }
    bool Dpi72() override { return dpi72; }
    bool StripExif() override { return stripExif; }
    bool StripIptc() override { return stripIptc; }
    bool UsePrefix() override { return usePrefix; }
    QString Prefix() override { return prefix; }
    void LogEvent(const QString& text, LogSeverity s) override
    {
        lines.append({s, QString(), text});
        if (onLog) onLog(text);
    }
    void ClearLog() override { lines.clear(); }
    void ProcessEvents() override {}
    void InfoBox(const QString& t) override { infoBoxes << t; }
    bool AskYesNo(const QString& t) override
    {
        questions << t;
        return answer;
    }
    bool ProgressVisible() override { return progress; }
    void SetProgressVisible(bool v) override { progress = v; }
    void SetProgressPosition(int) override {}
    void SetBusyCursor(bool) override {}
    QString StartCaption() override { return startCaption; }
    void SetStartCaption(const QString& c) override { startCaption = c; }
    void DisableStart() override { startDisabled = true; }
    QString TestCaption() override { return testCaption; }
    void SetTestCaption(const QString& c) override { testCaption = c; }
    void DisableTest() override { testDisabled = true; }
    void ShowNewSourceFolder() override { listReread = true; }

    QStringList Texts() const
    {
        QStringList t;
        for (const auto& l : lines) t << l.text;
        return t;
    }
};

}  // namespace velorin::test
