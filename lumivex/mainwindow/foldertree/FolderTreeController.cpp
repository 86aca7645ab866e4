/*
 * Wires the folder tree together and passes the controller's calls on to CImpl. The constructor
 * makes the implementation, gives it to a CWXContainer and then hands that container back to it as
 * the window for key events. createFolderTree picks the colours and adds the container to the
 * parent window.
 */
#include "lumivex/mainwindow/foldertree/FolderTreeController.h"

#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"
#include "lumivex/shell/wx/WXContainer.h"

#include "korvo/Color.h"

namespace lvx {

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;

}

CFolderTreeController::CFolderTreeController(int32_t textColor, int32_t backColor)
    : m_impl(korvo::adopt(new CImpl(textColor, backColor, this)))
    , m_container(korvo::adopt(new CWXContainer(m_impl)))
{
    m_impl->setKeyWindow(m_container.get());
}

CFolderTreeController::~CFolderTreeController()
{
    // The implementation keeps a raw pointer to this controller and is shared with the container,
    // so the pointer is cleared before the references are dropped.
    m_impl->clearController();
    m_container = nullptr;
    m_impl = nullptr;
}

void CFolderTreeController::refresh()
{
    m_impl->refresh();
}

korvo::P<korvo::IURI> CFolderTreeController::getSelectedURI(bool anyScheme)
{
    return m_impl->getSelectedURI(anyScheme);
}

bool CFolderTreeController::selectURI(const korvo::IURI* uri)
{
    return m_impl->selectURI(uri);
}

korvo::CCallbackRecord*& CFolderTreeController::getSelectionCallbacks()
{
    return m_impl->getSelectionCallbacks();
}

CWXContainer* CFolderTreeController::getContainer() const
{
    return m_container.get();
}

CFolderTreeController::CImpl& CFolderTreeController::getImplementation() const
{
    return *m_impl;
}

korvo::P<IFolderTreeController> createFolderTree(korvo::gui::IWindow* parent)
{
    korvo::CColor back(white);
    // The default is set again on false, so the result does not depend on what the call left in
    // its argument.
    if (!parent->getBackColor(back))
        back = korvo::CColor(white);
    korvo::CColor text(black);
    if (!parent->getTextColor(text))
        text = korvo::CColor(black);
    const korvo::P<CFolderTreeController> controller = korvo::adopt(
        new CFolderTreeController(static_cast<int32_t>(text.getValue()), static_cast<int32_t>(back.getValue())));
    parent->addChild(controller->getContainer(), nullptr);
    return controller;
}

}
