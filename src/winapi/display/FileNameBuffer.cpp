/*
 * Converts between the raw UTF-16 buffers of OPENFILENAMEW and strings. Filters, initial name and
 * default extension are read from what the program supplied, while writeChosenFiles builds the
 * whole result in memory, checks its offsets and only then copies it out. A failed call therefore
 * leaves nFileOffset and nFileExtension as they were.
 */
#include "winapi/display/FileNameBuffer.h"

#include <algorithm>
#include <limits>

namespace winapi {

namespace {

size_t lengthOf(LPCWSTR text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

std::vector<std::u16string> splitPatterns(std::u16string_view text)
{
    std::vector<std::u16string> patterns;
    size_t start = 0;
    while (start <= text.size()) {
        // A missing ";" gives npos, cut to the text's size, so the last pattern needs no
        // separator. "*.c;;*.h" gives units 0 to 2, an empty piece at 4, then units 5 to 7; start
        // becomes 9 and the loop ends.
        const size_t end = std::min(text.find(u';', start), text.size());
        if (end > start)
            patterns.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

// The folder that holds every path, without "/" at its end unless it is the
// root.
std::u16string commonFolderOf(const std::vector<std::u16string>& paths)
{
    std::u16string folder = paths.front().substr(0, paths.front().rfind(u'/') + 1);
    for (const std::u16string& path : paths) {
        // The "/" kept at the end makes whole names match, so "/a/b/" is no prefix of "/a/bc/x".
        // For "/a/b/x" and "/a/c/y" the folder "/a/b/" loses its last name and becomes "/a/",
        // which fits both; the result is "/a".
        while (path.compare(0, folder.size(), folder) != 0) {
            folder.pop_back();
            folder.erase(folder.rfind(u'/') + 1);
        }
    }
    if (folder.size() > 1)
        folder.pop_back();
    return folder;
}

// The offset of the extension in the name at `nameStart` (after its last
// "."), or of the terminator when the name has none.
size_t extensionOffset(const std::u16string& path, size_t nameStart)
{
    // A dot before the name belongs to a folder: in "/a.d/readme" it is at 2 and the name starts
    // at 5, so there is no extension.
    const size_t dot = path.rfind(u'.');
    return dot == std::u16string::npos || dot < nameStart ? path.size() : dot + 1;
}

bool storeText(const std::u16string& text, OPENFILENAMEW& dialog, DWORD& error)
{
    if (text.size() > dialog.nMaxFile) {
        error = FNERR_BUFFERTOOSMALL;
        // The size includes the terminators: "/a/b.txt" needs 8 + 2 = 10 units, so with nMaxFile 9
        // the first unit becomes 10.
        if (dialog.lpstrFile && dialog.nMaxFile >= 1 && text.size() <= std::numeric_limits<WCHAR>::max())
            dialog.lpstrFile[0] = static_cast<WCHAR>(text.size());
        return false;
    }
    std::copy(text.begin(), text.end(), dialog.lpstrFile);
    return true;
}

}

std::vector<FileFilter> parseFileFilters(LPCWSTR list)
{
    std::vector<FileFilter> filters;
    if (!list)
        return filters;
    for (LPCWSTR at = list; *at;) {
        const size_t descriptionLength = lengthOf(at);
        LPCWSTR patterns = at + descriptionLength + 1;
        if (!*patterns)
            break;
        const size_t patternsLength = lengthOf(patterns);
        filters.push_back(FileFilter{std::u16string(at, descriptionLength),
                                     splitPatterns(std::u16string_view(patterns, patternsLength))});
        at = patterns + patternsLength + 1;
    }
    return filters;
}

std::u16string initialFileText(const OPENFILENAMEW& dialog)
{
    if (!dialog.lpstrFile)
        return {};
    const LPCWSTR begin = dialog.lpstrFile;
    return std::u16string(begin, std::find(begin, begin + dialog.nMaxFile, u'\0'));
}

std::u16string withDefaultExtension(const std::u16string& path, LPCWSTR extension)
{
    if (!extension || !*extension)
        return path;
    // Without a "/", npos + 1 wraps to 0 and the whole path counts as the name.
    const size_t nameStart = path.rfind(u'/') + 1;
    if (path.find(u'.', nameStart) != std::u16string::npos)
        return path;
    return path + u'.' + extension;
}

bool writeChosenFiles(const std::vector<std::u16string>& paths, OPENFILENAMEW& dialog, DWORD& error)
{
    if (paths.empty()) {
        error = FNERR_INVALIDFILENAME;
        return false;
    }
    std::u16string text;
    size_t nameOffset = 0;
    size_t extension = 0;
    if (paths.size() == 1) {
        const std::u16string& path = paths.front();
        nameOffset = path.rfind(u'/') + 1;
        extension = extensionOffset(path, nameOffset);
        text = path + u'\0' + u'\0';
    } else {
        const std::u16string folder = commonFolderOf(paths);
        // The root is its own separator; any other folder is followed by one. "/a/b" and "/a/c"
        // have the folder "/a", prefix 3 and nameOffset 3, and the extension offset stays 0.
        const size_t prefix = folder.size() == 1 ? 1 : folder.size() + 1;
        text = folder + u'\0';
        nameOffset = text.size();
        for (const std::u16string& path : paths)
            text += path.substr(prefix) + u'\0';
        text += u'\0';
    }
    constexpr size_t wordLimit = std::numeric_limits<WORD>::max();
    if (nameOffset > wordLimit || extension > wordLimit) {
        error = FNERR_INVALIDFILENAME;
        return false;
    }
    if (!storeText(text, dialog, error))
        return false;
    dialog.nFileOffset = static_cast<WORD>(nameOffset);
    dialog.nFileExtension = static_cast<WORD>(extension);
    return true;
}

}
