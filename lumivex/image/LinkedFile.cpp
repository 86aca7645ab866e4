#include "lumivex/image/LinkedFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lvx {

namespace {

// As many links as the kernel follows in one path.
constexpr int maxLinksFollowed = 40;

// The link's text; nothing when it cannot be read.
std::optional<std::string> linkText(const std::string& path, const struct stat& link)
{
    std::string text(static_cast<size_t>(link.st_size) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0)
            return std::nullopt;
        // A link that grew in between is read again, into more room.
        if (static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

}

std::optional<std::string> linkedFilePath(const std::string& path)
{
    std::string current = path;
    for (int followed = 0; followed <= maxLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        const std::optional<std::string> target = linkText(current, status);
        if (!target || target->empty())
            return std::nullopt;
        if (target->front() == '/') {
            current = *target;
        } else {
            const size_t slash = current.find_last_of('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + *target;
        }
    }
    return std::nullopt;
}

}
