/*
 * Times the first new window on a sway by listening to its IPC socket, and fingerprints its screen
 * through WaylandScreen. watchForMap() subscribes on the calling thread and then leaves the
 * connection to a listener thread, which records the time and ends at the first match. firstMap()
 * joins that thread before it looks at the result, so the two never use the connection at once.
 */
#include "support/SwayStartupWatch.h"

#include "harness/wayland/SwayCompositor.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Bench {

namespace {

// A message of sway's IPC, either way: the magic string, the payload's
// length and the message's type, both 32 bits in the machine's own order,
// then the payload. Events have the type's highest bit set.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 bytes of magic and two 4-byte numbers: 14 bytes.
constexpr qsizetype kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t);
constexpr uint32_t kSubscribe = 2;
constexpr uint32_t kWindowEvent = 0x80000003;
constexpr int kListenerPollMs = 5;

bool sendAll(int fd, const QByteArray &data)
{
    for (qsizetype sent = 0; sent < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + sent, size_t(data.size() - sent));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// A stream socket may deliver a message in pieces, so this reads on until `size` bytes are in. End
// of stream counts as failure.
bool readAll(int fd, char *into, qsizetype size)
{
    for (qsizetype got = 0; got < size;) {
        const ssize_t n = ::read(fd, into + got, size_t(size - got));
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// Reads one message: its type and payload; false if the connection failed.
bool readMessage(int fd, uint32_t &type, QByteArray &payload)
{
    char header[kHeaderSize];
    if (!readAll(fd, header, kHeaderSize) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    std::memcpy(&type, header + sizeof kMagic + sizeof length, sizeof type);
    payload.resize(length);
    return readAll(fd, payload.data(), length);
}

int connectTo(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The path must be shorter than sun_path, so that a zero byte from the initialisation still
    // ends it.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

SwayStartupWatch::SwayStartupWatch(const Harness::SwayCompositor &sway)
    : ipcSocket_(sway.ipcSocket()), screen_(sway.clientEnvironment())
{
}

SwayStartupWatch::~SwayStartupWatch()
{
    stopListening();
}

void SwayStartupWatch::watchForMap()
{
    // An earlier listener has to be joined before the flags are reset, or it would see stop_ go
    // back to false and carry on. On any failure below no thread is started, and firstMap()
    // returns nothing.
    stopListening();
    mapped_ = false;
    stop_ = false;
    events_ = connectTo(ipcSocket_);
    const QByteArray subscription = QByteArrayLiteral("[\"window\"]");
    QByteArray message(kMagic, sizeof kMagic);
    const uint32_t length = uint32_t(subscription.size()), type = kSubscribe;
    message.append(reinterpret_cast<const char *>(&length), sizeof length);
    message.append(reinterpret_cast<const char *>(&type), sizeof type);
    message.append(subscription);
    uint32_t replyType = 0;
    QByteArray reply;
    // The subscription is in force once sway has answered it.
    if (events_ < 0 || !sendAll(events_, message) || !readMessage(events_, replyType, reply) ||
        !QJsonDocument::fromJson(reply).object().value(QLatin1String("success")).toBool()) {
        stopListening();
        return;
    }
    // Started only after the reply has been read, so the connection has one reader at a time. An
    // event that arrives in between waits in the socket's buffer.
    listener_ = std::thread([this] {
        pollfd fd{events_, POLLIN, 0};
        while (!stop_ && !mapped_) {
            // The short timeout brings the loop back to check stop_ even when sway sends nothing.
            if (poll(&fd, 1, kListenerPollMs) <= 0)
                continue;
            uint32_t type = 0;
            QByteArray payload;
            if (!readMessage(events_, type, payload))
                return;
            if (type == kWindowEvent &&
                QJsonDocument::fromJson(payload).object().value(QLatin1String("change")).toString() ==
                    QLatin1String("new")) {
                // The time is stored before the flag, so whoever sees mapped_ set finds mapTime_
                // filled in.
                mapTime_ = Clock::now();
                mapped_ = true;
            }
        }
    });
}

void SwayStartupWatch::stopListening()
{
    // The order matters: the flag lets the thread end, the join waits for it, and only then is the
    // descriptor it reads from closed. Calling this again does no harm, as the thread is no longer
    // joinable and events_ is -1.
    stop_ = true;
    if (listener_.joinable())
        listener_.join();
    if (events_ >= 0)
        ::close(events_);
    events_ = -1;
}

std::optional<SwayStartupWatch::Clock::time_point> SwayStartupWatch::firstMap()
{
    // Leaves mapped_ and mapTime_ as they are, so a second call gives the same answer until
    // watchForMap() resets the flag.
    stopListening();
    if (!mapped_)
        return std::nullopt;
    return mapTime_;
}

quint64 SwayStartupWatch::screenPrint()
{
    return printOf(screen_.grab());
}

} // namespace Bench
