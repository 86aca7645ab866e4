/*
 * Keeps one on/off state per select field and makes fields that share a window sequence exclusive.
 * Selecting a field first deselects the others in its group, then tells the native core, stores
 * the state and calls the callbacks. The state is stored with or without a core. Deselecting
 * leaves the rest of the group alone, so a group may end up with nothing selected.
 */
#include "korvo/gui/widgets/CSelectField.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/Window.h"

#include <unordered_set>

namespace korvo::gui {

CSelectField::CSelectField(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextDisplay(properties, windowSystem)
{
}

CSelectField::CSelectField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                           const IValueList* properties, IWindowSystem* windowSystem)
    : CSelectField(properties, windowSystem)
{
    setup(text, parent, group, layoutParams, properties);
}

CSelectField::~CSelectField()
{
    CWindow::dispose();
    clearCallbacks(m_callbacks);
    m_selectGroup = nullptr;
    m_core = nullptr;
}

void CSelectField::setSelectGroup(IWindowSequence* group)
{
    // A field that is already selected when it joins wins over the group's present selection.
    m_selectGroup = group;
    if (m_bSelected)
        deselectOthers();
}

P<IWindowSequence> CSelectField::getSelectGroup()
{
    return m_selectGroup;
}

P<IWindowSequence> CSelectField::getSelectGroupConst() const
{
    return m_selectGroup;
}

void CSelectField::setSelected(bool selected)
{
    // This check also ends repeated calls: setting the present state reaches neither the core nor
    // the callbacks.
    if (selected == m_bSelected)
        return;
    // The group's callbacks may drop the last outside reference.
    const P<ISelectField> self(mustCast<ISelectField>(this));
    if (selected)
        deselectOthers();
    if (m_core)
        m_core->setSelected(selected);
    // Until here isSelected still gives the old state, also to callbacks of the fields deselected
    // above.
    m_bSelected = selected;
    callCallbacks(m_callbacks, self.get());
}

bool CSelectField::isSelected() const
{
    return m_bSelected;
}

CCallbackRecord*& CSelectField::getCallbacks()
{
    return m_callbacks;
}

void CSelectField::deselectOthers()
{
    // The local reference keeps the group alive if a callback replaces m_selectGroup during the
    // walk.
    const P<IWindowSequence> group = m_selectGroup;
    if (!group)
        return;
    const P<ISelectField> self(mustCast<ISelectField>(this));
    // One pass over the group's windows: the walk ends where it comes back
    // to a window it has seen, whether or not the group holds select fields.
    std::unordered_set<const IWindow*> visited;
    for (P<IWindow> window = group->getFirst(); window && visited.insert(window.get()).second;
         window = group->getNext(window.get())) {
        ISelectField* const field = cast<ISelectField>(window.get());
        if (field && field != self.get() && field->isSelected())
            field->setSelected(false);
    }
}

void CSelectField::createCore()
{
    createKindCore<ICoreSelectFieldFactory>(coreSelectFieldFactoryKey, static_cast<ISelectField*>(this), m_core);
}

void CSelectField::deleteCore()
{
    deleteKindCore(m_core);
}

}
