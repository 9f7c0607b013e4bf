#include "cli/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace cli {

namespace {

// Links followed at most, as the kernel's own limit (ELOOP beyond).
constexpr int kMaxLinks = 40;

constexpr const char* kPlantedLink = "a link of another user in a folder everyone may write to (sticky); not followed";
constexpr const char* kNotRegular = "not a regular file (a device, a FIFO or a socket); not written";

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's rule for following the link at path (lstat in link): refused when it sits in a
// sticky world-writable folder and belongs neither to the user running nor to the folder's
// owner.
bool may_follow(const std::string& path, const struct stat& link) {
    struct stat folder {};
    if (stat(folder_of(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The file a write to path replaces or creates, following links by the rule above. Sets
// *target and, where it exists, *existing; returns the reason for refusing otherwise.
std::optional<std::string> resolve(const std::string& path, std::string* target, std::optional<struct stat>* existing) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return std::string(std::strerror(errno));
            *target = current;
            existing->reset();
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (!may_follow(current, info))
                return std::string(kPlantedLink);
            char buffer[4096];
            const ssize_t length = readlink(current.c_str(), buffer, sizeof buffer);
            if (length < 0)
                return std::string(std::strerror(errno));
            if (static_cast<std::size_t>(length) == sizeof buffer)
                return std::string(std::strerror(ENAMETOOLONG));
            const std::string link(buffer, static_cast<std::size_t>(length));
            current = link.front() == '/' ? link : folder_of(current) + "/" + link;
            continue;
        }
        if (S_ISDIR(info.st_mode))
            return std::string(std::strerror(EISDIR));
        if (!S_ISREG(info.st_mode))
            return std::string(kNotRegular);
        *target = current;
        *existing = info;
        return std::nullopt;
    }
    return std::string(std::strerror(ELOOP));
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote == 0)
            errno = EIO;
        if (wrote <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

std::string write_file_safely(const std::string& path, std::string_view bytes) {
    const auto failed = [&](const std::string& reason) { return path + ": " + reason; };
    std::string target;
    std::optional<struct stat> existing;
    if (const std::optional<std::string> refused = resolve(path, &target, &existing))
        return failed(*refused);

    // mkstemp creates with O_EXCL: a name planted meanwhile makes it try another, never
    // follow it.
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return failed(std::strerror(errno));
    mode_t mode = 0;
    if (existing) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (fchmod(fd, mode) != 0 || !write_all(fd, bytes) || fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    // rename replaces whatever is at target then, a link included, without following it.
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return failed(std::strerror(error != 0 ? error : EIO));
    }
    return std::string();
}

}  // namespace cli
