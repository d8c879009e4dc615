/*
 * Uses a file lock to decide which process is the running one, and a Unix socket to let later
 * starts reach it. `acquire` either takes the lock and binds the socket, or finds the lock held,
 * contacts the holder and comes back as Secondary. `listen` then hooks a Primary's socket into the
 * GLib main loop, where `on_connection` turns each accepted connection of the same user into one
 * callback. The two session bus functions at the end share no state with the lock.
 */
#include "app/shell/instance_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tovrin::shell {

namespace {

// A later start that finds the lock taken may meet a first start that has not bound its socket
// yet; it tries for a while before it gives up (it ends either way).
constexpr int connect_attempts = 40;
// The pause follows each failed try, so a later start waits about two seconds at most (40 times 50
// ms).
constexpr auto connect_pause = std::chrono::milliseconds(50);

// Returns false when the path and its terminating null do not fit: `sun_path` has 108 bytes on
// Linux, so 107 characters fit and 108 do not.
bool fill_address(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool tell_running_instance(const std::filesystem::path& socket_path) {
    sockaddr_un address;
    if (!fill_address(socket_path, address)) return false;
    for (int attempt = 0; attempt < connect_attempts; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The connection itself is the signal: `on_connection` closes it without reading these
            // nine bytes. MSG_NOSIGNAL turns a send to a closed peer into an error instead of a
            // SIGPIPE.
            const char message[] = "activate\n";
            const bool sent = ::send(fd, message, sizeof message - 1, MSG_NOSIGNAL) > 0;
            ::close(fd);
            return sent;
        }
        ::close(fd);
        std::this_thread::sleep_for(connect_pause);
    }
    return false;
}

bool same_user(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

}  // namespace

// The order matters. The watch goes before its descriptor closes, and the lock goes last, so that
// no new Primary can bind its socket before the unlink and lose it. A Secondary has no
// `socket_fd_` and so leaves the running instance's socket file alone.
InstanceLock::~InstanceLock() {
    if (watch_) g_source_remove(watch_);
    if (socket_fd_ >= 0) {
        ::close(socket_fd_);
        ::unlink(socket_path_.c_str());
    }
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

Result<std::unique_ptr<InstanceLock>, std::string> InstanceLock::acquire(
    const std::filesystem::path& folder, std::string_view id) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path lock_path = folder / (std::string(id) + ".lock");
    std::unique_ptr<InstanceLock> lock(new InstanceLock());
    lock->socket_path_ = folder / (std::string(id) + ".sock");
    lock->lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock->lock_fd_ < 0) {
        return Err{"cannot open " + lock_path.string() + ": " + std::strerror(errno)};
    }
    // The kernel drops this lock when the descriptor closes, even after a crash, so a lock file
    // left on disk blocks nobody.
    if (::flock(lock->lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            return Err{"cannot lock " + lock_path.string() + ": " + std::strerror(errno)};
        }
        lock->role_ = Role::Secondary;
        tell_running_instance(lock->socket_path_);
        return lock;
    }
    // The first start: a stale socket of an ended run is replaced.
    sockaddr_un address;
    // From here on a failure costs only the socket: the caller is still Primary and holds the
    // lock, but `listen` will do nothing.
    if (!fill_address(lock->socket_path_, address)) return lock;
    ::unlink(lock->socket_path_.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return lock;
    // The mask makes the socket file accessible to its owner only. It applies to the whole
    // process, so it is put back right after the bind.
    const mode_t old_mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(old_mask);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return lock;
    }
    lock->socket_fd_ = fd;
    return lock;
}

// Does nothing for a Secondary, without a socket, or when already listening. Starts that connected
// since `acquire` wait in the socket's backlog and are reported once the loop runs.
void InstanceLock::listen(std::function<void()> on_second_start) {
    if (role_ != Role::Primary || socket_fd_ < 0 || watch_) return;
    on_second_start_ = std::move(on_second_start);
    watch_ = g_unix_fd_add(
        socket_fd_, G_IO_IN,
        [](gint fd, GIOCondition condition, gpointer self) -> gboolean {
            return InstanceLock::on_connection(fd, condition, self);
        },
        this);
}

int InstanceLock::on_connection(int fd, unsigned, void* self) {
    auto* lock = static_cast<InstanceLock*>(self);
    // Empties the queue; the socket is non-blocking, so `accept4` fails instead of waiting once no
    // connection is left.
    for (;;) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        const bool heeded = same_user(client);
        ::close(client);
        if (heeded && lock->on_second_start_) lock->on_second_start_();
    }
    return G_SOURCE_CONTINUE;
}

bool session_bus_available() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    g_object_unref(bus);
    return true;
}

bool session_bus_name_owned(const std::string& name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    // Requiring the reply type "(b)" makes any other reply an error, so the unpacking below always
    // matches.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

}  // namespace tovrin::shell
