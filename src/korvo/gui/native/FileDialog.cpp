// The file dialog over the layer's GetOpenFileNameW and GetSaveFileNameW.
//
// The name buffer holds 32768 units, of which the dialog may use 32766; the
// initial name is cut to fit. The default extension is also handed to the
// dialog, so that a save dialog asks about the name that will be written
// before it answers an existing file. The dialog's title is the running
// language's.
#include "korvo/gui/native/Dialogs.h"

#include "korvo/Array.h"
#include "korvo/CURI.h"
#include "korvo/Enumerations.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "winapi/comdlg32.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

constexpr size_t nameBufferUnits = 0x10000 / sizeof(char16_t);
constexpr DWORD nameBufferSize = 32766;
// The initial name and its terminator fit the size given to the dialog.
constexpr size_t initialNameLimit = nameBufferSize - 1;

std::u16string titleOf(int32_t mode)
{
    const String title = mode == fileDialogSave
        ? localize(String::fromLatin1Literal("korvo.gui.win32.CFileDialog.saveTitle"),
                   String::fromLatin1Literal("Save As"))
        : localize(String::fromLatin1Literal("korvo.gui.win32.CFileDialog.openTitle"),
                   String::fromLatin1Literal("Open"));
    return korvo::win32::wideTextOf(title);
}

// The dialog keeps its own clone, so later changes to the caller's URI do not reach it. Null stays
// null.
P<IURI> copyOf(const IURI* uri)
{
    return uri ? uri->clone() : P<IURI>();
}

std::u16string nativePathOf(const IURI* uri)
{
    return uri ? korvo::win32::wideTextOf(uriToNativePath(uri, false)) : std::u16string();
}

// The dialog's form of the extension: without its leading dot.
std::u16string dialogExtensionOf(const String& extension)
{
    std::u16string units = korvo::win32::wideTextOf(extension);
    if (!units.empty() && units.front() == u'.')
        units.erase(0, 1);
    return units;
}

}

CFileDialog::CFileDialog(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                         const IURI* initialFolder)
    : m_mode(mode)
    , m_options(options)
    , m_defaultExtension(String::emptyUTF8())
    , m_initialFolder(copyOf(initialFolder))
    , m_file(copyOf(file))
{
    // A null or empty extension leaves the empty string set above, so the code that reads it need
    // not test for null.
    if (!defaultExtension.isNull() && !defaultExtension.isEmpty())
        m_defaultExtension = defaultExtension;
}

void CFileDialog::addFilter(IFileDialogFilter* filter)
{
    m_filters.emplace_back(filter);
}

void CFileDialog::insertFilter(int32_t index, IFileDialogFilter* filter)
{
    // An index out of range is moved to the nearest end: with three filters, -2 inserts at 0 and 9
    // at 3. The negative case is handled before the cast, which would turn it into a huge number
    // and put the filter last.
    const auto at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, m_filters.size());
    m_filters.emplace(m_filters.begin() + static_cast<std::ptrdiff_t>(at), filter);
}

void CFileDialog::removeFilter(IFileDialogFilter* filter)
{
    // Compares by identity and removes the first match; a filter added twice stays in the list
    // once.
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [&](const P<IFileDialogFilter>& entry) { return entry.get() == filter; });
    if (found != m_filters.end())
        m_filters.erase(found);
}

void CFileDialog::removeFilterAt(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_filters.size())
        m_filters.erase(m_filters.begin() + index);
}

P<IFileDialogFilter> CFileDialog::getFilter(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_filters.size())
        return nullptr;
    return m_filters[static_cast<size_t>(index)];
}

P<IEnum> CFileDialog::enumFilters()
{
    // The enumeration runs over a copy, so changing the filters meanwhile does not disturb it.
    const P<IArray> filters = newArray();
    for (const P<IFileDialogFilter>& filter : m_filters)
        filters->add(filter);
    return filters->getEnum();
}

void CFileDialog::setInitialFolder(const IURI* folder)
{
    m_initialFolder = copyOf(folder);
}

void CFileDialog::setFile(const IURI* file)
{
    m_file = copyOf(file);
}

P<IEnum> CFileDialog::enumSelectedFiles()
{
    const P<IArray> files = newArray();
    for (const P<IURI>& file : m_selectedFiles)
        files->add(file);
    return files->getEnum();
}

