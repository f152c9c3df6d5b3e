// "测试连接" of the DICOM settings group and the worklist window against a
// peer on 127.0.0.1 that accepts the connection and never answers: the call
// ends with the timeout and says so in Chinese, the window thread stays free
// meanwhile, and a second click or another day while one call runs does not
// start a second call.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "app/ui/app_context.h"
#include "dicom/ui/dicom_settings_group.h"
#include "dicom/ui/worklist_window.h"
#include "tests/app/test_folders.h"
#include "tests/support/loopback.h"

using namespace Qt::StringLiterals;

namespace {

// Accepts every connection and keeps it open without a word; accepting is
// done by the window thread's event loop, so it only happens while that loop
// runs.
class SilentPeer {
public:
    SilentPeer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_listener, 8) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
        m_notifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            const int s = ::accept(m_listener, nullptr, nullptr);
            if (s >= 0)
                m_held.push_back(s);
        });
    }
    ~SilentPeer()
    {
        m_notifier.reset();
        for (int s : m_held)
            ::close(s);
        ::close(m_listener);
    }
    int port() const { return m_port; }
    int connections() const { return int(m_held.size()); }

private:
    int m_listener = -1;
    int m_port = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<int> m_held;
};

// The longest time the window thread went without running its timer, while
// waiting for condition.
template <typename F>
qint64 longestStall(F condition, int ms)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceTick.restart());
    });
    tick.start(10);
    test_support::waitFor(condition, ms);
    return qMax(longest, sinceTick.elapsed());
}

void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

// A stall this long would be a call made on the window thread (the peer keeps
// it for the whole timeout, 2 s or more); shorter ones are the loaded machine.
constexpr qint64 kStallLimit = 1500;

} // namespace

TEST(DicomSettingsGroup, EchoToAPeerThatNeverAnswersEndsWithTheTimeoutOneAtATime)
{
    SilentPeer peer;
    ASSERT_GT(peer.port(), 0);
    TestFolders folders;
    app::AppContext context(folders.workingFolders(), app::Layout::Compact);
    QWidget page;
    dicom::DicomSettingsGroup group(context, &page);
    for (const QString& prefix : {u"工作列表"_s, u"PACS"_s}) {
        type(group.findChild<QLineEdit*>(prefix + u"AE编辑框"_s), u"SILENT"_s);
        type(group.findChild<QLineEdit*>(prefix + u"主机编辑框"_s), u"127.0.0.1"_s);
        auto* port = group.findChild<QSpinBox*>(prefix + u"端口框"_s);
        port->setValue(peer.port());
        Q_EMIT port->editingFinished();
    }
    type(group.findChild<QLineEdit*>(u"本机AE编辑框"_s), u"US_ROOM1"_s);

    QSignalSpy finished(&group, &dicom::DicomSettingsGroup::testFinished);
    QElapsedTimer took;
    took.start();
    group.pacsTestButton()->click();
    EXPECT_TRUE(group.isTesting());
    EXPECT_FALSE(group.pacsTestButton()->isEnabled());
    EXPECT_FALSE(group.worklistTestButton()->isEnabled());
    ASSERT_TRUE(test_support::waitFor([&] { return peer.connections() == 1; }, 5000));
    // The other peer's button while the first test runs starts nothing.
    group.worklistTestButton()->click();

    const qint64 stall = longestStall([&] { return !finished.isEmpty(); }, 20000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_LT(stall, kStallLimit);
    EXPECT_GE(took.elapsed(), 4000); // the settings' 5 s, not a quick refusal
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_TRUE(group.resultLabel()->text().contains(u"秒内没有回应"_s)) << group.resultLabel()->text().toStdString();
    EXPECT_FALSE(group.isTesting());
    EXPECT_TRUE(group.pacsTestButton()->isEnabled());
    EXPECT_TRUE(group.worklistTestButton()->isEnabled());
}

TEST(WorklistWindow, QueryOfAPeerThatNeverAnswersEndsWithTheTimeoutAndAnotherDayWaitsForIt)
{
    SilentPeer peer;
    ASSERT_GT(peer.port(), 0);
    dicom::Settings s;
    s.ownAe = u"US_ROOM1"_s;
    s.worklist = {u"SILENT"_s, u"127.0.0.1"_s, peer.port()};
    s.timeoutSeconds = 2;
    auto window = std::make_unique<dicom::WorklistWindow>([&s] { return s; }, nullptr);
    QSignalSpy finished(window.get(), &dicom::WorklistWindow::queryFinished);
    auto* date = window->findChild<QDateEdit*>(u"工作列表日期"_s);
    ASSERT_NE(date, nullptr);

    window->query();
    EXPECT_TRUE(window->querying());
    ASSERT_TRUE(test_support::waitFor([&] { return peer.connections() == 1; }, 5000));
    // Another day while the query runs: asked for after it, not beside it.
    date->setDate(date->date().addDays(1));
    window->query();
    qint64 stall = longestStall([&] { return peer.connections() > 1 || !finished.isEmpty(); }, 15000);
    EXPECT_LT(stall, kStallLimit);
    EXPECT_TRUE(finished.isEmpty()) << "the first day's failure stands for a day no longer chosen";
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_TRUE(window->querying());

    stall = longestStall([&] { return !finished.isEmpty(); }, 15000);
    EXPECT_LT(stall, kStallLimit);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(window->querying());
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_TRUE(window->statusLabel()->text().startsWith(u"查询失败："_s)) << window->statusLabel()->text().toStdString();
    EXPECT_TRUE(window->statusLabel()->text().contains(u"没有回应"_s)) << window->statusLabel()->text().toStdString();

    // Closing the window while a query waits for its peer does not wait.
    window->query();
    ASSERT_TRUE(test_support::waitFor([&] { return peer.connections() == 3; }, 5000));
    QElapsedTimer closing;
    closing.start();
    window.reset();
    EXPECT_LT(closing.elapsed(), 500);
    // Its answer, arriving later, finds no window and is dropped.
    test_support::waitFor([] { return false; }, 2500);
}
