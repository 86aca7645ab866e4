/*
 * Keeps a set's skins and object positions in two separate maps, so a skin and a position may
 * share an id.
 */
#include "korvo/gui/skinned/Skins.h"

namespace korvo::gui::skin {

CSkinSet::CSkinSet(const String& id) : m_id(id), m_skins(0.8, 2.0), m_positions(0.8, 2.0)
{
}

P<ISkin> CSkinSet::getSkin(const String& id) const
{
    P<ISkin> skin;
    m_skins.get(id, skin);
    return skin;
}

bool CSkinSet::getObjectPosition(const String& id, CPoint& position) const
{
    return m_positions.get(id, position);
}

void CSkinSet::addSkin(const P<ISkin>& skin)
{
    // Duplicates are not checked here; the package reader refuses them beforehand.
    m_skins.put(skin->getID(), skin);
}

void CSkinSet::setObjectPosition(const String& id, CPoint position)
{
    m_positions.put(id, position);
}

}
