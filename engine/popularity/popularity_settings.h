#pragma once
// Where the popularity lookup service is, as plain values that a request can
// carry without the worker (engine/popularity/alexa_thread.h).
#include <QString>

// Where the lookup service is and the word it shares with us. The word is a
// secret: it goes into the signature only, never into a log or a message.
struct TPopularitySettings {
    QString Host;        // host[:port] of the service; empty: no lookups at all
    QString SharedWord;  // 11 lower-case letters agreed with the service
};
