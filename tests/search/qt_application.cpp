// One QCoreApplication for the whole test program (the network client and
// the stand-in servers want one).
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "search";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment *const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

// Under LeakSanitizer: OpenSSL keeps one set of per-thread state from a failed
// handshake until after exit (it does not grow with the number of requests).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libcrypto.so\n";
}
