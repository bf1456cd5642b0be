#pragma once
// The popularity lookup service's request and reply: a signed GET per page
// address, answered with "Rank:" and "Backlinks:" lines.
#include <QString>

#include "engine/popularity/popularity_settings.h"

// MD5 of the address as held followed by the shared word, 32 lower-case hex digits.
QString PopularityRequestSignature(const QString &pageAddress, const QString &sharedWord);

// "http://" host "/awis/getalexa.php?site=" encoded address "&hash=" signature.
QString PopularityRequestUrl(const TPopularitySettings &settings, const QString &pageAddress);

struct TPopularityFigures {
    qint64 Rank = 0;
    qint32 Backlinks = 0;
};

// Reads the reply lines; absent or non-numeric values give 0, the last line
// of a kind wins.
TPopularityFigures ParsePopularityReply(const QString &reply);
