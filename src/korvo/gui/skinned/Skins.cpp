/*
 * Keeps the layers of a skin in lists that are filled through the add methods and read back as
 * enumerations. A skin with states has one list for each state and one for each ordered pair of
 * states, while a field has a single list and a tab view maps tab IDs to tab skins. Both filling
 * and reading a state list pass through the same range check.
 */
#include "korvo/gui/skinned/Skins.h"

#include "korvo/Errors.h"

namespace korvo::gui::skin {

namespace {

std::vector<P<CConstArray>> emptyLists(int32_t count)
{
    std::vector<P<CConstArray>> lists;
    lists.reserve(static_cast<size_t>(count));
    // Gives each slot an array of its own; filling the vector with one pointer would make the
    // states share a list.
    for (int32_t i = 0; i < count; ++i)
        lists.push_back(adopt(new CConstArray));
    return lists;
}

}

// The transitions form a square table stored row by row: with 4 states there are 16 lists, and the
// change from 1 to 3 is at 1 * 4 + 3 = 7.
CStateLayers::CStateLayers(int32_t stateCount)
    : m_stateCount(stateCount)
    , m_states(emptyLists(stateCount))
    , m_transitions(emptyLists(stateCount * stateCount))
{
}

int32_t CStateLayers::checkedState(int32_t state, const char* operation) const
{
    if (state < 0 || state >= m_stateCount)
        throw CInvalidArgError(String::fromInt(state), String::fromLatin1(operation));
    return state;
}

P<IConstEnum> CStateLayers::getStateLayers(int32_t state) const
{
    return m_states[static_cast<size_t>(checkedState(state, "getStateLayers"))]->getConstEnum();
}

P<IConstEnum> CStateLayers::getTransitionLayers(int32_t from, int32_t to) const
{
    // Both numbers are checked before they are combined, since a bad pair can still give a valid
    // index: with 4 states, 0 to 5 would land on the list of 1 to 1.
    const int32_t index =
        checkedState(from, "getTransitionLayers") * m_stateCount + checkedState(to, "getTransitionLayers");
    return m_transitions[static_cast<size_t>(index)]->getConstEnum();
}

void CStateLayers::addStateLayer(int32_t state, const P<ILayer>& layer)
{
    m_states[static_cast<size_t>(checkedState(state, "addStateLayer"))]->add(PC<IBase>(layer.get()));
}

void CStateLayers::addTransitionLayer(int32_t from, int32_t to, const P<ILayer>& layer)
{
    const int32_t index =
        checkedState(from, "addTransitionLayer") * m_stateCount + checkedState(to, "addTransitionLayer");
    m_transitions[static_cast<size_t>(index)]->add(PC<IBase>(layer.get()));
}

CFieldSkin::CFieldSkin(const String& id) : m_id(id), m_layers(adopt(new CConstArray))
{
}

void CFieldSkin::addLayer(const P<ILayer>& layer)
{
    m_layers->add(PC<IBase>(layer.get()));
}

CTabViewSkin::CTabViewSkin(const String& id) : m_id(id), m_tabSkins(0.8, 2.0)
{
}

PC<ITabSkin> CTabViewSkin::getTabSkin(const String& tabID) const
{
    PC<ITabSkin> tabSkin;
    m_tabSkins.get(tabID, tabSkin);
    return tabSkin;
}

void CTabViewSkin::addTabSkin(const String& tabID, const PC<ITabSkin>& tabSkin)
{
    m_tabSkins.put(tabID, tabSkin);
}

}
