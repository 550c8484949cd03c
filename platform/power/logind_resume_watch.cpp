/*
 * Listens on the system bus for the login manager's PrepareForSleep signal from construction until
 * destruction. Each false value, sent after a wake-up, becomes a call of the stored callback;
 * true, sent before sleep, is ignored.
 */
#include "platform/power/resume_watch.h"

#include <QDBusConnection>
#include <QObject>

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";

class CLogindResumeWatch final : public QObject, public IResumeWatch {
    Q_OBJECT
public:
    CLogindResumeWatch() {
        QDBusConnection bus = QDBusConnection::systemBus();
        // Without a system bus nothing is subscribed, and the callback never runs.
        if (bus.isConnected())
            bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this,
                        SLOT(OnPrepareForSleep(bool)));
    }
    ~CLogindResumeWatch() override {
        QDBusConnection bus = QDBusConnection::systemBus();
        // Disconnects with the same arguments as the connect, so no signal reaches a destroyed
        // object.
        if (bus.isConnected())
            bus.disconnect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this,
                           SLOT(OnPrepareForSleep(bool)));
    }
    void OnResume(std::function<void()> onResume) override { m_onResume = std::move(onResume); }

private slots:
    // true before the system sleeps, false after it woke.
    void OnPrepareForSleep(bool sleeping) {
        if (!sleeping && m_onResume) m_onResume();
    }

private:
    std::function<void()> m_onResume;
};

}  // namespace

std::unique_ptr<IResumeWatch> MakeLogindResumeWatch() {
    return std::make_unique<CLogindResumeWatch>();
}

}  // namespace platform

#include "logind_resume_watch.moc"
