// Channels between a user's processes over Unix stream sockets. One message
// per connection: a header of two 32-bit numbers in the machine's order
// (code, byte count) and the bytes; the listener takes them and answers
// with one byte, the sender confirms with one byte that it saw the answer in
// time, and only then does the listener's handler run. A sender that gave up
// never confirms, so a message it reported as not taken is never handled.
//
//   sender                      listener
//   header, bytes  ---------->  reads them
//   reads the answer <--------  answer
//   (in time) confirmation --->  reads it, then runs the handler
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NamedObjects.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace winapi {

namespace {

// Larger messages are refused unread.
constexpr uint32_t largestMessage = 1u << 20;
// How long the listener waits for a connected sender's bytes and for its
// confirmation.
constexpr DWORD listenerReadTimeoutMs = 2000;
constexpr char answer = 1;
constexpr char confirmation = 2;

struct MessageHeader {
    uint32_t code;
    uint32_t size;
};

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

std::optional<sockaddr_un> channelAddress(const char16_t* name)
{
    const std::optional<std::string> path = namedObjectPath(name, ".channel");
    if (!path)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path->size() >= sizeof address.sun_path) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    return address;
}

void setTimeouts(int descriptor, DWORD timeoutMs)
{
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeoutMs / 1000);
    limit.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// False with errno set (EAGAIN after the time-out, 0 for an early end).
bool readAll(int descriptor, void* buffer, size_t size)
{
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t count = recv(descriptor, at, size, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = 0;
            return false;
        }
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool writeAll(int descriptor, const void* buffer, size_t size)
{
    const auto* at = static_cast<const char*>(buffer);
    while (size > 0) {
        const ssize_t count = send(descriptor, at, size, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool isSameUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

class SocketChannelListener : public ChannelListener, public WaitSource {
public:
    SocketChannelListener(int socket, std::string path, ChannelHandler handler)
        : m_socket(socket)
        , m_path(std::move(path))
        , m_handler(std::move(handler))
    {
        addWaitSource(this);
    }
    ~SocketChannelListener() override
    {
        removeWaitSource(this);
        unlink(m_path.c_str());
    }

    void prepare(std::vector<pollfd>& fds, int&) override { fds.push_back(pollfd{m_socket.get(), POLLIN, 0}); }

    void dispatch(const pollfd* fds, size_t count) override
    {
        for (size_t index = 0; index < count; ++index) {
            if (fds[index].fd == m_socket.get() && (fds[index].revents & POLLIN))
                acceptWaiting();
        }
    }

private:
    void acceptWaiting()
    {
        for (;;) {
            const int client = accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            serve(Descriptor(client));
        }
    }

    void serve(const Descriptor& client)
    {
        if (!isSameUser(client.get()))
            return;
        setTimeouts(client.get(), listenerReadTimeoutMs);
        MessageHeader header{};
        if (!readAll(client.get(), &header, sizeof header) || header.size > largestMessage)
            return;
        std::string bytes(header.size, '\0');
        if (!readAll(client.get(), bytes.data(), bytes.size()))
            return;
        char confirmed = 0;
        if (!writeAll(client.get(), &answer, sizeof answer) || !readAll(client.get(), &confirmed, sizeof confirmed)
            || confirmed != confirmation)
            return;
        m_handler(header.code, bytes);
    }

    Descriptor m_socket;
    std::string m_path;
    ChannelHandler m_handler;
};

}

std::unique_ptr<ChannelListener> listenOnChannel(const char16_t* name, ChannelHandler handler)
{
    const std::optional<sockaddr_un> address = channelAddress(name);
    if (!address)
        return nullptr;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        setLastErrorFromErrno(errno);
        return nullptr;
    }
    // Only a socket may be replaced, never another kind of file.
    struct stat status {};
    if (lstat(address->sun_path, &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            SetLastError(ERROR_FILE_EXISTS);
            return nullptr;
        }
        unlink(address->sun_path);
    }
    if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || listen(socket.get(), 8) != 0) {
        setLastErrorFromErrno(errno, address->sun_path);
        return nullptr;
    }
    return std::make_unique<SocketChannelListener>(socket.release(), address->sun_path, std::move(handler));
}

bool sendOnChannel(const char16_t* name, DWORD code, const std::string& bytes, DWORD timeoutMs)
{
    if (bytes.size() > largestMessage) {
        SetLastError(ERROR_BAD_LENGTH);
        return false;
    }
    const std::optional<sockaddr_un> address = channelAddress(name);
    if (!address)
        return false;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    setTimeouts(socket.get(), timeoutMs);
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // No socket, or one that nobody listens on any more.
        SetLastError(errno == ENOENT || errno == ECONNREFUSED ? ERROR_FILE_NOT_FOUND
                                                              : win32ErrorFromErrno(errno, address->sun_path));
        return false;
    }
    const MessageHeader header{code, static_cast<uint32_t>(bytes.size())};
    char reply = 0;
    if (!writeAll(socket.get(), &header, sizeof header) || !writeAll(socket.get(), bytes.data(), bytes.size())
        || !readAll(socket.get(), &reply, sizeof reply)) {
        SetLastError(errno == EAGAIN || errno == EWOULDBLOCK ? ERROR_TIMEOUT : ERROR_BROKEN_PIPE);
        return false;
    }
    // Taken: the listener handles the message once it has the confirmation.
    if (!writeAll(socket.get(), &confirmation, sizeof confirmation)) {
        SetLastError(ERROR_BROKEN_PIPE);
        return false;
    }
    return true;
}

}
