// Feeds fuzzed bytes to the local checker's readers of outside input: the
// Content-Type a web server sent for a page, the checker's answers (raw HTTP
// and its answer page, made fit for the report) and the port file, and
// checks what each promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/validation/local_checker_place.h"
#include "engine/validation/local_validation.h"
#include "engine/validation/loopback_http.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    // Whatever the server sent, the checker is told one header line.
    const QByteArray type = CheckerContentType(text);
    check(!type.contains('\r') && !type.contains('\n'));

    const TLoopbackAnswer answer = ParseLoopbackAnswer(bytes);
    check(answer.Status == 0 || (answer.Status >= 100 && answer.Status <= 999));
    check(answer.Body.size() <= (1 << 20));

    const QString kept = LocalAnswerForReport(text);
    check(!kept.contains(u"href=\"style.css\""));

    if (const auto address = CheckerAddressFromText(bytes))
        check(address->Port > 0 && address->Port <= 65535 && address->Pid > 0);
    return 0;
}
