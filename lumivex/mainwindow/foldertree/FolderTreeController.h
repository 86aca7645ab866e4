// The folder tree's controller: it owns the implementation, which does all
// the work, and the framework window that hosts the tree control, whose
// inner-window manager the implementation is. GUI thread only.
#pragma once

#include "lumivex/mainwindow/foldertree/FolderTree.h"

#include "korvo/Object.h"
#include "korvo/P.h"

#include <cstdint>

namespace lvx {

class CWXContainer;

class CFolderTreeController : public korvo::CObject, public IFolderTreeController {
public:
    class CImpl;
    class CMyTreeCtrl;
    class CItemData;

    // Colours are 0x00BBGGRR.
    CFolderTreeController(int32_t textColor, int32_t backColor);
    ~CFolderTreeController() override;
    CFolderTreeController(const CFolderTreeController&) = delete;
    CFolderTreeController& operator=(const CFolderTreeController&) = delete;

    void refresh() override;
    korvo::P<korvo::IURI> getSelectedURI(bool anyScheme) override;
    bool selectURI(const korvo::IURI* uri) override;
    korvo::CCallbackRecord*& getSelectionCallbacks() override;

    CWXContainer* getContainer() const;
    CImpl& getImplementation() const;

private:
    korvo::P<CImpl> m_impl;
    korvo::P<CWXContainer> m_container;
};

}
