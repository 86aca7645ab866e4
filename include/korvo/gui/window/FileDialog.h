// Choosing files to open or a name to save under. A window system offers a
// file-dialog factory under "korvo.gui.FileDialogFactory"; its package keeps
// it in fileDialogFactory while it runs. A dialog is configured, shown
// modally with show and read back. GUI thread only.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/window/FileDialogFilter.h"

#include <cstdint>

namespace korvo::gui {

class IWindow;

// Modes: a save dialog, any other value an open dialog.
inline constexpr int32_t fileDialogSave = 1;
// Option bits.
inline constexpr int32_t fileDialogNoOverwritePrompt = 1;
inline constexpr int32_t fileDialogMultipleSelection = 2;

class IFileDialog : public virtual IBase {
public:
    // The owner without a reference (one held before is released).
    virtual void setOwnerFrail(IWindow* owner) = 0;
    virtual void setOwner(IWindow* owner) = 0;
    virtual IWindow* getOwner() = 0;
    virtual void setMode(int32_t mode) = 0;
    virtual int32_t getMode() = 0;
    virtual void setOptions(int32_t options) = 0;
    virtual int32_t getOptions() = 0;
    virtual void addFilter(IFileDialogFilter* filter) = 0;
    virtual void insertFilter(int32_t index, IFileDialogFilter* filter) = 0;
    virtual void removeFilter(IFileDialogFilter* filter) = 0;
    virtual void removeFilterAt(int32_t index) = 0;
    virtual void removeAllFilters() = 0;
    virtual int32_t getFilterCount() = 0;
    // Null when the entry is no filter.
    virtual P<IFileDialogFilter> getFilter(int32_t index) = 0;
    virtual P<IEnum> enumFilters() = 0;
    // 0-based; after show the filter the user left selected.
    virtual void setFilterIndex(int32_t index) = 0;
    virtual int32_t getFilterIndex() = 0;
    // With its dot (".jpg"); appended to a saved name without one.
    virtual void setDefaultExtension(const String& extension) = 0;
    virtual String getDefaultExtension() = 0;
    // Copied; after show the folder of the choice.
    virtual void setInitialFolder(const IURI* folder) = 0;
    virtual P<IURI> getInitialFolder() = 0;
    // Copied; pre-fills the name; after show the first chosen file.
    virtual void setFile(const IURI* file) = 0;
    virtual P<IURI> getFile() = 0;
    virtual P<IEnum> enumSelectedFiles() = 0;
    // True when the user chose.
    virtual bool show() = 0;
};

class IFileDialogFactory : public virtual IBase {
public:
    // A new, unshown dialog; the URIs are copied when given, the extension
    // taken when it is not empty.
    virtual P<IFileDialog> createFileDialog(int32_t mode, int32_t options, const IURI* file,
                                            const String& defaultExtension, const IURI* initialFolder) = 0;
};

// Set while the window system's package runs; null before and after.
extern P<IFileDialogFactory> fileDialogFactory;

}
