#pragma once
// Sets this test process's proxy variables for one scope and puts back what
// was there: the variables named get the values given, the rest of the
// family is unset (the machine's own may be set or not).
#include <QByteArray>

#include <map>
#include <string>

using TProxyVariables = std::map<std::string, QByteArray>;

class TScopedProxyEnvironment {
public:
    explicit TScopedProxyEnvironment(const TProxyVariables &values)
    {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY",
                                 "REQUEST_METHOD"}) {
            FSaved[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
            const auto given = values.find(name);
            if (given != values.end())
                qputenv(name, given->second);
            else
                qunsetenv(name);
        }
    }
    ~TScopedProxyEnvironment()
    {
        for (const auto &[name, value] : FSaved) {
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
    }
    TScopedProxyEnvironment(const TScopedProxyEnvironment &) = delete;
    TScopedProxyEnvironment &operator=(const TScopedProxyEnvironment &) = delete;

private:
    std::map<std::string, QByteArray> FSaved; // a null value: was not set
};
