#include "cli/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace cli {

namespace {

// Links followed at most, as the kernel's own limit (ELOOP beyond).
constexpr int kMaxLinks = 40;

constexpr const char* kPlantedLink = "a link of another user in a folder everyone may write to (sticky); not followed";
// The temporary file: the target's name with this suffix, or where that is too long for the
// folder, this short name.
constexpr const char* kTemporarySuffix = ".XXXXXX";
constexpr const char* kShortTemporaryName = ".declimap.XXXXXX";
constexpr const char* kNotRegular = "not a regular file (a device, a FIFO or a socket); not written";

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The last part of a path: the file's name in its folder.
std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The longest name of a file in folder, bytes.
long name_limit(const std::string& folder) {
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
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

bool sameOutputFile(const std::string& first, const std::string& second) {
    if (first == second)
        return true;
    std::string first_target, second_target;
    std::optional<struct stat> first_file, second_file;
    if (resolve(first, &first_target, &first_file) || resolve(second, &second_target, &second_file))
        return false;
    if (first_file && second_file)
        return first_file->st_dev == second_file->st_dev && first_file->st_ino == second_file->st_ino;
    if (first_file || second_file)
        return false;
    // Neither exists yet: the same name in the same folder.
    struct stat first_folder {
    }, second_folder{};
    return name_of(first_target) == name_of(second_target) &&
           stat(folder_of(first_target).c_str(), &first_folder) == 0 &&
           stat(folder_of(second_target).c_str(), &second_folder) == 0 && first_folder.st_dev == second_folder.st_dev &&
           first_folder.st_ino == second_folder.st_ino;
}

std::string write_file_safely(const std::string& path, std::string_view bytes) {
    const auto failed = [&](const std::string& reason) { return path + ": " + reason; };
    std::string target;
    std::optional<struct stat> existing;
    if (const std::optional<std::string> refused = resolve(path, &target, &existing))
        return failed(*refused);

    // A name beyond the folder's limit was refused above (ENAMETOOLONG); the temporary name
    // beside it must fit that limit too.
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    const long name_max = name_limit(folder);
    // mkstemp creates with O_EXCL and mode 0600: a name planted meanwhile makes it try
    // another, never follow it, and nobody else reads or writes the file while it fills.
    const std::size_t suffix = std::strlen(kTemporarySuffix);
    std::string temporary = static_cast<long>(name.size() + suffix) <= name_max
                                ? target + kTemporarySuffix
                                : (folder == "/" ? "" : folder) + "/" + kShortTemporaryName;
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return failed(std::strerror(errno));
    // The new file is the user's own, as any file the user creates: 0666 less the umask,
    // never the replaced file's modes (another owner's setuid, setgid or world-write bits
    // would pass to a file of the user running).
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0666 & ~mask;
    int error = 0;
    if (!write_all(fd, bytes) || fsync(fd) != 0 || fchmod(fd, mode) != 0)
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
