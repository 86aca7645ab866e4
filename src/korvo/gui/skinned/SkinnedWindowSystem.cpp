/*
 * Implements a window system that supplies its own core control factories and leaves everything
 * else to a fallback window system. The constructor settles the fallback and registers the
 * factories. Factory lookups try the own ones first and then the fallback, while cursors, fonts,
 * drag and drop, screen queries and image drawing are passed straight on. The fallback is checked
 * once, at construction, and the forwarding methods rely on that.
 */
#include "korvo/gui/skinned/SkinnedWindowSystem.h"

#include "korvo/Errors.h"
#include "korvo/gui/skinned/controls/CoreButton.h"
#include "korvo/gui/skinned/controls/CoreCheckBox.h"
#include "korvo/gui/skinned/controls/CoreSelectField.h"
#include "korvo/gui/skinned/controls/CoreSliderBar.h"
#include "korvo/gui/skinned/controls/CoreTabViewFactory.h"
#include "korvo/gui/skinned/controls/CoreTextArea.h"
#include "korvo/gui/skinned/controls/CoreTextField.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo::gui::skin {

namespace {

// Null selects the default window system as it stands at this moment; replacing the default later
// does not affect an object already built. With neither available, construction fails.
P<IWindowSystem> fallbackOrDefault(IWindowSystem* fallback)
{
    P<IWindowSystem> windowSystem = fallback ? P<IWindowSystem>(fallback) : defaultWindowSystem;
    if (!windowSystem)
        throw CError(String::fromLatin1Literal("No default window system."));
    return windowSystem;
}

}

CWindowSystem::CWindowSystem(IWindowSystem* fallback) : m_fallback(fallbackOrDefault(fallback))
{
    // The cast to the factory interface comes first, so the IBase that is stored is the one
    // reached through that interface.
    addFactory(coreTextFieldFactoryKey,
               adopt<IBase>(static_cast<ICoreTextFieldFactory*>(new CCoreTextFieldFactory)));
    addFactory(coreTextAreaFactoryKey, adopt<IBase>(static_cast<ICoreTextAreaFactory*>(new CCoreTextAreaFactory)));
    addFactory(coreButtonFactoryKey, adopt<IBase>(static_cast<ICoreButtonFactory*>(new CCoreButtonFactory)));
    addFactory(coreSliderBarFactoryKey,
               adopt<IBase>(static_cast<ICoreSliderBarFactory*>(new CCoreSliderBarFactory)));
    addFactory(coreTabViewFactoryKey, adopt<IBase>(static_cast<ICoreTabViewFactory*>(new CCoreTabViewFactory)));
    addFactory(coreCheckBoxFactoryKey, adopt<IBase>(static_cast<ICoreCheckBoxFactory*>(new CCoreCheckBoxFactory)));
    addFactory(coreSelectFieldFactoryKey,
               adopt<IBase>(static_cast<ICoreSelectFieldFactory*>(new CCoreSelectFieldFactory)));
}

void CWindowSystem::addFactory(const char* key, const P<IBase>& factory)
{
    addCoreWindowFactory(String::fromLatin1Literal(key), factory);
}

P<IBase> CWindowSystem::getCoreWindowFactory(const String& id)
{
    // Asks the base class's find and not its get, so that an id unknown here yields null and the
    // fallback gets its turn. The qualified name matters too: a plain call would run the override
    // below, which already consults the fallback.
    if (P<IBase> factory = CWindowSystemBase::findCoreWindowFactory(id))
        return factory;
    return m_fallback->getCoreWindowFactory(id);
}

P<IBase> CWindowSystem::findCoreWindowFactory(const String& id)
{
    if (P<IBase> factory = CWindowSystemBase::findCoreWindowFactory(id))
        return factory;
    return m_fallback->findCoreWindowFactory(id);
}

P<IEnum> CWindowSystem::enumCoreWindowFactories(const String& id)
{
    P<IEnum> factories = CWindowSystemBase::enumCoreWindowFactories(id);
    // The two sources are not merged: a single own factory for the id hides the fallback's. With
    // one here and three there, the caller sees one.
    if (factories->hasMoreElements())
        return factories;
    return m_fallback->enumCoreWindowFactories(id);
}

P<IMouseCursor> CWindowSystem::getStandardCursor(int32_t index)
{
    return m_fallback->getStandardCursor(index);
}

P<IFont> CWindowSystem::getDefaultFont()
{
    return m_fallback->getDefaultFont();
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IMultiFormatData* data, int32_t mouseButton,
                                                             int32_t allowedEffects)
{
    return m_fallback->createDragDropOperation(data, mouseButton, allowedEffects);
}

CSize CWindowSystem::getScreenSize()
{
    return m_fallback->getScreenSize();
}

CPoint CWindowSystem::getCursorPosition()
{
    return m_fallback->getCursorPosition();
}

CRect CWindowSystem::getWorkArea()
{
    return m_fallback->getWorkArea();
}

P<IImageDraw> CWindowSystem::createImageDraw(CSize size)
{
    return m_fallback->createImageDraw(size);
}

}
