/*
 * Turns each progress step, message and run event into one compact JSON object written as a
 * flushed line, and reads such lines back, passing progress and messages to the given interfaces
 * and returning the rest in a TProgressLineEvent. The writer's stage names and keys are the very
 * strings Read_Progress_Line compares against, so a name changed on one side must change on the
 * other. Numbers read back are bounded: counts through count, the error status by clamping, so a
 * damaged line cannot give a negative or huge figure.
 */
#include "engine/pipeline/progress_lines.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonObject progressEvent(const char *stage)
{
    return {{u"event"_qs, u"progress"_qs}, {u"stage"_qs, QLatin1String(stage)}};
}

QJsonObject progressEvent(const char *stage, int done)
{
    QJsonObject event = progressEvent(stage);
    event.insert(u"done"_qs, done);
    return event;
}

// A count as sent: a whole number, anything else reads as 0.
int count(const QJsonObject &object, const QString &key)
{
    const double value = object.value(key).toDouble();
    // A NaN fails both comparisons and also gives 0; fractions are cut, so 2.7 reads as 2, while
    // -3 and 2000000 read as 0.
    return value >= 0 && value <= 1e6 ? int(value) : 0;
}

} // namespace

void TProgressLineWriter::write(const QJsonObject &event)
{
    // Compact JSON holds no newline of its own, so the added one ends exactly one event per line.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), FStream);
    // Flushed at once so the reading window sees each event as it happens, not when a buffer
    // fills.
    std::fflush(FStream);
}

void TProgressLineWriter::InitializeProgressForm(int pages, int searchEngines)
{
    QJsonObject event = progressEvent("init");
    event.insert(u"pages"_qs, pages);
    event.insert(u"searchEngines"_qs, searchEngines);
    write(event);
}

void TProgressLineWriter::SetSwitchedOffSteps(const TSwitchedOffSteps &off)
{
    QJsonObject event = progressEvent("switched-off");
    event.insert(u"validation"_qs, off.Validation);
    event.insert(u"search"_qs, off.Search);
    event.insert(u"rank"_qs, off.Rank);
    write(event);
}

void TProgressLineWriter::SetDownloadingProgress(int done) { write(progressEvent("download", done)); }
void TProgressLineWriter::SetValidatingProgress(int done) { write(progressEvent("validation", done)); }
void TProgressLineWriter::SetSearchPosProgress(int done) { write(progressEvent("search", done)); }
void TProgressLineWriter::SetAlexaProgress(int done) { write(progressEvent("rank", done)); }

void TProgressLineWriter::SetReportProgress(bool done)
{
    QJsonObject event = progressEvent("report");
    // Here "done" is a boolean, which the reader takes with toBool; count would read it as 0.
    event.insert(u"done"_qs, done);
    write(event);
}

void TProgressLineWriter::CloseProgress() { write(progressEvent("close")); }

void TProgressLineWriter::ShowInformation(const QString &text)
{
    write({{u"event"_qs, u"message"_qs}, {u"kind"_qs, u"information"_qs}, {u"text"_qs, text}});
}

void TProgressLineWriter::ShowStop(const QString &text)
{
    write({{u"event"_qs, u"message"_qs}, {u"kind"_qs, u"stop"_qs}, {u"text"_qs, text}});
}

void TProgressLineWriter::Folder(const QString &target, const QString &staging)
{
    write({{u"event"_qs, u"folder"_qs}, {u"target"_qs, target}, {u"staging"_qs, staging}});
}

void TProgressLineWriter::Alive() { write({{u"event"_qs, u"alive"_qs}}); }

void TProgressLineWriter::Finished(const TAnalysisOutcome &outcome)
{
    write({{u"event"_qs, u"finished"_qs},
           {u"outcome"_qs, Outcome_Kind_Name(outcome.Kind)},
           {u"report"_qs, outcome.ReportPath},
           {u"workingDirectory"_qs, outcome.WorkingDirectory},
           {u"errorAnswerStatus"_qs, outcome.ErrorAnswerStatus}});
}

bool Read_Progress_Line(const QByteArray &line, IAnalyseProgress &progress, IAnalyseMessages &messages,
                        TProgressLineEvent &event)
{
    // A line that is not JSON, or not an object, yields an empty object whose event is empty, so
    // it falls through to the final false.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    const QString kind = object.value(u"event"_qs).toString();
    if (kind == u"progress") {
        event.Kind = TProgressLineEvent::Progress;
        const QString stage = object.value(u"stage"_qs).toString();
        const int done = count(object, u"done"_qs);
        // The "done" read above is used by the counting stages only; init and switched-off read
        // their own keys.
        if (stage == u"init")
            progress.InitializeProgressForm(count(object, u"pages"_qs), count(object, u"searchEngines"_qs));
        else if (stage == u"switched-off")
            progress.SetSwitchedOffSteps({object.value(u"validation"_qs).toBool(), object.value(u"search"_qs).toBool(),
                                          object.value(u"rank"_qs).toBool()});
        else if (stage == u"download")
            progress.SetDownloadingProgress(done);
        else if (stage == u"validation")
            progress.SetValidatingProgress(done);
        else if (stage == u"search")
            progress.SetSearchPosProgress(done);
        else if (stage == u"rank")
            progress.SetAlexaProgress(done);
        else if (stage == u"report")
            progress.SetReportProgress(object.value(u"done"_qs).toBool());
        else if (stage == u"close")
            progress.CloseProgress();
        else
            return false;
        // An unknown stage has already set Kind to Progress, but still returns false so the caller
        // ignores it.
        return true;
    }
    if (kind == u"message") {
        event.Kind = TProgressLineEvent::Message;
        const QString text = object.value(u"text"_qs).toString();
        // Any kind other than "stop", including a missing one, is shown as information.
        if (object.value(u"kind"_qs).toString() == u"stop")
            messages.ShowStop(text);
        else
            messages.ShowInformation(text);
        return true;
    }
    if (kind == u"folder") {
        event.Kind = TProgressLineEvent::Folder;
        event.Target = object.value(u"target"_qs).toString();
        event.Staging = object.value(u"staging"_qs).toString();
        return true;
    }
    if (kind == u"alive") {
        event.Kind = TProgressLineEvent::Alive;
        return true;
    }
    if (kind == u"finished") {
        event.Kind = TProgressLineEvent::Finished;
        event.Outcome.Kind = Outcome_Kind_From_Name(object.value(u"outcome"_qs).toString());
        event.Outcome.ReportPath = object.value(u"report"_qs).toString();
        event.Outcome.WorkingDirectory = object.value(u"workingDirectory"_qs).toString();
        // Bounded to three digits: 1200 reads as 999, -5 as 0, and a missing key as 0.
        event.Outcome.ErrorAnswerStatus = std::clamp(object.value(u"errorAnswerStatus"_qs).toInt(), 0, 999);
        return true;
    }
    return false;
}
