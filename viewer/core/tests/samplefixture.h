#pragma once

// Three samples whose panel text and CSV lines are checked byte for byte,
// and a guard that points the C runtime's locale variables at a locale for
// one test and puts them back afterwards.

#include "logscope_core/clogscopedoc.h"

#include <QByteArray>
#include <QProcess>

#include <array>

namespace logscope {

inline const std::array<LogSample, 3> kFixtureSamples{{
    {{42,    850,   -15, 12345, 500, 4500, 0,   5000, 10130, 32767, 215,
      10250, -2732, 400, 1234,  -1,  250,  -25, 0,    3,     25,    -32768}},
    {},
    {{255, -32768, 32767, -1,     -32768, 32767, 1,      999,   -100, -32768, -2732,
      1,   5,      -5,    -12345, 32767,  100,   -32768, 32767, -1,   1,      0}},
}};

inline LoadedLog fixtureLog()
{
    return LoadedLog{std::vector<LogSample>(kFixtureSamples.begin(), kFixtureSamples.end())};
}

inline bool localeInstalled(const QString &name)
{
    QProcess locale;
    locale.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    if (!locale.waitForFinished())
        return false;
    const QString installed = QString::fromLocal8Bit(locale.readAllStandardOutput()).toLower();
    return installed.split(u'\n').contains(name.toLower());
}

class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const QByteArray &locale)
    {
        for (const char *name : kNames) {
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("LC_ALL", locale);
    }
    ~LocaleEnvironment()
    {
        for (const Saved &saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    static constexpr const char *kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
};

} // namespace logscope
