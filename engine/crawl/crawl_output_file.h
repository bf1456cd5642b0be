#pragma once
// One output file of a crawl written in pieces: text is gathered into a
// bounded buffer and handed to the file as it fills, so that 100,000 pages
// never become one string. The file appears whole or not at all (QSaveFile).
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

class TCrawlOutputFile {
public:
    explicit TCrawlOutputFile(const QString &path);

    TCrawlOutputFile &operator<<(QStringView text);
    TCrawlOutputFile &operator<<(const QString &text) { return *this << QStringView(text); }
    TCrawlOutputFile &operator<<(const char *latin1);
    TCrawlOutputFile &operator<<(const QByteArray &utf8);

    // Writes what is left and replaces the file; false with `error` saying why
    // when anything failed on the way.
    bool Finish(QString &error);

private:
    void Flush();

    QSaveFile File;
    QByteArray Buffer;
    bool Failed = false;
};