// Builds the list in the form the dialog expects: description and patterns, each ended by a zero,
// patterns joined by semicolons, and one more zero after the last pair. A filter "Text" with two
// patterns gives Text\0*.txt;*.log\0\0.
std::u16string CFileDialog::filterText()
{
    std::u16string text;
    for (const P<IFileDialogFilter>& filter : m_filters) {
        text += korvo::win32::wideTextOf(filter->getDescription());
        text += u'\0';
        const P<IConstEnum> patterns = filter->enumPatterns();
        bool first = true;
        while (patterns && patterns->hasMoreElements()) {
            if (!first)
                text += u';';
            first = false;
            text += korvo::win32::wideTextOf(String(nextAs<IString>(patterns)));
        }
        text += u'\0';
    }
    // Without filters the text stays empty, which show() passes on as a null pointer.
    if (!text.empty())
        text += u'\0';
    return text;
}

// Shows the dialog and blocks until it is answered. A choice becomes the starting point of the
// next show(): its filter, folder and first file are remembered.
bool CFileDialog::show()
{
    const std::u16string filters = filterText();
    std::vector<char16_t> names(nameBufferUnits, u'\0');
    const std::u16string initialName = nativePathOf(m_file.get());
    // The buffer is filled with zeros and the copy stops at 32765 units, so a terminator follows
    // even a name that was cut.
    std::copy_n(initialName.begin(), std::min(initialName.size(), initialNameLimit), names.begin());
    const std::u16string initialFolder = nativePathOf(m_initialFolder.get());
    const std::u16string extension = dialogExtensionOf(m_defaultExtension);
    const std::u16string title = titleOf(m_mode);

    // The structure merely points at the strings and the buffer above; they must stay alive and
    // unmoved until the dialog returns.
    OPENFILENAMEW dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = m_owner.handle();
    dialog.lpstrFilter = filters.empty() ? nullptr : filters.c_str();
    // The dialog counts filters from 1, m_filterIndex from 0; the reverse step follows the call.
    // With m_filterIndex at 0 the first filter is preselected.
    dialog.nFilterIndex = filters.empty() ? 0 : static_cast<DWORD>(m_filterIndex + 1);
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = nameBufferSize;
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (m_options & fileDialogMultipleSelection)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    // The question before overwriting is on unless the option turns it off.
    if (!(m_options & fileDialogNoOverwritePrompt))
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    const BOOL chosen = m_mode == fileDialogSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Cancelling leaves the earlier selection, folder and filter as they were.
    if (!chosen)
        return false;
    m_filterIndex = static_cast<int32_t>(dialog.nFilterIndex) - 1;
    takeChoice(names, dialog.nFileOffset);
    return true;
}

// Splits the buffer into folder and names. One file comes as /home/a/x.txt with offset 8; several
// come as the folder, a zero and then the names, /home/a\0x.txt\0y.txt\0\0, also with offset 8.
void CFileDialog::takeChoice(const std::vector<char16_t>& names, WORD fileOffset)
{
    size_t folderLength = fileOffset;
    // With several files the unit before the first name is the zero that ends the folder, and it
    // is left out. Both layouts above then yield /home/a/, the second by the slash appended below.
    if (folderLength > 0 && names[folderLength - 1] == u'\0')
        --folderLength;
    std::u16string folder(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(folderLength));
    // "\" is an ordinary character of a name here.
    if (folder.empty() || folder.back() != u'/')
        folder += u'/';
    m_initialFolder = nativePathToURI(korvo::win32::stringOfWideText(folder));

    const std::u16string extension = korvo::win32::wideTextOf(m_defaultExtension);
    const bool appendExtension = m_mode == fileDialogSave && !extension.empty();
    m_selectedFiles.clear();
    // An empty name, that is, two zeros in a row, ends the list. If a name has no terminator,
    // std::find() stops at the end of the buffer and `at` moves past it, which ends the loop too.
    for (size_t at = fileOffset; at < names.size() && names[at] != u'\0';) {
        const auto end = std::find(names.begin() + static_cast<std::ptrdiff_t>(at), names.end(), u'\0');
        std::u16string name(names.begin() + static_cast<std::ptrdiff_t>(at), end);
        at = static_cast<size_t>(end - names.begin()) + 1;
        // A dot anywhere in the name counts as an extension. With the default .txt, report is
        // saved as report.txt, while report.v2 stays as it is.
        if (appendExtension && name.find(u'.') == std::u16string::npos)
            name += extension;
        m_selectedFiles.push_back(nativePathToURI(korvo::win32::stringOfWideText(folder + name)));
        // Without multiple selection the first name is the whole choice.
        if (!(m_options & fileDialogMultipleSelection))
            break;
    }
    // Without a name m_file gets an empty URI and not null.
    m_file = m_selectedFiles.empty() ? adopt<IURI>(new CURI) : m_selectedFiles.front();
}

}
