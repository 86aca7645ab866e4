/*
 * Holds the settings of file, folder and message dialogs and provides the factories that create
 * them. URIs passed in are cloned through copyOf, so a dialog does not share them with its caller.
 * Filters and selected files are handed out as enumerations over freshly filled arrays, apart from
 * the dialog's own lists.
 */
#include "korvo/native/Dialogs.h"

#include "korvo/Array.h"
#include "korvo/native/NotAvailable.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

// Null stays null, which lets callers pass it to mean no file or folder.
P<IURI> copyOf(const IURI* uri)
{
    return uri ? uri->clone() : P<IURI>();
}

}

// m_kept holds a reference only when keep is true. A call with keep false also gives up the window
// kept by an earlier call.
void CDialogOwner::set(IWindow* owner, bool keep)
{
    m_owner = owner;
    m_kept = keep ? P<IWindow>(owner) : P<IWindow>();
}

CFileDialog::CFileDialog(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                         const IURI* initialFolder)
    : m_mode(mode)
    , m_options(options)
    , m_defaultExtension(String::emptyUTF8())
    , m_initialFolder(copyOf(initialFolder))
    , m_file(copyOf(file))
{
    // A null extension is treated like an empty one, so the member keeps its initial emptyUTF8()
    // and is not null.
    if (!defaultExtension.isNull() && !defaultExtension.isEmpty())
        m_defaultExtension = defaultExtension;
}

void CFileDialog::addFilter(IFileDialogFilter* filter)
{
    m_filters.emplace_back(filter);
}

void CFileDialog::insertFilter(int32_t index, IFileDialogFilter* filter)
{
    // Out-of-range indexes move to the nearest end: with three filters, -5 inserts at 0 and 10
    // appends at 3. The negative case is handled before the cast, which would otherwise turn -5
    // into a huge number and append.
    const auto at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, m_filters.size());
    m_filters.emplace(m_filters.begin() + static_cast<std::ptrdiff_t>(at), filter);
}

// Compares by pointer and removes the first match only, so a filter added twice remains once. An
// unknown filter is ignored.
void CFileDialog::removeFilter(IFileDialogFilter* filter)
{
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [&](const P<IFileDialogFilter>& entry) { return entry.get() == filter; });
    if (found != m_filters.end())
        m_filters.erase(found);
}

// An index out of range changes nothing.
void CFileDialog::removeFilterAt(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_filters.size())
        m_filters.erase(m_filters.begin() + index);
}

// Gives null for an index out of range.
P<IFileDialogFilter> CFileDialog::getFilter(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_filters.size())
        return nullptr;
    return m_filters[static_cast<size_t>(index)];
}

P<IEnum> CFileDialog::enumFilters()
{
    // Filters added or removed later do not affect an enumeration already handed out.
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

bool CFileDialog::show()
{
    throwNotAvailable();
}

void CFolderDialog::setFolder(const IURI* folder)
{
    m_folder = copyOf(folder);
}

bool CFolderDialog::show()
{
    throwNotAvailable();
}

CMessageBox::CMessageBox(const String& title, const String& text, int32_t iconKind, int32_t buttonSet)
    : m_title(title)
    , m_text(text)
    , m_icon(iconKind)
    , m_buttons(buttonSet)
{
}

int32_t CMessageBox::show()
{
    throwNotAvailable();
}

P<IFileDialog> CFileDialogFactory::createFileDialog(int32_t mode, int32_t options, const IURI* file,
                                                    const String& defaultExtension, const IURI* initialFolder)
{
    return adopt<IFileDialog>(new CFileDialog(mode, options, file, defaultExtension, initialFolder));
}

P<IFolderDialog> CFolderDialogFactory::createFolderDialog(const String& text)
{
    return adopt<IFolderDialog>(new CFolderDialog(text));
}

P<IMessageBox> CMessageBoxFactory::createMessageBox(const String& title, const String& text, int32_t iconKind,
                                                    int32_t buttonSet)
{
    return adopt<IMessageBox>(new CMessageBox(title, text, iconKind, buttonSet));
}

// The box lives only for this call, so the caller must keep the owner alive just until it returns.
// A null owner leaves the box without one.
int32_t CMessageBoxFactory::showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind,
                                           int32_t buttonSet)
{
    const P<IMessageBox> box = createMessageBox(title, text, iconKind, buttonSet);
    if (owner)
        box->setOwnerFrail(owner);
    return box->show();
}

}
