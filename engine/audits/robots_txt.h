#pragma once
// A robots.txt file: its lines checked against the directive grammar, and
// the rules it gives a crawler for a path.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TRobotsTxtProblem {
    int Line = 0;   // 1-based
    QString Text;   // the line as written (shortened)
    QString Reason;
};

struct TRobotsTxtRule {
    bool Allow = false;
    QString Pattern;
};

struct TRobotsTxtGroup {
    QStringList Agents; // lower case
    QList<TRobotsTxtRule> Rules;
};

struct TRobotsTxt {
    QList<TRobotsTxtProblem> Problems;
    QList<TRobotsTxtGroup> Groups;
};

TRobotsTxt Parse_Robots_Txt(const QByteArray &content);

// Whether `crawler` (lower case) may fetch `pathAndQuery`: the groups naming
// the crawler, else those for "*"; the longest matching pattern wins, and
// allow wins a tie.
bool Robots_Txt_Allows(const TRobotsTxt &robots, const QString &crawler, const QString &pathAndQuery);

// Whether `pattern` ("*" any run of characters, a final "$" the end) matches
// the beginning of `path`.
bool Robots_Pattern_Matches(const QString &pattern, const QString &path);
